/*
 * Fetches pictures by address into a cache shared through a static map, and tells listeners when
 * each request is done. Requests for one address share a single download; the first to resume
 * fills the cache and counts it, and the others only announce it. Every request that runs to its
 * end then checks the count against the configured total.
 */
#include "module/config/ImageDownloader.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "module/config/Config.h"

namespace qorvote {

void ImageDownloader::Start() {
    UltimateHeadshotLookup = {};
    if (Config* config = Config::Instance())
        config->ConfigReady.Add(*this, [this] {
            // A new total is not compared with the count here; the next request to finish does
            // that, even one served from the cache.
            if (const Config* c = Config::Instance()) TotalImages = c->Model().motm.totalNumberOfImages;
        });
}

engine::TexturePtr ImageDownloader::TryGet(const std::string& url) {
    auto it = UltimateHeadshotLookup.find(url);
    return it == UltimateHeadshotLookup.end() ? nullptr : it->second;
}

engine::Routine ImageDownloader::GetTexture2DFromURL(std::string url) {
    // The routine runs on the caller's behaviour; this downloader may go away meanwhile.
    engine::Ref<ImageDownloader> self(this);
    co_await engine::NextFrame{};
    if (url.empty()) co_await engine::NextFrame{};
    if (!self) co_return;

    if (!url.empty() && !UltimateHeadshotLookup.contains(url)) {
        auto pending = self->inFlight_.find(url);
        engine::HttpRequest request = pending != self->inFlight_.end()
                                          ? pending->second
                                          : self->inFlight_.emplace(url, engine::http::GetImage(url)).first->second;
        engine::HttpResponse answer = co_await request;
        if (!self) co_return;
        // Erased by address, not by the iterator found before the wait: another waiter may have
        // removed the entry already, and then this does nothing.
        self->inFlight_.erase(url);
        // The error is not looked at: a failed download carries the placeholder picture and that
        // is what gets cached and shown.
        engine::TexturePtr texture = answer.texture;
        if (texture) texture->wrap = engine::WrapMode::Clamp;
        // With three requests waiting on one download, the first adds the entry and the other two
        // land here, so the count rises by 1, not 3.
        if (UltimateHeadshotLookup.contains(url)) {
            self->ImageDownloadingDone.Raise(url);
        } else {
            UltimateHeadshotLookup.emplace(url, texture);
            self->ImageDownloadingDone.Raise(url);
            ++self->ImageDownloaded;
        }
    } else {
        self->ImageDownloadingDone.Raise(url);
    }
    if (self) self->CheckAllDownloaded();
}

void ImageDownloader::CheckAllDownloaded() {
    // With the initial total of 6, a count of 5 returns here and a count of 6 goes on.
    if (ImageDownloaded < TotalImages || isDownloadImageTiggred) return;
    // Set before the event is raised, so a handler that leads back here cannot raise it a second
    // time.
    isDownloadImageTiggred = true;
    AllImagesDownloaded.Raise();
    engine::Log("Downloaded All Images");
}

}  // namespace qorvote
