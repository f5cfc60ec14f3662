#pragma once
// The configuration document's GET, as the scenes' fetchers send it (no headers), and the wait
// for its answer:
//   - an error logs "WWW Error: " + the error text and nothing else happens;
//   - success logs "WWW Ok!: " + the body and hands the body on.
// No cache and no retry.
//
//   engine::Routine SceneDispatcher::WaitForConfigRequest(engine::HttpRequest request) {
//       co_await qorvote::ConfigFetch::Wait(request, [this](const std::string& body) {
//           OnConfigReceived(body);
//       });
//   }
#include <functional>
#include <string>

#include "engine/core/Routine.h"
#include "engine/device/Http.h"

namespace qorvote::ConfigFetch {

engine::HttpRequest Request(const std::string& url);

engine::Routine Wait(engine::HttpRequest request, std::function<void(const std::string&)> onBody);

}  // namespace qorvote::ConfigFetch
