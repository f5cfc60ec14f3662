// HTTP and HTTPS against cpp-httplib servers on 127.0.0.1, started by the test.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <httplib.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "TestTls.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/core/Workers.h"
#include "engine/device/Http.h"
#include "engine/formats/Image.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The cause of a failure: an error text up to curl's detail.
std::string Cause(const std::string& error) { return error.substr(0, error.find(": ")); }

// The image route and the test that compares the raw body both call this, so encoding the same
// pixels twice has to give the same bytes.
std::string SmallPng() {
    engine::image::Image img;
    img.width = 3;
    img.height = 2;
    img.rgba.assign(3 * 2 * 4, 200);
    auto png = engine::image::EncodePng(img);
    return std::string(png.begin(), png.end());
}

// Where the TLS servers send a downgrading redirect, and how often it was reached.
std::atomic<int> plainPort{0};
// Atomic because the server's threads count while the test's thread resets and reads.
std::atomic<int> plainLandings{0};

// Gives every server, plain or TLS, the same routes, so a test chooses the transport by the port
// and scheme of its address alone.
void AddRoutes(httplib::Server& s) {
    s.Get("/to-plain", [](const httplib::Request&, httplib::Response& res) {
        // The port is read when the request comes, not when the route is added, because the plain
        // server has no port yet while its own routes are being set up.
        res.set_redirect("http://127.0.0.1:" + std::to_string(plainPort.load()) + "/landing");
    });
    s.Get("/to-secure", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
    // 3 seconds in all, a few bytes every quarter of a second: slow but never still.
    s.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
        // Called again and again with the number of bytes sent so far. Twelve pieces of 4 bytes,
        // 250 ms apart, make 48 bytes in 3 seconds, and the call at offset 48 ends the body.
        res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
            if (offset >= 12 * 4) {
                sink.done();
                return true;
            }
            std::this_thread::sleep_for(250ms);
            sink.write("abcd", 4);
            return true;
        });
    });
    s.Get("/still", [](const httplib::Request&, httplib::Response& res) {
        // Longer than the 2 second stall limit of the test that asks for it, with no byte sent in
        // the meantime.
        std::this_thread::sleep_for(4000ms);
        res.set_content("too late", "text/plain");
    });
    s.Get("/landing", [](const httplib::Request&, httplib::Response& res) {
        ++plainLandings;
        res.set_content("landed", "text/plain");
    });
    s.Get("/text", [](const httplib::Request& req, httplib::Response& res) {
        // Without the header the answer is "hello " with the space at its end, which several tests
        // expect.
        res.set_content("hello " + req.get_header_value("Accept-Language"), "text/plain");
    });
    // Sends back both header values with a bar between them, so a lone "|" proves that neither
    // reached the server.
    s.Get("/injected", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_header_value("Accept-Language") + "|" + req.get_header_value("X-Injected"),
                        "text/plain");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("not here", "text/plain");
    });
    s.Get("/fail", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    // A redirect status without a Location header, so there is nowhere to go on to.
    s.Get("/found-nowhere", [](const httplib::Request&, httplib::Response& res) { res.status = 302; });
    s.Get("/no-content", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
        // Outlasts the 200 and 300 ms time-outs of the tests, and keeps a request open long enough
        // for others to cancel it.
        std::this_thread::sleep_for(1500ms);
        res.set_content("late", "text/plain");
    });
    s.Get("/image.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(SmallPng(), "image/png");
    });
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
        // 3 MiB, three times the body limit that the failure test sets.
        res.set_content(std::string(3 * 1024 * 1024, 'x'), "text/plain");
    });
    s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    s.Get("/hop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
    s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("file:///etc/passwd");
    });
    s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
}

// Runs one server on its own thread for as long as the object lives. The template lets httplib's
// plain and TLS servers share the start and stop code.
template <class Server>
struct Running {
    std::unique_ptr<Server> server;
    std::thread thread;
    int port = 0;

    explicit Running(std::unique_ptr<Server> s) : server(std::move(s)) {
        AddRoutes(*server);
        // Binding comes before the thread starts, so the port is known at once and the thread only
        // has to listen. The constructor then waits until the server reports that it runs, so
        // callers can connect straight away.
        port = server->bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server->listen_after_bind(); });
        while (!server->is_running()) std::this_thread::sleep_for(1ms);
    }
    ~Running() {
        // stop makes the listening call return. Without it the join would wait for ever, and
        // destroying a thread that was not joined would end the program.
        server->stop();
        thread.join();
    }
};

