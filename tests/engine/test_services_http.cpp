// The asynchronous HTTP client against a loopback server: what goes out,
// what comes back, and that every completion arrives on the engine thread
// only when the run queue is drained.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Scene.h"
#include "services_net_support.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using netsupport::drainUntil;

// Drives the HTTP client end to end against servers on the loopback interface. `send` builds a
// request whose callback copies the outcome into a `Seen`, and the test drains the engine's run
// queue until `calls` rises, so these plain fields are written on the test's own thread. The
// server's handlers run on other threads and leave what they received in fixture fields. A gate
// holds back the slow reply until a test lets it go. The request carries only the bare address of
// its `Seen`, which has to live until the completion has run or can no longer run.
struct Seen {
    int calls = 0;
    bool succeed = false;
    // Starts at -1 so that a callback that never ran differs from a transfer that failed without a
    // status, which reports 0.
    long code = -1;
    std::string body;
    std::string error;
    std::string tag;
    void* userData = nullptr;
    std::thread::id thread;
};

class HttpClientTest : public ::testing::Test {
protected:
    // Handlers go in before the server starts. Those that capture `this` use the gate and the
    // mutex, which are declared after `server_` and so destroyed before it; the stop in TearDown
    // is what ends their use in time.
    void SetUp() override {
        httplib::Server& s = server_.server();
        s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello world", "text/plain");
        });
        // The "echo:" prefix makes an empty body visible: a POST without data must come back as
        // exactly "echo:", not as an empty reply.
        s.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(seenMutex_);  // server threads run at once
            ++posts_;
            lastBody_ = req.body;
            lastHeader_ = req.get_header_value("X-Kit-Test");
            lastContentType_ = req.get_header_value("Content-Type");
            // Looks for both halves of the header that holds a line break: the name before the
            // break and the name after it. Finding either one means the header went out in some
            // form.
            sawInjected_ = req.has_header("X-Evil") || req.has_header("X-Injected");
            res.set_content("echo:" + req.body, "application/octet-stream");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("{\"error\":404}", "application/json");
        });
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Holds a server thread until the gate opens, so a test decides when the reply may
            // exist and needs no sleep.
            release_.wait();
            res.set_content("late", "text/plain");
        });
        s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_header("Location", "file:///etc/passwd");
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            // One byte past the default cap, with the length announced in the reply's head.
            res.set_content(std::string(HttpRequest::kDefaultMaxResponseSize + 1, 'x'), "text/plain");
        });
        // No length announced: the cap has to count the bytes as they come.
        s.Get("/big-stream", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                // `offset` is the number of bytes sent so far. Ending at twice the cap keeps the
                // stream finite even for a client that reads on, while still going well past the
                // point where it has to give up.
                if (offset >= 2 * HttpRequest::kDefaultMaxResponseSize) {
                    sink.done();
                    return true;
                }
                const std::string piece(64 * 1024, 'y');
                // The write fails once the client has dropped the connection; handing that false
                // back ends the stream.
                return sink.write(piece.data(), piece.size());
            });
        });
        s.Get("/to-hello", [](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_header("Location", "/hello");
        });
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(server_.start());
        engineThread_ = std::this_thread::get_id();
    }

    // The order matters. The gate opens first, or a handler of /slow would still be blocked while
    // the server is being stopped. The client goes next, then the server. The queue is cleared
    // last, so that a completion left in it cannot run in a later test, when its `Seen` is gone.
    void TearDown() override {
        release_.open();
        HttpClient::destroyInstance();
        server_.stop();
        engine::engineRunQueue().clear();
    }

    // A request whose completion fills `seen`; the builder's reference is
    // dropped right after send, as the app does.
    void send(HttpRequest::Type type, const std::string& url, Seen* seen, const std::string& body = "",
              std::vector<std::string> headers = {}, float timeout = 0.0f, std::size_t maxSize = 0) {
        auto* request = new HttpRequest();
        // 0 leaves the request with its own default cap.
        if (maxSize > 0) request->setMaxResponseSize(maxSize);
        request->setRequestType(type);
        request->setUrl(url);
        request->setTag("tag-" + url);
        // The callback captures nothing; it finds its `Seen` through this pointer, which also lets
        // a test check that user data comes back unchanged.
        request->setUserData(seen);
        request->setHeaders(headers);
        request->setTimeout(timeout);
        // For an empty body the data is never set at all, which is the case
        // PostWithoutBodySendsAnEmptyOne relies on.
        if (!body.empty()) request->setRequestData(body.data(), body.size());
        request->setResponseCallback([](HttpClient* client, HttpResponse* response) {
            auto* s = static_cast<Seen*>(response->getHttpRequest()->getUserData());
            // A count, not a flag, so that a second delivery of the same completion would show.
            ++s->calls;
            s->succeed = response->isSucceed();
            s->code = response->getResponseCode();
            s->body = response->getResponseDataString();
            s->error = response->getErrorBuffer();
            s->tag = response->getHttpRequest()->getTag();
            s->userData = response->getHttpRequest()->getUserData();
            s->thread = std::this_thread::get_id();
            EXPECT_EQ(client, HttpClient::getInstance());
        });
        HttpClient::getInstance()->send(request);
        request->release();
    }

    netsupport::LoopbackServer server_;
    netsupport::Gate release_;
    // Guards the three strings below and `sawInjected_`, written by /echo on server threads; tests
    // take it too before reading them.
    std::mutex seenMutex_;
    // Atomic, so a test can read it without taking the mutex.
    std::atomic<int> posts_{0};
    std::string lastBody_, lastHeader_, lastContentType_;
    bool sawInjected_ = false;
    std::thread::id engineThread_;
};

