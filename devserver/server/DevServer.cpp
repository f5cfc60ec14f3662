#include "devserver/server/DevServer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <thread>

#include <httplib.h>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>

#include <fstream>

#include <openssl/rand.h>

#include "devserver/server/TlsCertificates.h"
#include "engine/base/Files.h"
#include "engine/formats/Ascii.h"
#include "engine/formats/JsonWriter.h"

namespace devserver {

extern const char* const kDefaultContentDir;  // devserver_paths

namespace fs = std::filesystem;

namespace {

constexpr const char* kControlPrefix = "/devserver/";

// 32 hex digits from the system's random source.
std::string RandomToken() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) out += kDigits[b >> 4], out += kDigits[b & 15];
    return out;
}

// The connection's socket: the TLS session knows it; for plain HTTP it is the accepted socket
// whose peer is the request's.
int SocketOf(const httplib::Request& req) {
    if (req.ssl) return SSL_get_fd(req.ssl);
    return ConnectionGuard::SocketOf(req.local_port, req.remote_addr, req.remote_port);
}

std::optional<Fault::Kind> KindNamed(const std::string& name) {
    if (name == "delay") return Fault::Kind::Delay;
    if (name == "status") return Fault::Kind::Status;
    if (name == "drop") return Fault::Kind::Drop;
    if (name == "truncate") return Fault::Kind::Truncate;
    if (name == "trickle") return Fault::Kind::Trickle;
    return std::nullopt;
}

// An answer's body read piece by piece, from its file or its text.
struct BodySource {
    Answer answer;
    fs::path file;
    uint64_t fileSize = 0;
    std::ifstream in;

    BodySource(Answer a, fs::path f) : answer(std::move(a)), file(std::move(f)) {}
    bool Open() {
        if (file.empty()) return true;
        std::error_code ec;
        fileSize = fs::file_size(file, ec);
        in.open(file, std::ios::binary);
        return !ec && bool(in);
    }
    uint64_t Size() const { return file.empty() ? answer.body.size() : fileSize; }
    std::string Read(uint64_t offset, size_t n) {
        if (file.empty()) return offset < answer.body.size() ? answer.body.substr(size_t(offset), n) : std::string();
        std::string piece(n, '\0');
        in.clear();
        in.seekg(std::streamoff(offset));
        in.read(piece.data(), std::streamsize(n));
        piece.resize(size_t(std::max<std::streamsize>(0, in.gcount())));
        return piece;
    }
    std::string Rest() { return Read(0, size_t(Size())); }
};

// A request refused for its size (413, 414, 431), or one the library could not read (its bare
// 400), leaves the stream at an unknown place: inside an announced body, the rest of a line. Its
// answer is sent by a provider that then reports failure, so that the library ends the connection
// at once instead of waiting for, or reading as requests, the bytes that follow. False for every
// other answer, which is left as it is.
bool EndAfterAnswer(httplib::Response& res) {
    const bool refused = res.status == 413 || res.status == 414 || res.status == 431 ||
                         (res.status == 400 && res.body.empty());
    if (!refused) return false;
    auto text = std::make_shared<std::string>(
        !res.body.empty()      ? std::move(res.body)
        : res.status == 414    ? std::string("the request line is longer than the limit\n")
        : res.status == 413    ? std::string("the body is larger than the limit\n")
                               : std::string("the request cannot be read\n"));
    res.body.clear();
    std::string type = res.get_header_value("Content-Type");
    res.headers.erase("Content-Type");
    res.headers.erase("Connection");
    res.set_header("Connection", "close");
    res.set_content_provider(text->size(), type.empty() ? "text/plain" : type,
                             [text](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset == 0) sink.write(text->data(), text->size());
                                 return false;  // all of it is written; the connection ends here
                             });
    return true;
}

bool IsLoopback(const std::string& address) {
    in_addr v4{};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    return address == "::1";
}

bool IsFaultPath(const std::string& path) { return !path.empty() && path[0] == '/' && path.size() <= 1024; }

