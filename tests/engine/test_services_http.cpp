// The asynchronous HTTP client against a loopback server: what goes out,
// what comes back, and that every completion arrives on the engine thread
// only when the run queue is drained.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "services_net_support.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using netsupport::drainUntil;

struct Seen {
    int calls = 0;
    bool succeed = false;
    long code = -1;
    std::string body;
    std::string error;
    std::string tag;
    void* userData = nullptr;
    std::thread::id thread;
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        httplib::Server& s = server_.server();
        s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello world", "text/plain");
        });
        s.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(seenMutex_);  // server threads run at once
            ++posts_;
            lastBody_ = req.body;
            lastHeader_ = req.get_header_value("X-Kit-Test");
            lastContentType_ = req.get_header_value("Content-Type");
            sawInjected_ = req.has_header("X-Evil") || req.has_header("X-Injected");
            res.set_content("echo:" + req.body, "application/octet-stream");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("{\"error\":404}", "application/json");
        });
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            release_.wait();
            res.set_content("late", "text/plain");
        });
        s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_header("Location", "file:///etc/passwd");
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(HttpRequest::kDefaultMaxResponseSize + 1, 'x'), "text/plain");
        });
        // No length announced: the cap has to count the bytes as they come.
        s.Get("/big-stream", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= 2 * HttpRequest::kDefaultMaxResponseSize) {
                    sink.done();
                    return true;
                }
                const std::string piece(64 * 1024, 'y');
                return sink.write(piece.data(), piece.size());
            });
        });
        s.Get("/to-hello", [](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_header("Location", "/hello");
        });
        ASSERT_TRUE(server_.start());
        engineThread_ = std::this_thread::get_id();
    }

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
        if (maxSize > 0) request->setMaxResponseSize(maxSize);
        request->setRequestType(type);
        request->setUrl(url);
        request->setTag("tag-" + url);
        request->setUserData(seen);
        request->setHeaders(headers);
        request->setTimeout(timeout);
        if (!body.empty()) request->setRequestData(body.data(), body.size());
        request->setResponseCallback([](HttpClient* client, HttpResponse* response) {
            auto* s = static_cast<Seen*>(response->getHttpRequest()->getUserData());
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
    std::mutex seenMutex_;
    std::atomic<int> posts_{0};
    std::string lastBody_, lastHeader_, lastContentType_;
    bool sawInjected_ = false;
    std::thread::id engineThread_;
};

TEST_F(HttpClientTest, GetDeliversStatusBodyTagAndUserData) {
    Seen seen;
    send(HttpRequest::Type::GET, server_.url("/hello"), &seen);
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
    std::string body = std::string("con=Statistics&act=statisticsData&x=", 36) + std::string("\0\x01\xff", 3);
    send(
        HttpRequest::Type::POST, server_.url("/echo"), &seen, body,
        {"X-Kit-Test: yes", "Content-Type: application/x-www-form-urlencoded", "X-Injected: a\r\nX-Evil: b"});
    ASSERT_TRUE(drainUntil([&] { return seen.calls > 0; }));
    EXPECT_TRUE(seen.succeed);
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
    send(HttpRequest::Type::GET, server_.url("/hello"), &tooLong, "", {}, 0.0f, 10);
    ASSERT_TRUE(drainUntil([&] { return fits.calls > 0 && tooLong.calls > 0; }));
    EXPECT_TRUE(fits.succeed);
    EXPECT_EQ(fits.body, "hello world");
    EXPECT_FALSE(tooLong.succeed);
    EXPECT_EQ(tooLong.body, "");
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
    EXPECT_EQ(seen.calls, 0);
    engine::engineRunQueue().drain();
    EXPECT_EQ(seen.calls, 1);
}

TEST_F(HttpClientTest, ManyRequestsRunAtOnceAndEachCompletesOnce) {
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
    EXPECT_EQ(posts_.load(), 8);
}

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
    int port = server_.port();
    server_.stop();  // nothing listens there any more
    send(HttpRequest::Type::GET, "http://127.0.0.1:" + std::to_string(port) + "/hello", &seen);
    ASSERT_TRUE(drainUntil([&] { return seen.calls > 0; }));
    EXPECT_FALSE(seen.succeed);
    EXPECT_EQ(seen.code, 0);
    EXPECT_FALSE(seen.error.empty());
}

TEST_F(HttpClientTest, TimeLimitEndsASlowRequest) {
    Seen seen;
    send(HttpRequest::Type::GET, server_.url("/slow"), &seen, "", {}, 0.2f);
    ASSERT_TRUE(drainUntil([&] { return seen.calls > 0; }));
    EXPECT_FALSE(seen.succeed);
    EXPECT_EQ(seen.code, 0);
    EXPECT_FALSE(seen.error.empty());
}

TEST_F(HttpClientTest, AReplyOverTheBodyCapIsAFailure) {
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
    EXPECT_EQ(HttpRequest().getMaxResponseSize(), HttpRequest::kDefaultMaxResponseSize);
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreAccepted) {
    const char* refused[] = {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/",
                             "127.0.0.1/hello",    "http://",           ""};
    for (const char* url : refused) {
        Seen seen;
        send(HttpRequest::Type::GET, url, &seen);
        EXPECT_EQ(seen.calls, 0) << url;  // even a refusal comes through the run queue
        ASSERT_TRUE(drainUntil([&] { return seen.calls > 0; })) << url;
        EXPECT_FALSE(seen.succeed) << url;
        EXPECT_NE(seen.error.find("http"), std::string::npos) << url;
    }
}

TEST_F(HttpClientTest, RedirectsStayOnHttp) {
    Seen toFile, toHello;
    send(HttpRequest::Type::GET, server_.url("/to-file"), &toFile);
    send(HttpRequest::Type::GET, server_.url("/to-hello"), &toHello);
    ASSERT_TRUE(drainUntil([&] { return toFile.calls > 0 && toHello.calls > 0; }));
    EXPECT_FALSE(toFile.succeed);
    EXPECT_EQ(toFile.body.find("root:"), std::string::npos);
    EXPECT_TRUE(toHello.succeed);
    EXPECT_EQ(toHello.body, "hello world");
}

TEST_F(HttpClientTest, DestroyedClientDeliversNothing) {
    Seen seen;
    send(HttpRequest::Type::GET, server_.url("/slow"), &seen);
    Seen done;
    send(HttpRequest::Type::GET, server_.url("/hello"), &done);
    ASSERT_TRUE(netsupport::waitForPosted());  // /hello has finished
    HttpClient::destroyInstance();             // /slow is still running
    release_.open();
    engine::engineRunQueue().drain();
    EXPECT_EQ(seen.calls, 0);
    EXPECT_EQ(done.calls, 0);
}

}  // namespace