TEST_F(HttpClientTest, GetDeliversStatusBodyTagAndUserData) {
    Seen seen;
    send(HttpRequest::Type::GET, server_.url("/hello"), &seen);
    // Waits for any call at all; the next line then tells one delivery from several.
    ASSERT_TRUE(drainUntil([&] { return seen.calls > 0; }));
    EXPECT_EQ(seen.calls, 1);
    EXPECT_TRUE(seen.succeed);
    EXPECT_EQ(seen.code, 200);
    EXPECT_EQ(seen.body, "hello world");
    EXPECT_EQ(seen.error, "");
    EXPECT_EQ(seen.tag, "tag-" + server_.url("/hello"));
    EXPECT_EQ(seen.userData, &seen);
    EXPECT_EQ(seen.thread, engineThread_);
}

TEST_F(HttpClientTest, PostSendsBodyBytesAndHeaders) {
    Seen seen;
    // Both lengths are given because the tail holds a NUL byte, where a plain C string would end.
    // 36 + 3 makes a body of 39 bytes that has to arrive whole.
    std::string body = std::string("con=Statistics&act=statisticsData&x=", 36) + std::string("\0\x01\xff", 3);
    // Written out as it stands, the third header would become two on the wire, `X-Injected: a` and
    // `X-Evil: b`. The handler watches for both names, so sending only the part before the break
    // fails the test as well.
    send(
        HttpRequest::Type::POST, server_.url("/echo"), &seen, body,
        {"X-Kit-Test: yes", "Content-Type: application/x-www-form-urlencoded", "X-Injected: a\r\nX-Evil: b"});
    ASSERT_TRUE(drainUntil([&] { return seen.calls > 0; }));
    EXPECT_TRUE(seen.succeed);
    // The handler wrote these fields on a server thread.
    std::lock_guard<std::mutex> lock(seenMutex_);
    EXPECT_EQ(lastBody_, body);
    EXPECT_EQ(lastHeader_, "yes");
    EXPECT_EQ(lastContentType_, "application/x-www-form-urlencoded");
    EXPECT_FALSE(sawInjected_);  // a header with a line break never goes out
    EXPECT_EQ(seen.body, "echo:" + body);
}

TEST_F(HttpClientTest, AReplyPastTheRequestsCapFailsWithoutItsBody) {
    Seen fits;
    Seen tooLong;
    // "hello world" is 11 bytes.
    send(HttpRequest::Type::GET, server_.url("/hello"), &fits, "", {}, 0.0f, 11);
    // One below the reply's length. With the request above, this fixes the cap as inclusive: 11
    // bytes pass a cap of 11 and fail a cap of 10.
    send(HttpRequest::Type::GET, server_.url("/hello"), &tooLong, "", {}, 0.0f, 10);
    ASSERT_TRUE(drainUntil([&] { return fits.calls > 0 && tooLong.calls > 0; }));
    EXPECT_TRUE(fits.succeed);
    EXPECT_EQ(fits.body, "hello world");
    EXPECT_FALSE(tooLong.succeed);
    EXPECT_EQ(tooLong.body, "");
    // The text names the cap of this request, not the default one.
    EXPECT_EQ(tooLong.error, "reply larger than 10 bytes");
}

