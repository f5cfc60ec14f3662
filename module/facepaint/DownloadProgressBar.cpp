#include "module/facepaint/DownloadProgressBar.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "module/facepaint/ContentDownload.h"

namespace qorvote {

void DownloadProgressBar::Update() {
    const ContentDownload* live = manager ? manager() : nullptr;
    auto progress = live ? live->PackageProgress() : std::nullopt;
    const bool shown = progress && progress->total > 0;
    if (fill && shown) fill->fillAmount = progress->Share();
    if (group && (group->alpha() > 0) != shown) group->SetShown(shown);
}

}  // namespace qorvote