// Lets the system pick a free port, notes its number and closes the socket without listening on
// it, so a connection to that port is refused.
int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero from this initialisation, which asks the system to choose one.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    // The socket call reports the port in network byte order; the address text needs the host's
    // order.
    return ntohs(addr.sin_port);
}

// Certificates and servers are made once for the whole suite and shared by its tests through
// static pointers. State that the servers keep, such as the landing counter, therefore carries
// over from one test to the next.
class HttpTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test runs that go on at the same time out of each other's folders.
        folder = new fs::path(fs::temp_directory_path() / ("qv-http-" + std::to_string(::getpid())));
        ca = new devicetest::TestCa(*folder, "trusted");
        otherCa = new devicetest::TestCa(*folder, "stranger");
        auto good = ca->Issue("loopback", "IP:127.0.0.1,DNS:localhost");
        auto wrongName = ca->Issue("elsewhere", "DNS:elsewhere.test");
        auto strange = otherCa->Issue("strange", "IP:127.0.0.1");
        plain = new Running<httplib::Server>(std::make_unique<httplib::Server>());
        // Set before the TLS servers exist, so their downgrading redirect has a real address to
        // point to.
        plainPort = plain->port;
        tls = new Running<httplib::SSLServer>(
            std::make_unique<httplib::SSLServer>(good.cert.c_str(), good.key.c_str()));
        tlsWrongName = new Running<httplib::SSLServer>(
            std::make_unique<httplib::SSLServer>(wrongName.cert.c_str(), wrongName.key.c_str()));
        tlsUntrusted = new Running<httplib::SSLServer>(
            std::make_unique<httplib::SSLServer>(strange.cert.c_str(), strange.key.c_str()));
    }
    static void TearDownTestSuite() {
        engine::Workers::WaitAll();  // the picture decodes the client started
        delete plain;
        delete tls;
        delete tlsWrongName;
        delete tlsUntrusted;
        delete ca;
        delete otherCa;
        // Comes after the servers and the CAs, whose certificate files lie in this folder.
        fs::remove_all(*folder);
        delete folder;
    }

    static std::string Url(int port, const std::string& path, const char* scheme = "http") {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + path;
    }
    static std::string Plain(const std::string& path) { return Url(plain->port, path); }

    // The default options plus the test's own CA. Only the first of the two CAs is included, so
    // certificates from the other stay untrusted.
    static engine::HttpOptions Trusting() {
        engine::HttpOptions o;
        o.extraCaBundle = ca->CertFile().string();
        return o;
    }

    // Polls the client a frame at a time until the request is ready (or a limit of frames).
    static bool PollUntilReady(engine::HttpClient& client, const engine::HttpRequest& req, int frames = 600) {
        // 600 rounds of 5 ms give a request at least 3 seconds. Tests of slower routes pass a
        // higher number.
        for (int i = 0; i < frames && !req.Ready(); ++i) {
            client.Poll();
            std::this_thread::sleep_for(5ms);
        }
        // Callers assert on this before they read the result, since the loop also ends when the
        // rounds run out.
        return req.Ready();
    }

    static fs::path* folder;
    static devicetest::TestCa* ca;
    static devicetest::TestCa* otherCa;
    static Running<httplib::Server>* plain;
    static Running<httplib::SSLServer>* tls;
    static Running<httplib::SSLServer>* tlsWrongName;
    static Running<httplib::SSLServer>* tlsUntrusted;
};

// Null until the suite's set-up fills them, so they cannot be used outside this suite's tests.
fs::path* HttpTest::folder;
devicetest::TestCa* HttpTest::ca;
devicetest::TestCa* HttpTest::otherCa;
Running<httplib::Server>* HttpTest::plain;
Running<httplib::SSLServer>* HttpTest::tls;
Running<httplib::SSLServer>* HttpTest::tlsWrongName;
Running<httplib::SSLServer>* HttpTest::tlsUntrusted;