TEST_F(HttpClientTest, PostWithoutBodySendsAnEmptyOne) {
    Seen seen;
    send(HttpRequest::Type::POST, server_.url("/echo"), &seen);
    ASSERT_TRUE(drainUntil([&] { return seen.calls > 0; }));
    EXPECT_TRUE(seen.succeed);
    EXPECT_EQ(seen.body, "echo:");
}

TEST_F(HttpClientTest, CompletionWaitsForTheRunQueue) {
    Seen seen;
    send(HttpRequest::Type::GET, server_.url("/hello"), &seen);
    // The worker has finished and posted, but nothing runs until a drain.
    ASSERT_TRUE(netsupport::waitForPosted());
    // The completion is queued by now, so a call seen here would mean that the worker ran the
    // callback itself.
    EXPECT_EQ(seen.calls, 0);
    engine::engineRunQueue().drain();
    EXPECT_EQ(seen.calls, 1);
}

// A request counts as unanswered from its send until its completion waits on the run queue,
// a refused address not at all; the tests' wait for replies reads this count.
TEST_F(HttpClientTest, ARequestIsUnansweredUntilItsCompletionIsPosted) {
    HttpClient* client = HttpClient::getInstance();
    Seen refused;
    // The refusal still posts a completion, which may run in the drain further down, so `refused`
    // has to stay alive until the end of the test.
    send(HttpRequest::Type::GET, "ftp://example.invalid/file", &refused);
    EXPECT_EQ(client->requestsUnanswered(), 0);
    Seen slow;
    send(HttpRequest::Type::GET, server_.url("/slow"), &slow);
    // The gate is still closed, so no reply can have come and the count is exact.
    EXPECT_EQ(client->requestsUnanswered(), 1);
    release_.open();
    ASSERT_TRUE(netsupport::drainUntil([&] { return slow.calls == 1; }));
    EXPECT_EQ(client->requestsUnanswered(), 0);
}

TEST_F(HttpClientTest, ManyRequestsRunAtOnceAndEachCompletesOnce) {
    // Sized before the first send and never grown: each request holds the address of an element,
    // and a reallocation would leave it dangling.
    std::vector<Seen> seen(8);
    for (Seen& s : seen) send(HttpRequest::Type::POST, server_.url("/echo"), &s, "n");
    ASSERT_TRUE(drainUntil([&] {
        for (const Seen& s : seen) {
            if (s.calls == 0) return false;
        }
        return true;
    }));
    for (const Seen& s : seen) {
        EXPECT_EQ(s.calls, 1);
        EXPECT_EQ(s.body, "echo:n");
    }
    // The replies alone would not show a request that was sent twice; the server's own count does.
    EXPECT_EQ(posts_.load(), 8);
}

// A status error differs from a transfer that broke: the code and the body survive, and the error
// text mentions the status.
TEST_F(HttpClientTest, ErrorStatusIsNotSuccessButKeepsCodeAndBody) {
    Seen seen;
    send(HttpRequest::Type::GET, server_.url("/missing"), &seen);
    ASSERT_TRUE(drainUntil([&] { return seen.calls > 0; }));
    EXPECT_FALSE(seen.succeed);
    EXPECT_EQ(seen.code, 404);
    EXPECT_EQ(seen.body, "{\"error\":404}");
    EXPECT_NE(seen.error.find("404"), std::string::npos);
}

TEST_F(HttpClientTest, RefusedConnectionFailsWithAnErrorText) {
    Seen seen;
    // Taken while the server still runs; afterwards the address is built by hand from it.
    int port = server_.port();
    server_.stop();  // nothing listens there any more
    send(HttpRequest::Type::GET, "http://127.0.0.1:" + std::to_string(port) + "/hello", &seen);
    ASSERT_TRUE(drainUntil([&] { return seen.calls > 0; }));
    EXPECT_FALSE(seen.succeed);
    // No status line ever came, so there is no code to report.
    EXPECT_EQ(seen.code, 0);
    EXPECT_FALSE(seen.error.empty());
}

