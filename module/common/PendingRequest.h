#pragma once
// A request a routine waits on that is cancelled when the routine is stopped before the answer
// came, so a stopped routine leaves no transfer running and its answer is never reported.
//
//   auto answer = co_await qorvote::PendingRequest(engine::http::GetText(url));
#include <utility>

#include "engine/device/Http.h"

namespace qorvote {

class PendingRequest {
public:
    explicit PendingRequest(engine::HttpRequest request) : request_(std::move(request)) {}
    PendingRequest(PendingRequest&& o) noexcept : request_(std::exchange(o.request_, {})) {}
    PendingRequest& operator=(PendingRequest&&) = delete;
    PendingRequest(const PendingRequest&) = delete;
    ~PendingRequest() {
        if (request_.Valid() && !request_.Ready()) request_.Cancel();
    }

    bool Ready() const { return request_.Ready(); }
    engine::HttpResponse Result() const { return request_.Result(); }

private:
    engine::HttpRequest request_;
};

}  // namespace qorvote