TEST_F(HttpTest, BlockingCalls) {
    engine::HttpOptions o;
    // The requests are sent while the table is being built, one after another; the loop below only
    // compares the answers.
    struct Case {
        const char* what;
        engine::HttpResponse response;
        long status;
        std::string body;
        std::string error;
    } cases[] = {
        {"GET with a header", engine::http::Send("GET", Plain("/text"), {{"Accept-Language", "es-ES"}}, nullptr, 2000, o),
         200, "hello es-ES", ""},
        {"error status", engine::http::Send("GET", Plain("/missing"), {}, nullptr, 2000, o), 404, "not here",
         "HTTP/1.1 404 Not Found"},
        {"server error", engine::http::Send("GET", Plain("/fail"), {}, nullptr, 2000, o), 500, "",
         "HTTP/1.1 500 Internal Server Error"},
        {"redirect followed", engine::http::Send("GET", Plain("/hop"), {}, nullptr, 2000, o), 200, "hello ", ""},
        {"a redirect without a Location is no success", engine::http::Send("GET", Plain("/found-nowhere"), {}, nullptr,
                                                                            2000, o),
         302, "", "HTTP/1.1 302 Found"},
        {"no content is a success", engine::http::Send("GET", Plain("/no-content"), {}, nullptr, 2000, o), 204, "", ""},
        {"HEAD", engine::http::Send("HEAD", Plain("/text"), {}, nullptr, 1200, o), 200, "", ""},
        {"HEAD of a missing file", engine::http::Send("HEAD", Plain("/missing"), {}, nullptr, 1200, o), 404, "",
         "HTTP/1.1 404 Not Found"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.response.status, c.status) << c.what;
        EXPECT_EQ(c.response.body, c.body) << c.what;
        EXPECT_EQ(c.response.error(), c.error) << c.what;
        // Ties the two ways of asking together: a response is ok exactly when its error text is
        // empty, for redirects without a target and empty bodies as well.
        EXPECT_EQ(c.response.ok(), c.error.empty()) << c.what;
    }
}

TEST_F(HttpTest, BlockingFailures) {
    engine::HttpOptions o;
    // 1 MiB, or 1048576 bytes, the number that the error text below must give.
    o.maxBodyBytes = 1024 * 1024;
    // /loop redirects to itself without end, so the fourth redirect is the one that is refused.
    o.maxRedirects = 3;
    auto timedOut = engine::http::Send("GET", Plain("/slow"), {}, nullptr, 200, o);
    EXPECT_EQ(Cause(timedOut.error()), "Timeout was reached");
    auto headTimedOut = engine::http::Send("HEAD", Plain("/slow"), {}, nullptr, 300, o);
    EXPECT_EQ(Cause(headTimedOut.error()), "Timeout was reached");
    auto refused = engine::http::Send("GET", Url(ClosedPort(), "/text"), {}, nullptr, 2000, o);
    EXPECT_EQ(Cause(refused.error()), "Couldn't connect to server");
    // Zero stands for no HTTP status at all: the connection failed before a server could answer.
    EXPECT_EQ(refused.status, 0);
    auto big = engine::http::Send("GET", Plain("/big"), {}, nullptr, 5000, o);
    EXPECT_EQ(big.error(), "Response body larger than 1048576 bytes");
    auto loop = engine::http::Send("GET", Plain("/loop"), {}, nullptr, 5000, o);
    EXPECT_EQ(Cause(loop.error()), "Number of redirects hit maximum amount");
    // A web server must not be able to point the client at a file on this machine. The body is
    // checked too, because an error next to the file's contents would still have given them away.
    auto toFile = engine::http::Send("GET", Plain("/to-file"), {}, nullptr, 5000, o);
    EXPECT_FALSE(toFile.ok());
    EXPECT_TRUE(toFile.body.find("root:") == std::string::npos);
    // The same scheme asked for directly and not through a redirect; the address names a file,
    // whatever the variable is called.
    auto ftp = engine::http::Send("GET", "file:///etc/passwd", {}, nullptr, 1000, o);
    EXPECT_EQ(Cause(ftp.error()), "Unsupported protocol");
    // No error text carries the address, not even in curl's detail.
    for (const auto* r : {&timedOut, &refused, &big, &loop}) {
        EXPECT_EQ(r->error().find("127.0.0.1"), std::string::npos) << r->error();
        EXPECT_EQ(r->error().find("/slow"), std::string::npos) << r->error();
        EXPECT_EQ(r->error().find("/loop"), std::string::npos) << r->error();
    }
    // Where curl's detail would name the address, the text says "the host port" instead.
    EXPECT_NE(refused.error().find("the host port"), std::string::npos) << refused.error();
    // curl's detail says what went wrong beyond the cause.
    EXPECT_NE(timedOut.error().find("milliseconds"), std::string::npos) << timedOut.error();
    EXPECT_NE(ftp.error().find("file"), std::string::npos) << ftp.error();
}