// A decimal number in [low, high], the whole text and nothing else.
std::optional<int64_t> WholeNumber(const std::string& text, int64_t low, int64_t high) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
    return value;
}

}  // namespace

fs::path DefaultContentDir() { return kDefaultContentDir; }

DevServer::DevServer(Options options) : options_(std::move(options)) {}

DevServer::~DevServer() { Stop(); }

std::string DevServer::BaseUrl() const {
    return std::string(options_.tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

fs::path DevServer::CaFile() const { return options_.dataDir / "devserver-ca.pem"; }

engine::Status DevServer::Start() {
    auto fail = [&](std::string msg) -> engine::Status {
        http_.reset();
        store_.Close();
        return engine::Fail(std::move(msg));
    };
    if (running_) return fail("already running");
    if (options_.dataDir.empty()) return fail("the data folder is not set");
    std::error_code ec;
    fs::create_directories(options_.dataDir, ec);
    if (ec) return fail("cannot create " + options_.dataDir.string() + ": " + ec.message());
    if (!fs::is_directory(options_.contentDir, ec))
        return fail("the content folder does not exist: " + options_.contentDir.string());
    auto data = SampleData::Load(options_.contentDir / "data", options_.gamesFile);
    if (!data.ok()) return fail(data.error());
    data_ = std::move(data).value();
    if (auto opened = store_.Open(options_.dataDir / "devserver.sqlite"); !opened.ok()) return fail(opened.error());
    game_ = std::make_unique<GameServer>(data_, store_, options_.keys, options_.clock);
    game_->SetTsWindow(options_.limits.tsWindow);
    static_ = std::make_unique<StaticContent>(options_.contentDir);
    controlToken_ = RandomToken();
    if (controlToken_.empty()) return fail("no random source for the control token");

    if (options_.tls) {
        auto made = TlsCertificates::Make();
        if (!made.ok()) return fail(made.error());
        TlsCertificates& certs = made.value();
        if (!engine::WriteFileAtomically(CaFile(), certs.caPem).ok())
            return fail("cannot write " + CaFile().string());
        // The server context takes its own references to the certificate and key.
        http_ = std::make_unique<httplib::SSLServer>(certs.serverCert.get(), certs.serverKey.get());
    } else {
        http_ = std::make_unique<httplib::Server>();
    }
    if (!http_->is_valid()) return fail("the HTTP server could not be set up");

    struct sigaction current {};
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        std::signal(SIGPIPE, SIG_IGN);

    // Before any body is read: a body announced over the limit, or too many header fields, is
    // refused at once and the connection closed (the library would otherwise read the whole
    // announced body before answering).
    http_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        const auto& limits = options_.limits;
        int status = 0;
        if (req.headers.size() > limits.maxHeaders) status = 431;
        auto length = req.headers.find("Content-Length");
        if (length != req.headers.end() && WholeNumber(length->second, 0, int64_t(limits.maxBodyBytes)) == std::nullopt)
            status = 413;
        if (!status) return httplib::Server::HandlerResponse::Unhandled;
        res.status = status;
        res.set_content(status == 413 ? "the body is larger than the limit\n" : "too many header fields\n",
                        "text/plain");
        return httplib::Server::HandlerResponse::Handled;
    });
    http_->set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request&, httplib::Response& res) {
            return EndAfterAnswer(res) ? httplib::Server::HandlerResponse::Handled
                                       : httplib::Server::HandlerResponse::Unhandled;
        }));
    http_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res, req.body); });
    // The library bounds only a body whose length is announced: a chunked one is read here, piece
    // by piece, and refused (413, the connection closed) as soon as it passes the limit.
    http_->Post(".*", [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read) {
        std::string body;
        bool over = false;
        auto take = [&](const char* data, size_t n) {
            if (body.size() + n > options_.limits.maxBodyBytes) {
                over = true;
                return false;
            }
            body.append(data, n);
            return true;
        };
        if (req.is_multipart_form_data())  // no handler reads form parts: only their size counts
            read([](const httplib::MultipartFormData&) { return true; }, take);
        else
            read(take);
        if (over) {
            res.status = 413;
            res.set_content("the body is larger than the limit\n", "text/plain");
            return;
        }
        if (req.is_multipart_form_data()) body.clear();
        Handle(req, res, body);
    });
    http_->set_keep_alive_timeout(2);
    http_->set_read_timeout(5);
    http_->set_write_timeout(5);
    http_->set_payload_max_length(options_.limits.maxBodyBytes);
    // A feed asks for a few dozen pictures at once and every kept-alive connection holds a
    // worker, so the pool is far larger than the client's per-host connection limit; slow
    // clients are cut off by the guard so that they cannot hold every worker.
    http_->new_task_queue = [n = size_t(std::max(1, options_.limits.workers))] { return new httplib::ThreadPool(n); };
    if (options_.log) {
        http_->set_logger([log = options_.log](const httplib::Request& req, const httplib::Response& res) {
            log(req.method, req.path, res.status);
        });
    }
    if (options_.port == 0) {
        port_ = http_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return fail("cannot bind a free port on 127.0.0.1");
    } else {
        if (!http_->bind_to_port("127.0.0.1", options_.port))
            return fail("cannot bind 127.0.0.1:" + std::to_string(options_.port));
        port_ = options_.port;
    }
    // One request may hold its body and a generous head; more before an answer is a flood.
    guard_ = std::make_unique<ConnectionGuard>(port_, options_.limits.requestTime,
                                               options_.limits.maxBodyBytes + 1024 * 1024);
    guard_->Start();
    stopping_ = false;
    running_ = true;
    thread_ = std::thread([this] { http_->listen_after_bind(); });
    // stop() only reaches a server that is already listening: wait for it, so that a Stop()
    // right after Start() cannot leave the listening thread running.
    for (int i = 0; i < 5000 && !http_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return engine::Ok();
}

