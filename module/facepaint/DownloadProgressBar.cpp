#include "module/facepaint/DownloadProgressBar.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "module/facepaint/ContentDownload.h"

namespace qorvote {

void DownloadProgressBar::Update() {
    const ContentDownload* live = manager ? manager() : nullptr;
    // No download, or one whose length is not known, shows no bar.
    engine::HttpProgress progress;
    if (live)
        if (auto now = live->PackageProgress()) progress = *now;
    const bool shown = progress.total > 0;
    if (fill && shown) fill->fillAmount = progress.Share();
    if (group && (group->alpha() > 0) != shown) group->SetShown(shown);
}

}  // namespace qorvote
