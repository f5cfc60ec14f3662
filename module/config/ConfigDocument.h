#pragma once
// Reading a configuration document and handing it to the scene's Config holder.
//
// ParseAndAnnounce is what every fetcher that parses does with a body:
//   1. parse it as a ConfigModel;
//   2. an empty body gives no record: log "Model is null";
//   3. store the result, even when empty, as Config::Instance()->ConfigModel;
//   4. raise ConfigReady once (nothing happens without listeners).
// A body that is not JSON stores nothing and raises nothing (a warning names the parse error).
// With no Config in the scene nothing is stored or raised either (a warning says so).
//
// A fetcher with its own steps between storing and announcing (the device-cache check of the
// match-vote scene) calls ParseAndStore, does its work, then Announce.
//
//   qorvote::ConfigDocument::ParseAndAnnounce(body);
#include <string_view>

#include "engine/formats/JsonRecord.h"
#include "module/config/ConfigModel.h"

namespace qorvote::ConfigDocument {

engine::json::ParseResult<ConfigModel> Parse(std::string_view text);

// Steps 1-3; false when nothing was stored (not JSON, or no holder).
bool ParseAndStore(std::string_view text);
// Step 4.
void Announce();
// Steps 1-4; false when nothing was stored and nothing raised.
bool ParseAndAnnounce(std::string_view text);

}  // namespace qorvote::ConfigDocument
