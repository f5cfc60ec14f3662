#include "engine/device/Http.h"

#include <curl/curl.h>
#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>
#include <cctype>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/Workers.h"
#include "engine/device/Device.h"
#include "engine/device/PictureCache.h"
#include "engine/device/TextureImages.h"
#include "engine/formats/Ascii.h"
#include "engine/formats/Image.h"

namespace engine {

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The certificates a transfer trusts: the system bundle curl would load plus an extra bundle,
// read once per extra file and shared by every transfer (and thread) that names it. Loading the
// system bundle costs tens of milliseconds; per handshake it stalled every frame that opened a
// connection.
struct TrustStore {
    X509_STORE* store = nullptr;
    TrustStore() = default;
    TrustStore(const TrustStore&) = delete;
    TrustStore& operator=(const TrustStore&) = delete;
    ~TrustStore() { X509_STORE_free(store); }
};

// The system's places, as curl itself was built to find them, and the certificates and revocation
// lists of its bundle file, parsed once for the process: every store is filled from these (a run
// makes a store per server it trusts, and parsing the bundle is most of a store's cost). Parsed
// objects are reference-counted and read-only once made, so stores on any thread may hold them.
struct SystemTrust {
    std::string caFile;
    std::string caPath;
    std::vector<X509*> certs;
    std::vector<X509_CRL*> crls;
};

const SystemTrust& SystemBundle() {
    static const SystemTrust* const system = [] {
        auto* found = new SystemTrust;  // kept to the end of the process, like the libraries' own
        if (CURL* probe = curl_easy_init()) {
            char* caFile = nullptr;
            char* caPath = nullptr;
            curl_easy_getinfo(probe, CURLINFO_CAINFO, &caFile);
            curl_easy_getinfo(probe, CURLINFO_CAPATH, &caPath);
            if (caFile) found->caFile = caFile;
            if (caPath) found->caPath = caPath;
            curl_easy_cleanup(probe);
        }
        if (found->caFile.empty()) return found;
        BIO* in = BIO_new_file(found->caFile.c_str(), "r");
        if (!in) return found;
        if (STACK_OF(X509_INFO)* infos = PEM_X509_INFO_read_bio(in, nullptr, nullptr, nullptr)) {
            for (int i = 0; i < sk_X509_INFO_num(infos); ++i) {
                X509_INFO* info = sk_X509_INFO_value(infos, i);
                if (info->x509 && X509_up_ref(info->x509)) found->certs.push_back(info->x509);
                if (info->crl && X509_CRL_up_ref(info->crl)) found->crls.push_back(info->crl);
            }
            sk_X509_INFO_pop_free(infos, X509_INFO_free);
        }
        BIO_free(in);
        return found;
    }();
    return *system;
}

std::unique_ptr<TrustStore> BuildTrustStore(const std::string& extraPath) {
    auto trust = std::make_unique<TrustStore>();
    trust->store = X509_STORE_new();
    if (!trust->store) return trust;
    const SystemTrust& system = SystemBundle();
    for (X509* cert : system.certs) X509_STORE_add_cert(trust->store, cert);
    for (X509_CRL* crl : system.crls) X509_STORE_add_crl(trust->store, crl);
    if (!system.caPath.empty()) X509_STORE_load_path(trust->store, system.caPath.c_str());
    if (system.caFile.empty() && system.caPath.empty()) X509_STORE_set_default_paths(trust->store);
    if (!extraPath.empty())
        if (FILE* f = std::fopen(extraPath.c_str(), "rb")) {
            while (X509* cert = PEM_read_X509(f, nullptr, nullptr, nullptr)) {
                X509_STORE_add_cert(trust->store, cert);  // a duplicate is harmless
                X509_free(cert);
            }
            std::fclose(f);
        }
    // What curl sets on the store it builds: a trusted intermediate may end a chain.
    X509_STORE_set_flags(trust->store, X509_V_FLAG_PARTIAL_CHAIN);
    return trust;
}

// The store of the clients' transfers, which all run on the main thread (a client is polled there).
std::shared_ptr<TrustStore> TrustFor(const std::string& extraPath) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<TrustStore>> cache;
    std::lock_guard lock(mutex);
    auto& slot = cache[extraPath];
    if (!slot) slot = BuildTrustStore(extraPath);
    return slot;
}