void DevServer::Stop() {
    if (!running_) return;
    stopping_ = true;
    http_->stop();
    if (thread_.joinable()) thread_.join();
    if (guard_) guard_->Stop();
    guard_.reset();
    running_ = false;
    http_.reset();
    store_.Close();
}

void DevServer::Keep(const httplib::Request& req, const std::string& body) {
    std::lock_guard lock(countsMutex_);
    auto it = counts_.find(req.path);
    if (it == counts_.end()) {
        if (counts_.size() >= options_.limits.maxKeptPaths) return;  // history stays bounded
        it = counts_.emplace(req.path, 0).first;
    }
    ++it->second;
    auto& seen = lastRequests_[req.path];
    // The body is kept as far as the header limit goes too: a test needs the short ones.
    const size_t limit = options_.limits.maxKeptHeaderBytes;
    seen = {req.method, req.target.substr(0, limit), body.substr(0, limit), {}};
    size_t bytes = 0;
    for (const auto& [name, value] : req.headers) {
        bytes += name.size() + value.size();
        if (bytes > limit) break;
        seen.headers[engine::AsciiLower(name)] = value;
    }
}

int DevServer::RequestCount(const std::string& path) const {
    std::lock_guard lock(countsMutex_);
    auto it = counts_.find(path);
    return it == counts_.end() ? 0 : it->second;
}

std::map<std::string, int> DevServer::RequestCounts() const {
    std::lock_guard lock(countsMutex_);
    return counts_;
}

void DevServer::ResetRequestCounts() {
    std::lock_guard lock(countsMutex_);
    counts_.clear();
    lastRequests_.clear();
}

std::string DevServer::LastRequestHeader(const std::string& path, const std::string& name) const {
    std::lock_guard lock(countsMutex_);
    auto it = lastRequests_.find(path);
    if (it == lastRequests_.end()) return {};
    auto header = it->second.headers.find(engine::AsciiLower(name));
    return header == it->second.headers.end() ? std::string() : header->second;
}

