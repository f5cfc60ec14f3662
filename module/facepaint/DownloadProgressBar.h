#pragma once
// The package download's progress on the entry scene: a bar filled by the share received (from
// the answer's announced length), shown only while the download runs and its length is known.
// A package from the device's cache, or one whose length is not announced, shows no bar.
//
//   auto& bar = go.AddComponent<DownloadProgressBar>();
//   bar.group = &barGroup; bar.fill = &fillImage;
//   bar.manager = [] { return static_cast<const ContentDownload*>(GameManager::Instance()); };
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine

namespace qorvote {

class ContentDownload;

class DownloadProgressBar : public engine::Behaviour {
public:
    engine::Ref<engine::CanvasGroup> group;  // the bar with its track
    engine::Ref<engine::Image> fill;         // a filled image, horizontal
    std::function<const ContentDownload*()> manager;

    void Update() override;
};

}  // namespace qorvote