// A store for one blocking transfer on some thread, back to the spares when the transfer is done.
// OpenSSL fills a store's cache from the certificate folder while it verifies, so two threads
// verifying through one store at once race: a store serves one transfer at a time.
std::shared_ptr<TrustStore> LendTrust(const std::string& extraPath) {
    static std::mutex mutex;
    static std::map<std::string, std::vector<std::unique_ptr<TrustStore>>> spares;
    std::unique_ptr<TrustStore> store;
    {
        std::lock_guard lock(mutex);
        auto& free = spares[extraPath];
        if (!free.empty()) {
            store = std::move(free.back());
            free.pop_back();
        }
    }
    if (!store) store = BuildTrustStore(extraPath);
    return std::shared_ptr<TrustStore>(store.release(), [extraPath](TrustStore* t) {
        std::lock_guard lock(mutex);
        spares[extraPath].emplace_back(t);
    });
}

CURLcode UseTrustStore(CURL*, void* sslCtx, void* data) {
    auto* trust = static_cast<TrustStore*>(data);
    if (!trust->store) return CURLE_SSL_CACERT_BADFILE;
    SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(sslCtx), trust->store);
    return CURLE_OK;
}

std::string_view ReasonPhrase(long status) {
    switch (status) {
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 303: return "See Other";
        case 304: return "Not Modified";
        case 307: return "Temporary Redirect";
        case 308: return "Permanent Redirect";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 409: return "Conflict";
        case 410: return "Gone";
        case 413: return "Payload Too Large";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        default: return {};
    }
}

// A header goes out only when it is one well-formed line: values come from preferences and
// other outside text, and a line break would let them add header lines of their own.
bool SafeHeader(const std::string& name, const std::string& value) {
    if (name.empty()) return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) <= ' ' || c == ':' || c == 0x7F) return false;
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

// The host name of an address ("" when it has none).
std::string HostOf(const char* url) {
    std::string host;
    if (!url) return host;
    CURLU* u = curl_url();
    char* part = nullptr;
    if (u && curl_url_set(u, CURLUPART_URL, url, 0) == CURLUE_OK && curl_url_get(u, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
        host = part;
        curl_free(part);
    }
    curl_url_cleanup(u);
    return host;
}

// curl's detail names the host; hosts are the build's settings, which never reach a log.
void HideHost(std::string& text, std::string host) {
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (host.empty()) return;
    for (size_t at = text.find(host); at != std::string::npos; at = text.find(host, at + 8))
        text.replace(at, host.size(), "the host");
}

}  // namespace

