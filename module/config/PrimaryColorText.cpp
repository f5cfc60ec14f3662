/*
 * Colours a label from the stored configuration. Start subscribes to later announcements while
 * OnEnable covers a document already there; both end in ApplyColor, which does nothing when the
 * holder or the label is missing.
 */
#include "module/config/PrimaryColorText.h"

#include "engine/core/GameObject.h"
#include "engine/core/HtmlColor.h"
#include "engine/ui/Text.h"
#include "module/config/Config.h"

namespace qorvote {

void PrimaryColorText::Start() {
    if (Config* config = Config::Instance()) config->ConfigReady.Add(*this, [this] { ApplyColor(); });
}

void PrimaryColorText::OnEnable() {
    const Config* config = Config::Instance();
    if (config && config->ConfigModel) ApplyColor();
}

void PrimaryColorText::ApplyColor() {
    const Config* config = Config::Instance();
    auto* label = GetComponent<engine::Text>();
    if (!config || !label) return;
    label->color = engine::ParseHtmlColor(config->Model().motm.primaryColors.text);
}

}  // namespace qorvote