TEST_F(HttpClientTest, TimeLimitEndsASlowRequest) {
    Seen seen;
    // The gate stays closed for the whole test, so only the time limit can end this request.
    // TearDown releases the handler.
    send(HttpRequest::Type::GET, server_.url("/slow"), &seen, "", {}, 0.2f);
    ASSERT_TRUE(drainUntil([&] { return seen.calls > 0; }));
    EXPECT_FALSE(seen.succeed);
    EXPECT_EQ(seen.code, 0);
    EXPECT_FALSE(seen.error.empty());
}

TEST_F(HttpClientTest, AReplyOverTheBodyCapIsAFailure) {
    // The first path announces its length and the second does not, so both ways of noticing an
    // oversized reply are covered. Neither may hand over a part of the body.
    for (const char* path : {"/big", "/big-stream"}) {
        Seen seen;
        send(HttpRequest::Type::GET, server_.url(path), &seen);
        ASSERT_TRUE(drainUntil([&] { return seen.calls > 0; })) << path;
        EXPECT_FALSE(seen.succeed) << path;
        EXPECT_NE(seen.error.find("larger than"), std::string::npos) << path << ": " << seen.error;
        EXPECT_TRUE(seen.body.empty()) << path;
    }
}

TEST_F(HttpClientTest, EachRequestSetsItsOwnBodyCap) {
    Seen small;
    send(HttpRequest::Type::GET, server_.url("/hello"), &small, "", {}, 0.0f, 5);
    ASSERT_TRUE(drainUntil([&] { return small.calls > 0; }));
    EXPECT_FALSE(small.succeed);
    Seen exact;
    send(HttpRequest::Type::GET, server_.url("/hello"), &exact, "", {}, 0.0f, 11);
    ASSERT_TRUE(drainUntil([&] { return exact.calls > 0; }));
    EXPECT_TRUE(exact.succeed) << exact.error;
    EXPECT_EQ(exact.body, "hello world");
    // A request made after the two above still has the default, so a cap belongs to its request
    // alone.
    EXPECT_EQ(HttpRequest().getMaxResponseSize(), HttpRequest::kDefaultMaxResponseSize);
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreAccepted) {
    // Three other schemes, an address with no scheme, one with no host, and an empty one.
    const char* refused[] = {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/",
                             "127.0.0.1/hello",    "http://",           ""};
    for (const char* url : refused) {
        Seen seen;
        send(HttpRequest::Type::GET, url, &seen);
        EXPECT_EQ(seen.calls, 0) << url;  // even a refusal comes through the run queue
        ASSERT_TRUE(drainUntil([&] { return seen.calls > 0; })) << url;
        EXPECT_FALSE(seen.succeed) << url;
        // The text must mention http for each of these addresses, whatever is wrong with it.
        EXPECT_NE(seen.error.find("http"), std::string::npos) << url;
    }
}

TEST_F(HttpClientTest, RedirectsStayOnHttp) {
    Seen toFile, toHello;
    send(HttpRequest::Type::GET, server_.url("/to-file"), &toFile);
    send(HttpRequest::Type::GET, server_.url("/to-hello"), &toHello);
    ASSERT_TRUE(drainUntil([&] { return toFile.calls > 0 && toHello.calls > 0; }));
    EXPECT_FALSE(toFile.succeed);
    // "root:" in the body would mean that the redirect had been followed into the local file.
    EXPECT_EQ(toFile.body.find("root:"), std::string::npos);
    EXPECT_TRUE(toHello.succeed);
    EXPECT_EQ(toHello.body, "hello world");
}

TEST_F(HttpClientTest, DestroyedClientDeliversNothing) {
    Seen seen;
    // Two stages are covered: this request is still held by the server when the client goes, while
    // the other one's completion already waits in the queue. Neither callback may run.
    send(HttpRequest::Type::GET, server_.url("/slow"), &seen);
    Seen done;
    send(HttpRequest::Type::GET, server_.url("/hello"), &done);
    ASSERT_TRUE(netsupport::waitForPosted());  // /hello has finished
    HttpClient::destroyInstance();             // /slow is still running
    release_.open();
    // Runs whatever the queue still holds; a callback here would raise one of the counts below.
    engine::engineRunQueue().drain();
    EXPECT_EQ(seen.calls, 0);
    EXPECT_EQ(done.calls, 0);
}