// One easy handle with everything it points to.
struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string body;
    std::string statusLine;
    std::string requestBody;
    size_t maxBody = 0;
    uint64_t delivered = 0;  // body bytes after decoding, kept or not
    bool overLimit = false;
    bool sinkRefused = false;
    HttpBodySink sink;
    HttpProgress progress;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string host;
    std::shared_ptr<TrustStore> trust;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t n = size * count;
        // Decoded bytes: a compressed answer counts against the limit as it inflates.
        if (t->delivered + n > t->maxBody) {
            t->overLimit = true;
            return 0;  // makes curl stop with a write error
        }
        t->delivered += n;
        if (t->sink) {
            if (!t->sink(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(data), n))) {
                t->sinkRefused = true;
                return 0;
            }
            return n;
        }
        t->body.append(data, n);
        return n;
    }

    static int OnProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
        auto* t = static_cast<Transfer*>(user);
        t->progress.received = uint64_t(std::max<curl_off_t>(0, dlnow));
        t->progress.total = uint64_t(std::max<curl_off_t>(0, dltotal));
        return 0;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t n = size * count;
        std::string_view line(data, n);
        if (line.starts_with("HTTP/")) {  // a new response (after a redirect or a 100) starts
            // One line, printable: the peer's words go into error texts and the log.
            line = line.substr(0, line.find_first_of("\r\n"));
            while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
            t->statusLine.clear();
            for (char c : line) t->statusLine += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
        }
        return n;
    }

    // blocking: run by curl_easy_perform on the calling thread, with a store of its own.
    bool Setup(const std::string& method, const std::string& url, const HttpHeaders& headers,
               const std::string* postBody, long timeoutMs, const HttpOptions& options, bool blocking = false) {
        GlobalInit();
        easy = curl_easy_init();
        if (!easy) return false;
        maxBody = options.maxBodyBytes;
        host = HostOf(url.c_str());
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Never downgrade: a redirect from HTTPS to plain HTTP would resend headers and body in clear.
        const bool secure = AsciiLower(std::string_view(url).substr(0, 8)) == "https://";
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, options.maxRedirects);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");  // whatever curl can decode
        if (timeoutMs > 0) {
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        }
        if (options.stallMs > 0) {
            // Less than the floor rate for the whole stall time ends the transfer: a trickle that
            // would take days is as good as stopped.
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, std::max(1L, options.stallBytesPerSecond));
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, (options.stallMs + 999) / 1000));
            if (timeoutMs <= 0) curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options.stallMs);
        }
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        // Every TLS handshake (a plain address may redirect to https) verifies against the
        // shared store instead of curl reading the bundle files again.
        trust = blocking ? LendTrust(options.extraCaBundle) : TrustFor(options.extraCaBundle);
        curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &UseTrustStore);
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, trust.get());
        for (const auto& [name, value] : headers)
            if (SafeHeader(name, value))
                headerList = curl_slist_append(headerList, (name + ": " + value).c_str());
        if (method == "HEAD") {
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else if (method == "POST") {
            requestBody = postBody ? *postBody : std::string();
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, requestBody.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(requestBody.size()));
            headerList = curl_slist_append(headerList, "Expect:");  // no 100-continue round trip
        } else if (method != "GET") {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        }
        if (headerList) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
        return true;
    }

    // A kept connection the server closed just as this request went out (its idle time-out)
    // fails with nothing received. curl sends such a request again on a new connection in most
    // states, but not in all: a failed send can still end the transfer. A GET that met a
    // reused connection and got no byte back is safe to send once more on a fresh one.
    bool DiedOnAKeptConnection(CURLcode code) const {
        if (code != CURLE_SEND_ERROR && code != CURLE_RECV_ERROR && code != CURLE_GOT_NOTHING) return false;
        if (!statusLine.empty() || delivered > 0) return false;
        long connects = -1;
        curl_easy_getinfo(easy, CURLINFO_NUM_CONNECTS, &connects);
        return connects == 0;
    }

    void PrepareResend() {
        body.clear();
        statusLine.clear();
        progress = {};
        errorBuffer[0] = '\0';
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    }

    HttpResponse Finish(CURLcode code) {
        HttpResponse r;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
        r.body = std::move(body);
        if (overLimit || code == CURLE_FILESIZE_EXCEEDED) {
            r.errorText = "Response body larger than " + std::to_string(maxBody) + " bytes";
        } else if (sinkRefused) {
            r.errorText = "the body could not be stored";
        } else if (code != CURLE_OK) {
            r.errorText = curl_easy_strerror(code);
            // curl's own detail says which fault it was (which certificate check, which protocol).
            std::string_view detail(errorBuffer);
            while (!detail.empty() && (detail.back() == '\n' || detail.back() == ' ')) detail.remove_suffix(1);
            if (!detail.empty() && detail != r.errorText) {
                std::string shown(detail);
                char* effective = nullptr;
                curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective);
                HideHost(shown, HostOf(effective));
                HideHost(shown, host);
                r.errorText += ": " + shown;
            }
        } else if (r.status < 200 || r.status >= 300) {
            // Only a 2xx answer is a success: a redirect that was not followed (no Location, too
            // many) or an informational status carries nothing the caller asked for.
            std::string line = statusLine.empty() ? "HTTP " + std::to_string(r.status) : statusLine;
            // HTTP/2 status lines have no reason phrase.
            if (line.find(' ', line.find(' ') + 1) == std::string::npos) {
                std::string_view reason = ReasonPhrase(r.status);
                if (!reason.empty()) line += " " + std::string(reason);
            }
            r.errorText = line;
        }
        return r;
    }
};