// Header values can come from outside (the locale is the host's preference): a line break in one
// must not smuggle further header lines into the request.
TEST_F(HttpTest, HeadersWithLineBreaksAreNotSent) {
    // Carriage return and line feed together, each of them alone, a break inside the name, and a
    // zero byte. The last needs an explicit length, because a plain literal would end at the zero
    // byte and the rest would not be tested.
    const engine::HttpHeaders hostile[] = {
        {{"Accept-Language", "es-ES\r\nX-Injected: yes"}},
        {{"Accept-Language", "es-ES\nX-Injected: yes"}},
        {{"Accept-Language", "es-ES\rX-Injected: yes"}},
        {{"Accept-Language: es-ES\r\nX-Injected", "yes"}},
        {{std::string("Accept-Language"), std::string("es-ES\0X-Injected: yes", 22)}},
    };
    for (const auto& headers : hostile) {
        auto blocking = engine::http::Send("GET", Plain("/injected"), headers, nullptr, 2000, {});
        EXPECT_TRUE(blocking.ok()) << blocking.error();
        // The whole header is left out: not even the harmless part before the break, es-ES,
        // arrives. The request itself still succeeds.
        EXPECT_EQ(blocking.text(), "|") << headers[0].first;

        // The polled client is a second way to send headers, so every case goes through it as
        // well.
        engine::HttpClient client;
        auto polled = client.Get(Plain("/injected"), headers);
        ASSERT_TRUE(PollUntilReady(client, polled));
        EXPECT_EQ(polled.Result().text(), "|") << headers[0].first;
    }
    // An ordinary header next to a refused one still goes out.
    auto mixed = engine::http::Send("GET", Plain("/injected"),
                                    {{"X-Injected", "a\r\nb"}, {"Accept-Language", "eu-ES"}}, nullptr, 2000, {});
    // Only the value after the bar is missing: the refusal covers one header, not the whole list.
    EXPECT_EQ(mixed.text(), "eu-ES|");
}

TEST_F(HttpTest, PostFromWorkerThreads) {
    // Sized before the threads start, so each thread writes to its own element and nothing is
    // moved or locked.
    std::vector<engine::HttpResponse> results(4);
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) {
        workers.emplace_back([&, i] {
            // The body is passed as a pointer to a temporary. That works because Send blocks, and
            // the temporary lives until the whole statement has finished.
            results[size_t(i)] = engine::http::Send(
                "POST", Plain("/echo"), {{"Content-Type", "application/json"}},
                std::make_unique<std::string>("{\"n\":" + std::to_string(i) + "}").get(), 12000, {});
        });
    }
    for (auto& w : workers) w.join();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(results[size_t(i)].ok()) << results[size_t(i)].error();
        // Each answer must carry the number of its own slot, which would show two threads'
        // requests or answers getting mixed up.
        EXPECT_EQ(results[size_t(i)].text(), "application/json|{\"n\":" + std::to_string(i) + "}");
    }
}

TEST_F(HttpTest, TlsIsVerified) {
    // The good case comes first; it shows that the failures below come from the certificates and
    // not from the TLS set-up.
    auto trusted = engine::http::Send("GET", Url(tls->port, "/text", "https"), {}, nullptr, 3000, Trusting());
    EXPECT_TRUE(trusted.ok()) << trusted.error();
    EXPECT_EQ(trusted.text(), "hello ");

    // The same server and certificate as above, but without the extra CA.
    auto notTrusted = engine::http::Send("GET", Url(tls->port, "/text", "https"), {}, nullptr, 3000, {});
    EXPECT_FALSE(notTrusted.ok());
    EXPECT_EQ(Cause(notTrusted.error()), "SSL peer certificate or SSH remote key was not OK");

    // The host name fits and a CA is given, but it is not the one that issued this certificate.
    auto stranger = engine::http::Send("GET", Url(tlsUntrusted->port, "/text", "https"), {}, nullptr, 3000, Trusting());
    EXPECT_EQ(Cause(stranger.error()), "SSL peer certificate or SSH remote key was not OK");

    auto wrongName = engine::http::Send("GET", Url(tlsWrongName->port, "/text", "https"), {}, nullptr, 3000, Trusting());
    EXPECT_EQ(Cause(wrongName.error()), "SSL peer certificate or SSH remote key was not OK");
    // The check fails during the handshake, before any content could have been received.
    EXPECT_TRUE(wrongName.body.empty());
    // Each certificate fault names itself after the common cause.
    EXPECT_NE(wrongName.error().find("host name"), std::string::npos) << wrongName.error();
    EXPECT_NE(stranger.error().find("issuer"), std::string::npos) << stranger.error();
    // curl gives both faults the same cause, so the detail after it has to tell them apart.
    EXPECT_NE(notTrusted.error(), wrongName.error());

    // Trusting the test CA on one request does not carry over to a request without it.
    auto again = engine::http::Send("GET", Url(tls->port, "/text", "https"), {}, nullptr, 3000, {});
    EXPECT_FALSE(again.ok());
}