// Unpaced frames run ahead of the wall clock, yet a reply lands in the frame after its request,
// however long the server takes once asked: the frame loop waits for the answers owed to it.
TEST_F(HttpClientTest, AnUnpacedRunHandlesAReplyInTheFrameAfterItsRequest) {
    struct App : public engine::Application {
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
    };
    struct Asker : public engine::Scene {
        // Filled in by the test, because the scene has no pointer to the fixture whose `send` it
        // needs.
        std::function<void(Seen*)> ask;
        Seen seen;
        // 0 stands for "not yet" in both numbers, so the test also checks that the frame of
        // sending was not 0.
        unsigned sentAt = 0;
        unsigned answeredAt = 0;
        void update(float) override {
            const auto frame = static_cast<unsigned>(engine::Director::getInstance()->getTotalFrames());
            // The first update sends. The answer is looked for only in the other branch, so it can
            // be noticed one frame later at the earliest.
            if (sentAt == 0) {
                sentAt = frame;
                ask(&seen);
            } else if (answeredAt == 0 && seen.calls > 0) {
                answeredAt = frame;
            }
        }
    };
    // The director is shared by the whole process, so it is restarted both before and after this
    // test.
    engine::Director::getInstance()->restart();
    auto* scene = new Asker();
    scene->init();
    scene->autorelease();
    scene->ask = [this](Seen* seen) { send(HttpRequest::Type::GET, server_.url("/slow"), seen); };
    scene->scheduleUpdate();
    // `autorelease` has given the creating reference to the pool. This one keeps the scene
    // readable after the run and is paired with the `release` at the end.
    scene->retain();
    engine::Director::getInstance()->runWithScene(scene);
    App app;
    app.setRealTimePacing(false);
    // The server is asked from the first frame on and answers once the frame is over.
    app.setBeforeUnpacedFrame([this](double) { release_.open(); });
    EXPECT_EQ(app.run(30), 0);
    EXPECT_EQ(scene->seen.body, "late");
    EXPECT_NE(scene->sentAt, 0u);
    // If the request goes out in frame 1, the reply has to be seen in frame 2, neither later nor
    // by chance.
    EXPECT_EQ(scene->answeredAt, scene->sentAt + 1);
    scene->release();
    engine::Director::getInstance()->restart();
}

// ---- Requests whose reply is cut ----

// A raw server that answers the first request of each connection and keeps the connection
// open; every later request on that connection is read, counted and cut without a reply. With
// `cutFirst` even the first request of a connection is cut.
class CuttingServer {
public:
    explicit CuttingServer(bool cutFirst) : cutFirst_(cutFirst) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port is 0 and the system picks a free one; `getsockname` then tells
        // which.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // Each call runs only if those before it succeeded. On a failure the port stays 0 and no
        // thread is started, which is why the destructor asks whether the acceptor can be joined.
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    // The acceptor is joined before `connections_` is read, since until then it may still add a
    // thread. Shutting the sockets down wakes threads blocked in `recv`. The descriptors are
    // closed only after those threads have ended, so none of them can work on a number the system
    // has given out again.
    ~CuttingServer() {
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        if (acceptor_.joinable()) acceptor_.join();
        {
            // Idle keep-alive connections end here, not when the client lets them go.
            std::lock_guard<std::mutex> lock(mutex_);
            for (int fd : open_) ::shutdown(fd, SHUT_RDWR);
        }
        for (std::thread& t : connections_) t.join();
        for (int fd : open_) ::close(fd);
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int received(const std::string& requestLine) {
        std::lock_guard<std::mutex> lock(mutex_);
        int n = 0;
        // The comparison adds 1 or 0. The whole line has to match, as in "POST /record HTTP/1.1".
        for (const std::string& line : lines_) n += line == requestLine;
        return n;
    }

private:
    void acceptLoop() {
        for (;;) {
            const int fd = ::accept(listener_, nullptr, nullptr);
            // Shutting the listener down makes `accept` fail, which ends the loop.
            if (fd < 0) return;
            if (stopping_) {
                ::close(fd);
                return;
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                open_.push_back(fd);
            }
            // Needs no lock: only this thread touches the vector until the destructor has joined
            // it.
            connections_.emplace_back([this, fd] { serve(fd); });
        }
    }
    // Reads one request (head and a Content-Length body); false when the peer closed.
    static bool readRequest(int fd, std::string* line) {
        std::string head;
        char c;
        // Reads byte by byte, so nothing beyond the blank line is taken from the body or the next
        // request. The size test comes first because `size() - 4` would wrap around on a shorter
        // head.
        while (head.size() < 4 || head.compare(head.size() - 4, 4, "\r\n\r\n") != 0) {
            if (::recv(fd, &c, 1, 0) != 1) return false;
            head += c;
        }
        *line = head.substr(0, head.find("\r\n"));
        std::size_t body = 0;
        const std::size_t at = head.find("Content-Length: ");
        // 16 is the length of "Content-Length: ". `stoul` stops at the line's end, so the 8 bytes
        // of "count=me" give 8. Without the header, as in a GET, the body counts as empty.
        if (at != std::string::npos) body = std::stoul(head.substr(at + 16));
        // The body is read and dropped, so the next request on the connection starts at its own
        // first byte.
        for (std::size_t i = 0; i < body; ++i) {
            if (::recv(fd, &c, 1, 0) != 1) return false;
        }
        return true;
    }
    // `n` counts the requests of this connection only, so a new connection gets an answer again.
    // The line is recorded before the decision to cut, which makes a cut request count as
    // received.
    void serve(int fd) {
        for (int n = 0;; ++n) {
            std::string line;
            if (!readRequest(fd, &line)) break;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                lines_.push_back(line);
            }
            if (n > 0 || cutFirst_) break;  // cut: closed before any byte of a reply
            // The length lets the client see where the reply ends while the connection stays open
            // for reuse.
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
            // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise
            // SIGPIPE and end the test process.
            if (::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(reply.size()))
                break;
        }
        ::shutdown(fd, SHUT_RDWR);
    }

