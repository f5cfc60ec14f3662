#pragma once
// HTTP(S) on libcurl.
//
// Two ways to send:
// - Requests a routine waits on (Get, GetText, GetBytes, GetImage): started at once, driven by
//   HttpClient::Poll() once a frame (the engine's poll stage), Ready() in a later frame.
//   `co_await request` yields the HttpResponse; a routine that ends while it waits (stopped, its
//   behaviour destroyed or deactivated) cancels the request. Cancel() drops a request: it never
//   becomes Ready and reports nothing. Main thread only.
// - Blocking calls (GetBlocking, HeadBlocking, PostBlocking): each on its own connection, safe
//   from any thread, each with its own time-out.
//
// - Downloads (Download): like Get, but the body goes to a sink as it arrives instead of into the
//   response, so a large answer never sits in memory; Progress() tells how far it is.
//
// Errors, as text (callers log "WWW Error: " + error()): only a 2xx answer succeeds; any other
// status (a redirect left unfollowed, 4xx, 5xx) gives the status line ("HTTP/1.1 404 Not Found"); a network failure, a refused or untrusted TLS peer, a time-out,
// a body over the size limit or too many redirects give curl's description of it followed by
// curl's own detail when it has one ("SSL peer certificate or SSH remote key was not OK: SSL
// certificate problem: certificate has expired"). Error texts never contain the address: the
// detail's host names become "the host". The size limit counts the body as it is delivered, after any
// decompression, so a compressed answer that inflates without end stops at the limit. TLS always checks the peer's certificate and host name, against the
// system's CA bundle plus the settings' extra bundle. Only http and https addresses (also for
// redirects; from an https address only https redirects). An image request always carries a texture: the picture, or the placeholder when
// the body is not a readable image or the request failed.
//
// Usage:
//   engine::HttpRequest req = engine::http::GetText(url, {{"Accept-Language", locale}});
//   auto answer = co_await req;
//   if (!answer.ok()) { engine::Log("WWW Error: " + answer.error()); co_return; }
//   Use(answer.text());
#include <chrono>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Texture.h"

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpResponse {
    long status = 0;        // 0 when no answer came
    std::string body;       // text or raw bytes, as received
    std::string errorText;  // empty on success
    TexturePtr texture;     // image requests only

    bool ok() const { return errorText.empty(); }
    const std::string& error() const { return errorText; }
    const std::string& text() const { return body; }
    std::span<const uint8_t> bytes() const {
        return {reinterpret_cast<const uint8_t*>(body.data()), body.size()};
    }
};

struct HttpOptions {
    // Every wait ends: a request that hangs fails after stallMs without bytes, a slow one after
    // timeoutMs in all, and the caller shows its failure instead of a screen that waits for ever.
    long timeoutMs = 30000;                   // whole request; 0 means none
    size_t maxBodyBytes = 32u * 1024 * 1024;  // larger bodies fail
    long maxRedirects = 5;
    long stallMs = 10000;                     // > 0: fails when fewer than stallBytesPerSecond
                                              // arrive a second for this long (whole seconds;
                                              // with timeoutMs 0, no total limit)
    long stallBytesPerSecond = 1;
    std::string extraCaBundle;                // PEM file trusted besides the system bundle
};

enum class HttpKind { Text, Bytes, Image };

// Takes a download's body piece by piece; false stops the transfer (the request then fails).
using HttpBodySink = std::function<bool(std::span<const uint8_t>)>;

// How far a request is: bytes received on the wire and the announced length (0: not known).
struct HttpProgress {
    uint64_t received = 0;
    uint64_t total = 0;
    // The received share, 0 to 1; 0 while the length is not known.
    float Share() const { return total ? float(double(std::min(received, total)) / double(total)) : 0.0f; }
};

struct HttpRequestState;

// The handle of a request in flight. Copies share the request.
class HttpRequest {
public:
    HttpRequest() = default;
    explicit HttpRequest(std::shared_ptr<HttpRequestState> state) : state_(std::move(state)) {}

    bool Ready() const;
    HttpResponse Result() const;
    void Cancel();
    bool Cancelled() const;
    HttpProgress Progress() const;
    bool Valid() const { return state_ != nullptr; }

private:
    std::shared_ptr<HttpRequestState> state_;
};

// Owns the curl multi handle of the requests routines wait on. Main thread only.
class HttpClient {
public:
    explicit HttpClient(HttpOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpRequest Get(std::string url, HttpHeaders headers = {}, HttpKind kind = HttpKind::Text);
    // The same with options of its own instead of the client's.
    HttpRequest Get(std::string url, HttpHeaders headers, HttpKind kind, const HttpOptions& options);
    // A GET whose body goes to `sink` as it arrives; the response's body stays empty.
    HttpRequest Download(std::string url, HttpHeaders headers, HttpBodySink sink, const HttpOptions& options);
    // Moves transfers on and completes the finished ones; the engine calls it once a frame.
    void Poll();
    int InFlight() const;
    // Blocks until every request in flight has finished (tools and tests that have no frames).
    void Drain(std::chrono::milliseconds limit = std::chrono::milliseconds(30000));

    const HttpOptions& options() const { return options_; }

private:
    void FinishDecodes();

public:
    void SetOptions(HttpOptions options);

    struct Impl;  // the multi handle and the transfers in flight

private:
    HttpRequest Start(std::string url, const HttpHeaders& headers, HttpKind kind, const HttpOptions& options,
                      HttpBodySink sink);

    std::unique_ptr<Impl> impl_;
    HttpOptions options_;
};

namespace http {

// On the device's client (engine::Device::Http()).
HttpRequest Get(std::string url, HttpHeaders headers = {}, HttpKind kind = HttpKind::Text);
HttpRequest GetText(std::string url, HttpHeaders headers = {});
HttpRequest GetBytes(std::string url, HttpHeaders headers = {});
HttpRequest GetImage(std::string url, HttpHeaders headers = {});

// Blocking, from any thread. Options default to the device client's (CA bundle, limits).
HttpResponse GetBlocking(const std::string& url, long timeoutMs, const HttpHeaders& headers = {});
HttpResponse HeadBlocking(const std::string& url, long timeoutMs);
HttpResponse PostBlocking(const std::string& url, const std::string& contentType,
                          const std::string& body, long timeoutMs,
                          const HttpHeaders& headers = {});

// The same with explicit options (timeoutMs of the options is replaced by the argument).
HttpResponse Send(const std::string& method, const std::string& url, const HttpHeaders& headers,
                  const std::string* body, long timeoutMs, const HttpOptions& options);

}  // namespace http

}  // namespace engine
