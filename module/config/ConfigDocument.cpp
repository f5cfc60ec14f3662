/*
 * Parses a configuration body, stores it in the scene's holder and then tells listeners, so that a
 * handler already finds the new document.
 */
#include "module/config/ConfigDocument.h"

#include "engine/core/Log.h"
#include "engine/formats/Json.h"
#include "module/config/Config.h"

namespace qorvote::ConfigDocument {

engine::json::ParseResult<ConfigModel> Parse(std::string_view text) {
    return engine::json::Parse<ConfigModel>(text);
}

bool ParseAndStore(std::string_view text) {
    auto parsed = Parse(text);
    // Leaving before the holder is touched keeps the earlier document in place.
    if (parsed.status() == engine::json::Status::Invalid) {
        engine::LogWarning("Config is not a JSON document: " + parsed.error());
        return false;
    }
    if (parsed.empty()) engine::Log("Model is null");
    Config* holder = Config::Instance();
    if (!holder) {
        engine::LogWarning("No Config holder in this scene; the configuration is dropped");
        return false;
    }
    if (parsed.ok())
        holder->ConfigModel = std::move(parsed.value());
    else
        holder->ConfigModel.reset();
    return true;
}

void Announce() {
    // Looks the holder up again, since it may have gone since the store step.
    if (Config* holder = Config::Instance()) holder->ConfigReady.Raise();
}

bool ParseAndAnnounce(std::string_view text) {
    if (!ParseAndStore(text)) return false;
    Announce();
    return true;
}

}  // namespace qorvote::ConfigDocument
