#pragma once
// The scene's remote images: each address is downloaded once and kept in an in-memory cache
// shared by every picture of the scene.
//
// - On start the downloader puts a new empty map in UltimateHeadshotLookup (the cache of the
//   previous scene's downloader is dropped) and takes "motm" -> "totalNumberOfImages" into
//   TotalImages at each ConfigReady.
// - GetTexture2DFromURL(url) is a routine the caller starts on its own behaviour (it ends with
//   that behaviour, and also when this downloader goes away). It waits a frame (two for an empty
//   address), downloads an address that is not cached, caches whatever texture came back (a
//   failed download gives the engine's placeholder picture) with wrap mode clamp, and raises
//   ImageDownloadingDone with the address; an empty or cached address raises it at once.
// - Requests for an address whose download is already in flight wait for that same download, so
//   pictures asking for one address in the same frame cost one request; each new cache entry
//   adds 1 to ImageDownloaded, and when it first reaches TotalImages AllImagesDownloaded is
//   raised (once per downloader) and "Downloaded All Images" logged.
// No size limit, eviction or expiry: the cache lives until the next downloader's start.
//
//   StartRoutine(qorvote::ImageDownloader::Instance()->GetTexture2DFromURL(url));
#include <map>
#include <string>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Instance.h"
#include "engine/core/Routine.h"
#include "engine/core/Texture.h"
#include "engine/device/Http.h"

namespace qorvote {

class ImageDownloader : public engine::Behaviour, public engine::SingleInstance<ImageDownloader> {
public:
    bool CacheUpdated = false;
    int TotalImages = 6;
    int ImageDownloaded = 0;
    engine::Event<> AllImagesDownloaded;
    static inline std::unordered_map<std::string, engine::TexturePtr> UltimateHeadshotLookup;
    bool isDownloadImageTiggred = false;
    engine::Event<std::string> ImageDownloadingDone;

    void Awake() override { ClaimInstance(); }
    void Start() override;

    engine::Routine GetTexture2DFromURL(std::string url);

    // The cached texture of `url`, or null.
    static engine::TexturePtr TryGet(const std::string& url);

private:
    void CheckAllDownloaded();

    // Downloads in flight by address; later askers wait on the same request.
    std::map<std::string, engine::HttpRequest> inFlight_;
};

}  // namespace qorvote