// With a stall limit and no total one, a slow transfer finishes and a still one fails.
TEST_F(HttpTest, StallLimitEndsAStillTransferButNotASlowOne) {
    engine::HttpOptions o;
    // Zero turns the total time limit off, which leaves the stall limit as the only one that can
    // end these transfers.
    o.timeoutMs = 0;
    o.stallMs = 2000;
    engine::HttpClient client(o);
    auto slow = client.Get(Plain("/trickle"), {}, engine::HttpKind::Bytes, o);
    auto still = client.Get(Plain("/still"), {}, engine::HttpKind::Bytes, o);  // nothing for 4 s
    // 2000 rounds give at least 10 seconds, enough for the 3 second trickle and for the stall to
    // be noticed.
    ASSERT_TRUE(PollUntilReady(client, slow, 2000));
    ASSERT_TRUE(PollUntilReady(client, still, 2000));
    EXPECT_TRUE(slow.Result().ok()) << slow.Result().error();
    // All twelve pieces of 4 bytes arrived, although the transfer took longer than the stall
    // limit.
    EXPECT_EQ(slow.Result().body.size(), 48u);
    EXPECT_EQ(Cause(still.Result().error()), "Timeout was reached");

    // Below a floor rate a trickle counts as stalled too.
    engine::HttpOptions floor = o;
    // The route sends 4 bytes every quarter of a second, about 16 bytes a second and far below
    // this floor.
    floor.stallBytesPerSecond = 1000;
    auto trickle = client.Get(Plain("/trickle"), {}, engine::HttpKind::Bytes, floor);
    ASSERT_TRUE(PollUntilReady(client, trickle, 2000));
    EXPECT_EQ(Cause(trickle.Result().error()), "Timeout was reached");
    EXPECT_NE(trickle.Result().error().find("1000 bytes/sec"), std::string::npos) << trickle.Result().error();
}

// From an HTTPS address only HTTPS redirects are followed: headers never go out in clear.
TEST_F(HttpTest, RedirectsNeverDowngradeToPlainHttp) {
    // The counter is shared by the whole suite, so it starts from zero here.
    plainLandings = 0;
    auto downgraded = engine::http::Send("GET", Url(tls->port, "/to-plain", "https"), {{"X-Injected", "secret"}},
                                         nullptr, 3000, Trusting());
    EXPECT_FALSE(downgraded.ok());
    EXPECT_EQ(Cause(downgraded.error()), "Unsupported protocol");
    // The detail names the refused scheme, which shows that the redirect's target was the reason
    // and not the first address.
    EXPECT_NE(downgraded.error().find("\"http\""), std::string::npos) << downgraded.error();
    // The header above would have travelled with the request. The plain server's own count shows
    // that no request was made to it, which the error alone would not prove.
    EXPECT_EQ(plainLandings.load(), 0);

    // The same rule, checked for the client that is polled.
    engine::HttpClient client(Trusting());
    auto polled = client.Get(Url(tls->port, "/to-plain", "https"));
    ASSERT_TRUE(PollUntilReady(client, polled));
    EXPECT_FALSE(polled.Result().ok());
    EXPECT_EQ(plainLandings.load(), 0);

    // A redirect to a path without a scheme stays on HTTPS and is followed.
    auto secure = engine::http::Send("GET", Url(tls->port, "/to-secure", "https"), {}, nullptr, 3000, Trusting());
    EXPECT_EQ(secure.text(), "hello ");
    // A plain address may still be redirected (the content hosts of a development setup).
    auto plainHop = engine::http::Send("GET", Plain("/landing"), {}, nullptr, 3000, {});
    EXPECT_EQ(plainHop.text(), "landed");
}