std::optional<DevServer::SeenRequest> DevServer::LastRequest(const std::string& path) const {
    std::lock_guard lock(countsMutex_);
    auto it = lastRequests_.find(path);
    if (it == lastRequests_.end()) return std::nullopt;
    return it->second;
}

void DevServer::SetFault(const std::string& path, const Fault& fault) { faults_.Set(path, fault); }
void DevServer::ClearFault(const std::string& path) { faults_.Clear(path); }
void DevServer::ClearFaults() { faults_.ClearAll(); }

void DevServer::SetClock(Clock clock) {
    options_.clock = clock;
    if (game_) game_->SetClock(std::move(clock));
}

void DevServer::SetScheduleAnchor(std::chrono::system_clock::time_point anchor) {
    if (game_) game_->SetAnchor(anchor);
}

std::chrono::system_clock::time_point DevServer::ScheduleAnchor() const {
    return game_ ? game_->Anchor() : std::chrono::system_clock::time_point{};
}

std::vector<StoredVote> DevServer::Votes() const { return store_.Votes(); }
std::vector<StoredConsent> DevServer::Consents() const { return store_.Consents(); }
void DevServer::ClearReceived() { store_.Clear(); }

bool DevServer::AddEarlierVote(const std::string& deviceId, const std::string& target, const std::string& input) {
    StoredVote vote;
    vote.kind = "match";
    vote.userName = vote.userEmail = vote.sessionId = deviceId;  // the module votes under the device's id
    vote.target = target;
    vote.input = input;
    return store_.PutVote(vote) == PutResult::Stored;
}

std::string DevServer::ReceivedJson() const {
    engine::json::Writer w;
    w.BeginObject().Key("votes").BeginArray();
    for (const auto& v : store_.Votes()) {
        w.BeginObject();
        w.Key("kind").String(v.kind).Key("userName").String(v.userName);
        w.Key("userEmail").String(v.userEmail).Key("sessionId").String(v.sessionId);
        w.Key("target").String(v.target).Key("input").String(v.input).Key("valid").Bool(v.valid);
        w.Key("ts").Int(v.ts).Key("receivedMs").Int(v.receivedMs);
        w.EndObject();
    }
    w.EndArray().Key("consents").BeginArray();
    for (const auto& c : store_.Consents()) {
        w.BeginObject();
        w.Key("email").String(c.email).Key("state").Bool(c.state);
        w.Key("ts").Int(c.ts).Key("receivedMs").Int(c.receivedMs);
        w.EndObject();
    }
    w.EndArray().EndObject();
    return w.Take();
}