struct HttpRequestState {
    Transfer transfer;
    HttpKind kind = HttpKind::Text;
    std::string url;
    bool ready = false;
    bool cancelled = false;
    bool resent = false;
    HttpResponse response;
    HttpClient::Impl* owner = nullptr;
};

// A downloaded picture being decoded on a worker; Poll() makes its texture once it is done.
struct PictureDecode {
    std::shared_ptr<HttpRequestState> state;
    std::vector<uint8_t> bytes;
    std::optional<DecodedPicture> picture;  // empty: not a picture
    image::Image pixels;                    // the texture's own copy of the picture's pixels
    std::atomic<bool> done{false};
};

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    std::map<CURL*, std::shared_ptr<HttpRequestState>> active;
    std::vector<std::shared_ptr<PictureDecode>> decoding;

    void Add(const std::shared_ptr<HttpRequestState>& state) {
        curl_multi_add_handle(multi, state->transfer.easy);
        state->owner = this;
        active.emplace(state->transfer.easy, state);
    }

    void Remove(HttpRequestState& state) {
        auto it = active.find(state.transfer.easy);
        if (it == active.end()) return;
        auto keep = it->second;  // the handle may hold the last reference
        curl_multi_remove_handle(multi, state.transfer.easy);
        active.erase(it);
        state.owner = nullptr;
    }
};

bool HttpRequest::Ready() const { return state_ && state_->ready && !state_->cancelled; }

HttpResponse HttpRequest::Result() const { return state_ ? state_->response : HttpResponse{}; }

void HttpRequest::Cancel() {
    if (!state_ || state_->cancelled) return;
    state_->cancelled = true;
    if (state_->owner) state_->owner->Remove(*state_);
}

bool HttpRequest::Cancelled() const { return state_ && state_->cancelled; }

HttpProgress HttpRequest::Progress() const { return state_ ? state_->transfer.progress : HttpProgress{}; }

HttpClient::HttpClient(HttpOptions options) : impl_(std::make_unique<Impl>()), options_(std::move(options)) {
    GlobalInit();
    impl_->multi = curl_multi_init();
    TrustFor(options_.extraCaBundle);  // read the bundles now, not in a frame's first handshake
    // Like a browser: a few connections per host, the rest wait in curl's queue.
    curl_multi_setopt(impl_->multi, CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
}

HttpClient::~HttpClient() {
    for (auto& [easy, state] : impl_->active) {
        curl_multi_remove_handle(impl_->multi, easy);
        state->owner = nullptr;
        state->cancelled = true;
    }
    impl_->active.clear();
    for (auto& job : impl_->decoding) job->state->cancelled = true;
    impl_->decoding.clear();
    curl_multi_cleanup(impl_->multi);
}

HttpRequest HttpClient::Get(std::string url, HttpHeaders headers, HttpKind kind) {
    return Get(std::move(url), std::move(headers), kind, options_);
}

HttpRequest HttpClient::Download(std::string url, HttpHeaders headers, HttpBodySink sink, const HttpOptions& options) {
    return Start(std::move(url), headers, HttpKind::Bytes, options, std::move(sink));
}

HttpRequest HttpClient::Get(std::string url, HttpHeaders headers, HttpKind kind, const HttpOptions& options) {
    return Start(std::move(url), headers, kind, options, nullptr);
}

HttpRequest HttpClient::Start(std::string url, const HttpHeaders& headers, HttpKind kind, const HttpOptions& options,
                              HttpBodySink sink) {
    auto state = std::make_shared<HttpRequestState>();
    state->kind = kind;
    state->transfer.sink = std::move(sink);
    state->url = std::move(url);
    if (!state->transfer.Setup("GET", state->url, headers, nullptr, options.timeoutMs, options)) {
        state->response.errorText = "Out of memory";
        state->ready = true;
        return HttpRequest(state);
    }
    impl_->Add(state);
    return HttpRequest(state);
}

void HttpClient::Poll() {
    if (!impl_->decoding.empty()) FinishDecodes();
    if (impl_->active.empty()) return;
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = impl_->active.find(msg->easy_handle);
        if (it == impl_->active.end()) continue;
        auto state = it->second;
        CURLcode code = msg->data.result;
        impl_->Remove(*state);
        if (!state->resent && state->transfer.DiedOnAKeptConnection(code)) {
            state->resent = true;
            state->transfer.PrepareResend();
            impl_->Add(state);
            continue;
        }
        state->response = state->transfer.Finish(code);
        if (state->kind == HttpKind::Image && state->response.ok()) {
            // Decoding takes longer than a frame for a large picture: a worker does it, and the
            // request is ready once its texture is made here.
            auto job = std::make_shared<PictureDecode>();
            job->state = state;
            auto body = state->response.bytes();
            job->bytes.assign(body.begin(), body.end());
            impl_->decoding.push_back(job);
            Workers::Start(std::chrono::seconds(10), [job] {
                Workers::YieldToFrames();
                auto decoded = DecodePicture(std::span<const uint8_t>(job->bytes), {}, true);
                if (decoded.ok()) {
                    job->picture = std::move(decoded).value();
                    job->pixels = *job->picture->image;
                }
                job->done = true;
            });
            continue;
        }
        if (state->kind == HttpKind::Image) state->response.texture = PlaceholderTexture();
        state->ready = true;
    }
}