TEST_F(HttpTest, RequestsFinishInALaterPoll) {
    engine::HttpClient client(Trusting());
    auto text = client.Get(Plain("/text"), {{"Accept-Language", "ca-ES"}});
    auto missing = client.Get(Plain("/missing"));
    auto secure = client.Get(Url(tls->port, "/text", "https"));
    auto wrongName = client.Get(Url(tlsWrongName->port, "/text", "https"));
    auto refused = client.Get(Url(ClosedPort(), "/x"));
    // Callers can therefore store the request and start to wait before an answer can arrive.
    EXPECT_FALSE(text.Ready());  // never within the call that starts it
    EXPECT_EQ(client.InFlight(), 5);
    // Each Poll moves all requests on, so waiting for one also advances the others and their order
    // here does not matter.
    for (auto* r : {&text, &missing, &secure, &wrongName, &refused}) ASSERT_TRUE(PollUntilReady(client, *r));
    EXPECT_EQ(text.Result().text(), "hello ca-ES");
    EXPECT_EQ(missing.Result().error(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(secure.Result().text(), "hello ");
    EXPECT_EQ(Cause(wrongName.Result().error()), "SSL peer certificate or SSH remote key was not OK");
    EXPECT_EQ(Cause(refused.Result().error()), "Couldn't connect to server");
    // Failed requests are taken off the count just like those that succeeded.
    EXPECT_EQ(client.InFlight(), 0);
}

TEST_F(HttpTest, RequestTimeOut) {
    engine::HttpOptions o;
    // Set on the client and not on the request: a Get without options of its own takes the
    // client's.
    o.timeoutMs = 200;
    engine::HttpClient client(o);
    auto slow = client.Get(Plain("/slow"));
    ASSERT_TRUE(PollUntilReady(client, slow));
    EXPECT_EQ(Cause(slow.Result().error()), "Timeout was reached");
}

TEST_F(HttpTest, ImagesAndPlaceholders) {
    engine::HttpClient client;
    auto image = client.Get(Plain("/image.png"), {}, engine::HttpKind::Image);
    auto notImage = client.Get(Plain("/text"), {}, engine::HttpKind::Image);
    auto failed = client.Get(Plain("/missing"), {}, engine::HttpKind::Image);
    for (auto* r : {&image, &notImage, &failed}) ASSERT_TRUE(PollUntilReady(client, *r));

    auto tex = image.Result().texture;
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width, 3);
    EXPECT_EQ(tex->height, 2);
    EXPECT_FALSE(tex->isPlaceholder);
    EXPECT_EQ(image.Result().body, SmallPng());  // the raw bytes stay for saving

    ASSERT_TRUE(notImage.Result().texture);
    // The transfer succeeded and only the decoding did not, so ok alone does not mean that there
    // is a picture.
    EXPECT_TRUE(notImage.Result().ok());
    EXPECT_TRUE(notImage.Result().texture->isPlaceholder);
    ASSERT_TRUE(failed.Result().texture);
    EXPECT_TRUE(failed.Result().texture->isPlaceholder);
    EXPECT_FALSE(failed.Result().ok());
}

TEST_F(HttpTest, CancelledRequestReportsNothing) {
    engine::HttpClient client;
    auto slow = client.Get(Plain("/slow"));
    auto fast = client.Get(Plain("/text"));
    // Both are cancelled before the first Poll, one with a slow answer and one with a quick one.
    slow.Cancel();
    fast.Cancel();
    EXPECT_EQ(client.InFlight(), 0);
    // About 200 ms of polling, time enough for the quick answer to turn up if its transfer were
    // still open.
    for (int i = 0; i < 40; ++i) {
        client.Poll();
        std::this_thread::sleep_for(5ms);
    }
    // A cancelled request does not become ready, so code that waits for Ready alone would wait for
    // ever; Cancelled has to be asked separately.
    EXPECT_FALSE(slow.Ready());
    EXPECT_FALSE(fast.Ready());
    EXPECT_TRUE(slow.Cancelled());
}

// A peer that keeps its first connection open after one answer and drops it when the next
// request comes on it, the way a server's idle time-out can meet a request already under way:
// with a reset, or closed before any answer. Later connections are answered at once.
class DroppingPeer {
public:
    explicit DroppingPeer(bool reset) : reset_(reset) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        // Started last, because the thread uses the listener from its first line on.
        thread_ = std::thread([this] { Serve(); });
    }
    // Shutting the listener down wakes the accept that the thread is blocked in. The accept then
    // fails, Serve returns and the join can finish.
    ~DroppingPeer() {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    int port = 0;
    std::atomic<int> connections{0};

private:
    // Reads byte by byte up to the empty line that ends the head, so nothing of a following
    // request is taken. There is no body to read, as the tests send only GET requests here.
    // Returns false once the client has closed the connection.
    static bool ReadRequest(int fd) {
        std::string head;
        char c;
        while (head.find("\r\n\r\n") == std::string::npos)
            if (::recv(fd, &c, 1, 0) != 1) return false;
            else head += c;
        return true;
    }
    static void Answer(int fd, const std::string& body) {
        // The Content-Length tells the client where the answer ends without the connection being
        // closed, so the client may keep it for the next request.
        const std::string r = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                              "\r\nContent-Type: text/plain\r\n\r\n" + body;
        ::send(fd, r.data(), r.size(), MSG_NOSIGNAL);
    }
    // Handles one connection at a time. The first is held open after its answer until a second
    // request arrives on it; after that it is closed, and the loop can accept the connection on
    // which the request is sent again.
    void Serve() {
        for (;;) {
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) return;
            // Counted at the accept, so the test can tell a reused connection from a new one.
            if (++connections == 1) {
                if (ReadRequest(fd)) Answer(fd, "first");
                if (ReadRequest(fd) && reset_) {
                    // Lingering switched on with a time of zero makes close send a reset. Without
                    // it close ends the connection in the normal way, which is the other case
                    // under test.
                    linger hard{1, 0};
                    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
                }
            } else if (ReadRequest(fd)) {
                Answer(fd, "fresh");
            }
            ::close(fd);
        }
    }
    const bool reset_;
    int listener_ = -1;
    std::thread thread_;
};