// Out-of-process users (the demo, a second program) reach the same queries and fault switches here.
bool DevServer::HandleControl(const httplib::Request& req, httplib::Response& res) {
    const std::string& p = req.path;
    if (p.rfind(kControlPrefix, 0) != 0) return false;
    auto refuse = [&](int status, const char* why) {
        res.status = status;
        res.set_content(why, "text/plain");
        return true;
    };
    if (!IsLoopback(req.remote_addr)) return refuse(403, "the control endpoints answer this machine only\n");
    // A page in a local browser reaches loopback too: a rebound name shows in Host, a page of
    // another site in Origin, and neither can know the token printed at start.
    const std::string port = ":" + std::to_string(port_);
    auto ours = [&](const std::string& host) {
        return host == "127.0.0.1" || host == "localhost" || host == "127.0.0.1" + port || host == "localhost" + port;
    };
    if (!ours(req.get_header_value("Host"))) return refuse(403, "the control endpoints answer 127.0.0.1 and localhost only\n");
    if (req.has_header("Origin")) {
        std::string origin = req.get_header_value("Origin");
        auto scheme = origin.find("://");
        if (scheme == std::string::npos || !ours(origin.substr(scheme + 3)))
            return refuse(403, "the control endpoints answer no other site's page\n");
    }
    if (req.get_header_value(kControlTokenHeader) != controlToken_)
        return refuse(403, "the control endpoints need the token the server printed at start\n");
    std::string what = p.substr(std::string(kControlPrefix).size());
    if (req.method != "POST" && what == "received") {
        res.set_content(ReceivedJson(), "application/json");
    } else if (req.method != "POST" && what == "requests") {
        engine::json::Writer w;
        w.BeginObject();
        for (const auto& [path, n] : RequestCounts()) w.Key(path).Int(n);
        w.EndObject();
        res.set_content(w.Take(), "application/json");
    } else if (req.method == "POST" && what == "faults") {
        // ?path=/a/b&kind=delay|status|drop|truncate&status=503&delay_ms=100&times=1
        auto kind = KindNamed(req.get_param_value("kind"));
        std::string path = req.get_param_value("path");
        if (!kind || !IsFaultPath(path))
            return refuse(400, "path (/..., at most 1024 bytes) and kind (delay, status, drop, truncate, trickle) are required\n");
        Fault f;
        f.kind = *kind;
        const auto maxDelay = options_.limits.maxFaultDelay.count();
        std::optional<int64_t> status = 500, delay = 0, times = -1, rate = 2;
        if (req.has_param("status")) status = WholeNumber(req.get_param_value("status"), 100, 599);
        if (req.has_param("bytes_per_second")) rate = WholeNumber(req.get_param_value("bytes_per_second"), 1, 1 << 30);
        if (req.has_param("delay_ms")) delay = WholeNumber(req.get_param_value("delay_ms"), 0, maxDelay);
        if (req.has_param("times")) times = WholeNumber(req.get_param_value("times"), -1, 1'000'000);
        if (!status || !delay || !times || !rate)
            return refuse(400, ("status is 100 to 599, delay_ms 0 to " + std::to_string(maxDelay) +
                                ", times -1 (every request) to 1000000, bytes_per_second 1 or more\n").c_str());
        f.bytesPerSecond = int(*rate);
        f.status = int(*status);
        f.delay = std::chrono::milliseconds(*delay);
        f.times = int(*times);
        if (!faults_.Set(path, f, options_.limits.maxFaults)) return refuse(400, "too many faults are set\n");
        res.set_content("{}", "application/json");
    } else if (req.method == "POST" && what == "faults/clear") {
        if (req.has_param("path"))
            ClearFault(req.get_param_value("path"));
        else
            ClearFaults();
        res.set_content("{}", "application/json");
    } else {
        return refuse(404, "not found\n");
    }
    return true;
}

// In the encoding the library would choose for this client and type (none for a range), but made
// once per distinct body at a quality that does not hold the answer up: sent as a body of known
// length, which the library passes on as it is.
bool DevServer::SendCompressed(const httplib::Request& req, httplib::Response& res, const Answer& answer) {
    if (answer.body.empty() || !req.ranges.empty()) return false;
    res.set_header("Content-Type", answer.contentType);
    const auto type = httplib::detail::encoding_type(req, res);
    res.headers.erase("Content-Type");
    const char* encoding = type == httplib::detail::EncodingType::Brotli ? "br"
                           : type == httplib::detail::EncodingType::Gzip ? "gzip"
                                                                         : nullptr;
    if (!encoding) return false;
    auto packed = compression_.Compressed(answer.body, encoding);
    if (!packed) return false;
    res.set_header("Content-Encoding", encoding);
    guard_->Begin(req.remote_addr, req.remote_port);  // released once the body is sent
    auto released = [guard = guard_.get(), addr = req.remote_addr, port = req.remote_port](bool) { guard->End(addr, port); };
    res.set_content_provider(packed->size(), answer.contentType,
                             [packed](size_t offset, size_t length, httplib::DataSink& sink) {
                                 if (offset >= packed->size()) return false;
                                 return sink.write(packed->data() + offset, std::min(length, packed->size() - offset));
                             },
                             released);
    return true;
}

