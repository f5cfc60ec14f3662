/*
 * Sends the configuration request and waits for its answer in a routine.
 */
#include "module/config/ConfigFetch.h"

#include "engine/core/Log.h"

namespace qorvote::ConfigFetch {

engine::HttpRequest Request(const std::string& url) { return engine::http::Get(url); }

// Both parameters are taken by value, so the routine owns them while it is suspended.
engine::Routine Wait(engine::HttpRequest request, std::function<void(const std::string&)> onBody) {
    engine::HttpResponse answer = co_await request;
    if (!answer.ok()) {
        engine::Log("WWW Error: " + answer.error());
        co_return;
    }
    engine::Log("WWW Ok!: " + answer.text());
    if (onBody) onBody(answer.text());
}

}  // namespace qorvote::ConfigFetch