// The client sends the request again on its own, and the caller sees one clean answer. A GET may
// be repeated like this because it is not meant to change anything on the server.
TEST_F(HttpTest, AGetWhoseKeptConnectionDiesBeforeAnyAnswerIsSentAgain) {
    for (bool reset : {true, false}) {
        SCOPED_TRACE(reset ? "reset" : "closed");
        DroppingPeer peer(reset);
        engine::HttpClient client;
        auto first = client.Get(Url(peer.port, "/a"));
        ASSERT_TRUE(PollUntilReady(client, first));
        EXPECT_EQ(first.Result().text(), "first");
        auto second = client.Get(Url(peer.port, "/b"));
        ASSERT_TRUE(PollUntilReady(client, second));
        EXPECT_EQ(second.Result().error(), "");
        // "fresh" is sent on later connections only, so this answer cannot have come over the kept
        // one.
        EXPECT_EQ(second.Result().text(), "fresh");
        // One connection for /a and the first try of /b, and one for the second try. A client that
        // did not reuse connections would also count 2, but then the peer would not have dropped
        // anything.
        EXPECT_EQ(peer.connections, 2);
    }
}

// A routine on a behaviour waits on a request; the engine's poll stage drives the client.
class Fetcher : public engine::Behaviour {
public:
    std::string url;
    std::vector<std::string> seen;
    long long startFrame = -1, endFrame = -1;

    // Reads url before its first wait, so the test can change the field for a second routine as
    // soon as StartRoutine has returned.
    engine::Routine Fetch() {
        startFrame = engine::Engine::Current().frameCount();
        auto answer = co_await engine::http::GetText(url);
        endFrame = engine::Engine::Current().frameCount();
        seen.push_back(answer.ok() ? "ok: " + answer.text() : "WWW Error: " + answer.error());
    }
};