void DevServer::Handle(const httplib::Request& req, httplib::Response& res, const std::string& body) {
    // The guard does not time out a request that is being answered, however long a fault waits.
    guard_->Begin(req.remote_addr, req.remote_port);
    struct Answered {
        ConnectionGuard& guard;
        const httplib::Request& req;
        ~Answered() { guard.End(req.remote_addr, req.remote_port); }
    } answered{*guard_, req};
    if (HandleControl(req, res)) return;
    Keep(req, body);
    std::optional<Fault> fault = faults_.Take(req.path);
    if (fault) {
        // Sleep in short steps so that Stop() is not held up by a long delay.
        auto until = std::chrono::steady_clock::now() + fault->delay;
        while (!stopping_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
                until - std::chrono::steady_clock::now(), std::chrono::milliseconds(20)));
        if (fault->kind == Fault::Kind::Status) {
            res.status = fault->status;
            return;
        }
        if (fault->kind == Fault::Kind::Drop) {
            int fd = SocketOf(req);
            if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
            res.status = 500;
            return;
        }
    }

    const std::string locale = req.get_header_value("Accept-Language");
    Ask ask{req.method, req.path, {req.params.begin(), req.params.end()}, body, locale.substr(0, locale.find('-'))};
    std::string base = BaseUrl();
    Answer answer;
    fs::path file;  // a static file sent from the disk
    if (auto game = game_->Handle(ask, base))
        answer = std::move(*game);
    else if (req.method == "POST")
        answer = {404, "text/plain; charset=utf-8", "not found\n"};
    else
        answer = static_->Serve(req.path, base, &file);

    res.status = answer.status;
    const bool truncate = fault && fault->kind == Fault::Kind::Truncate;
    const int rate = fault && fault->kind == Fault::Kind::Trickle ? std::max(1, fault->bytesPerSecond) : 0;
    if (file.empty() && !truncate && !rate) {
        if (SendCompressed(req, res, answer)) return;
        res.set_content(std::move(answer.body), answer.contentType);
        return;
    }
    // The body from its source, piece by piece: a file from the disk, half of it (truncate: the
    // full length is announced, then the connection closes), or a trickle of `rate` bytes a second.
    auto source = std::make_shared<BodySource>(std::move(answer), std::move(file));
    if (!source->Open()) {
        res.status = 404;
        res.set_content("not found\n", "text/plain; charset=utf-8");
        return;
    }
    const uint64_t size = source->Size();
    const uint64_t end = truncate ? size / 2 : size;
    if (truncate && size <= 1) {
        res.set_content(source->Rest(), source->answer.contentType);
        return;
    }
    // The body is sent after the handler returns: the guard leaves the connection alone until then.
    guard_->Begin(req.remote_addr, req.remote_port);
    auto released = [guard = guard_.get(), addr = req.remote_addr, port = req.remote_port](bool) { guard->End(addr, port); };
    res.set_content_provider(size, source->answer.contentType,
                             [this, source, end, rate](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset >= end) return false;
                                 const bool slow = rate && offset >= end / 2;
                                 size_t want = slow ? size_t(std::max(1, rate / 10)) : size_t(64 * 1024);
                                 if (rate && !slow) want = size_t(std::min<uint64_t>(want, end / 2 - offset));
                                 want = size_t(std::min<uint64_t>(want, end - offset));
                                 std::string piece = source->Read(offset, want);
                                 if (piece.empty()) return false;
                                 if (slow) {
                                     // A tenth of a second's share, then the pause, in short
                                     // steps so that Stop() is not held up.
                                     auto until = std::chrono::steady_clock::now() +
                                                  std::chrono::microseconds(1'000'000LL * int64_t(piece.size()) / rate);
                                     while (!stopping_ && std::chrono::steady_clock::now() < until)
                                         std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                     if (stopping_) return false;
                                 }
                                 return sink.write(piece.data(), piece.size());
                             },
                             released);
}

}  // namespace devserver