void HttpClient::FinishDecodes() {
    std::erase_if(impl_->decoding, [](const std::shared_ptr<PictureDecode>& job) {
        if (!job->done) return false;
        auto& state = *job->state;
        state.response.texture =
            job->picture ? TextureFromPicture(*job->picture, std::move(job->pixels), state.url) : PlaceholderTexture();
        state.ready = true;
        return true;
    });
}

void HttpClient::SetOptions(HttpOptions options) {
    options_ = std::move(options);
    TrustFor(options_.extraCaBundle);
}

int HttpClient::InFlight() const { return int(impl_->active.size() + impl_->decoding.size()); }

void HttpClient::Drain(std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while ((!impl_->active.empty() || !impl_->decoding.empty()) && std::chrono::steady_clock::now() < end) {
        if (impl_->active.empty())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        else
            curl_multi_poll(impl_->multi, nullptr, 0, 20, nullptr);
        Poll();
    }
}

namespace http {

namespace {
HttpOptions DeviceOptions() {
    return Device::HasHttp() ? Device::Http().options() : HttpOptions{};
}
}  // namespace

HttpRequest Get(std::string url, HttpHeaders headers, HttpKind kind) {
    return Device::Http().Get(std::move(url), std::move(headers), kind);
}
HttpRequest GetText(std::string url, HttpHeaders headers) {
    return Get(std::move(url), std::move(headers), HttpKind::Text);
}
HttpRequest GetBytes(std::string url, HttpHeaders headers) {
    return Get(std::move(url), std::move(headers), HttpKind::Bytes);
}
HttpRequest GetImage(std::string url, HttpHeaders headers) {
    return Get(std::move(url), std::move(headers), HttpKind::Image);
}

HttpResponse Send(const std::string& method, const std::string& url, const HttpHeaders& headers,
                  const std::string* body, long timeoutMs, const HttpOptions& options) {
    Transfer t;
    if (!t.Setup(method, url, headers, body, timeoutMs, options, /*blocking=*/true)) {
        HttpResponse r;
        r.errorText = "Out of memory";
        return r;
    }
    return t.Finish(curl_easy_perform(t.easy));
}

HttpResponse GetBlocking(const std::string& url, long timeoutMs, const HttpHeaders& headers) {
    return Send("GET", url, headers, nullptr, timeoutMs, DeviceOptions());
}

HttpResponse HeadBlocking(const std::string& url, long timeoutMs) {
    return Send("HEAD", url, {}, nullptr, timeoutMs, DeviceOptions());
}

HttpResponse PostBlocking(const std::string& url, const std::string& contentType,
                          const std::string& body, long timeoutMs, const HttpHeaders& headers) {
    HttpHeaders all = headers;
    all.emplace_back("Content-Type", contentType);
    return Send("POST", url, all, &body, timeoutMs, DeviceOptions());
}

}  // namespace http

}  // namespace engine