TEST_F(HttpTest, RoutineAwaitsRequest) {
    engine::SetLogToStderr(false);
    {
        // The variable has the name of the namespace. engine::Device below still works, because a
        // name in front of :: is looked up among namespaces and types only.
        engine::Engine engine;
        engine::DeviceSetup setup;
        setup.dataFolder = *folder / "routine-data";
        // Setup comes before Install, which ties the device to this engine; from then on the
        // engine's steps drive the requests and the test does not call Poll itself.
        engine::Device::Setup(setup);
        engine::Device::Install(engine);
        auto& go = engine.NewObject("fetcher", nullptr);
        auto& fetcher = go.AddComponent<Fetcher>();
        fetcher.url = Plain("/text");
        engine.Step(1.0 / 60);
        fetcher.StartRoutine(fetcher.Fetch());
        fetcher.url = Plain("/missing");
        fetcher.StartRoutine(fetcher.Fetch());
        // Real time has to pass as well as frames, since the answers come from a server thread;
        // hence the short sleep after each step.
        for (int i = 0; i < 600 && fetcher.seen.size() < 2; ++i) {
            engine.Step(1.0 / 60);
            std::this_thread::sleep_for(2ms);
        }
        ASSERT_EQ(fetcher.seen.size(), 2u);
        // The two answers may come in either order, so they are searched for and not compared by
        // position.
        EXPECT_TRUE(std::find(fetcher.seen.begin(), fetcher.seen.end(), "ok: hello ") != fetcher.seen.end());
        EXPECT_TRUE(std::find(fetcher.seen.begin(), fetcher.seen.end(), "WWW Error: HTTP/1.1 404 Not Found") !=
                    fetcher.seen.end());
        // The answer came in a later frame than the request, even though the server is on the same
        // machine.
        EXPECT_GT(fetcher.endFrame, fetcher.startFrame);
    }
    // Comes after the block, when the engine that the device was installed in is already gone.
    engine::Device::Reset();
    engine::SetLogToStderr(true);
}

// Waits on a slow request, directly or inside a nested routine; `held` shares the request.
class SlowWaiter : public engine::Behaviour {
public:
    // Kept in the behaviour so that the test can get at the request, which would otherwise exist
    // only inside the routine.
    engine::HttpRequest held;
    bool answered = false;

    engine::Routine Wait() {
        held = engine::http::GetText(url);
        co_await held;
        answered = true;
    }
    // The request belongs to the inner routine, so stopping the outer one has to reach through to
    // it.
    engine::Routine Outer() {
        co_await Wait();
        answered = true;
    }
    std::string url;
};

// However the routine ends while it waits, its request is cancelled: no transfer stays open and
// no answer comes back.
TEST_F(HttpTest, RoutineThatEndsWhileWaitingCancelsItsRequest) {
    struct Case {
        const char* name;
        bool nested;
        // Carries out the ending under test. It gets the routine's id although just one of the
        // cases needs it.
        std::function<void(SlowWaiter&, engine::RoutineId)> end;
    };
    const Case cases[] = {
        {"StopRoutine", false, [](SlowWaiter& w, engine::RoutineId id) { w.StopRoutine(id); }},
        {"StopAllRoutines", false, [](SlowWaiter& w, engine::RoutineId) { w.StopAllRoutines(); }},
        {"object deactivated", false, [](SlowWaiter& w, engine::RoutineId) { w.gameObject().SetActive(false); }},
        {"object destroyed", false, [](SlowWaiter& w, engine::RoutineId) { engine::Destroy(w.gameObject()); }},
        {"behaviour destroyed", false, [](SlowWaiter& w, engine::RoutineId) { engine::Destroy(w); }},
        {"outer routine stopped", true, [](SlowWaiter& w, engine::RoutineId) { w.StopAllRoutines(); }},
    };
    engine::SetLogToStderr(false);
    for (const auto& c : cases) {
        // Each case has its own engine and device set-up, so a request left open by one cannot be
        // counted in the next.
        engine::Engine engine;
        engine::DeviceSetup setup;
        setup.dataFolder = *folder / "cancel-data";
        engine::Device::Setup(setup);
        engine::Device::Install(engine);
        auto& waiter = engine.NewObject("waiter", nullptr).AddComponent<SlowWaiter>();
        waiter.url = Plain("/slow");
        engine.Step(1.0 / 60);
        engine::RoutineId id = waiter.StartRoutine(c.nested ? waiter.Outer() : waiter.Wait());
        // The server needs 1500 ms to answer, so after this step the request is under way and not
        // yet finished.
        engine.Step(1.0 / 60);
        // A copy, because some of the endings destroy the waiter, and its field must not be read
        // after that.
        engine::HttpRequest request = waiter.held;
        // Makes sure that there is a transfer to cancel; without this the zero below would prove
        // nothing.
        ASSERT_EQ(engine::Device::Http().InFlight(), 1) << c.name;
        c.end(waiter, id);
        // Gives destroyed objects the frame in which they are really removed, and their routines
        // with them.
        engine.Step(1.0 / 60);
        EXPECT_TRUE(request.Cancelled()) << c.name;
        EXPECT_EQ(engine::Device::Http().InFlight(), 0) << c.name;
        EXPECT_FALSE(request.Ready()) << c.name;
    }
    engine::Device::Reset();
    engine::SetLogToStderr(true);
}

}  // namespace