    bool cutFirst_;
    int listener_ = -1;
    int port_ = 0;
    // Set by the destructor's thread and read by the acceptor.
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::vector<std::thread> connections_;  // acceptor thread, joined after it
    std::mutex mutex_;
    std::vector<std::string> lines_;
    std::vector<int> open_;  // closed with the server
};

TEST_F(HttpClientTest, APostWhoseReplyIsCutReachesTheServerOnce) {
    for (const bool cutFirst : {false, true}) {
        SCOPED_TRACE(cutFirst ? "every request cut" : "reused connection cut");
        CuttingServer cutting(cutFirst);
        // A GET leaves an open connection that the client could use again.
        Seen warm;
        send(HttpRequest::Type::GET, cutting.url("/warm"), &warm);
        // Only the delivery matters: when first requests are cut too, this GET is expected to
        // fail.
        ASSERT_TRUE(drainUntil([&] { return warm.calls > 0; }));
        Seen posted;
        send(HttpRequest::Type::POST, cutting.url("/record"), &posted, "count=me");
        ASSERT_TRUE(drainUntil([&] { return posted.calls > 0; }));
        // A client that sent the POST again after the cut would make this 2.
        EXPECT_EQ(cutting.received("POST /record HTTP/1.1"), 1);
        // Answered on a connection of its own, or a failure: never a silent second copy.
        if (!posted.succeed) {
            EXPECT_FALSE(posted.error.empty());
        }
        // Drops the connections the client keeps before `cutting` leaves its scope, so the next
        // pass starts with none.
        HttpClient::destroyInstance();
    }
}

TEST_F(HttpClientTest, AGetWhoseReusedConnectionWasCutIsFetchedAgain) {
    CuttingServer cutting(false);
    Seen first;
    send(HttpRequest::Type::GET, cutting.url("/a"), &first);
    ASSERT_TRUE(drainUntil([&] { return first.calls > 0; }));
    Seen second;
    // If the client reuses the first connection, the server reads this request and cuts it.
    // Success then takes a second attempt on a new connection, whose first request is answered
    // with "ok". Repeating is acceptable for a GET, unlike the POST above.
    send(HttpRequest::Type::GET, cutting.url("/b"), &second);
    ASSERT_TRUE(drainUntil([&] { return second.calls > 0; }));
    EXPECT_TRUE(second.succeed) << second.error;
    EXPECT_EQ(second.body, "ok");
}

}  // namespace
