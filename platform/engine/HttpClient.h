#pragma once
// The engine's asynchronous HTTP client. send() returns at once; the
// transfer runs on a libcurl worker thread and the request's completion is
// called later on the engine thread (through the engine's run queue), also
// for a request that fails at once. Only http and https addresses are
// accepted. A GET may be sent again on a fresh connection when a reused one was found
// dead; a POST never is: it always opens a connection of its own.
#include <atomic>
#include <memory>

#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"

namespace engine {

class CurlWorker;

class HttpClient {
public:
    static HttpClient* getInstance();
    // Ends the requests still running; their completions are never called.
    static void destroyInstance();

    // Engine thread. Retains the request until its completion has run.
    void send(HttpRequest* request);

    // Defaults for every request, in seconds: connecting, and the whole
    // request when the request sets no time limit of its own.
    void setTimeoutForConnect(int seconds) { connectTimeout_ = seconds; }
    int getTimeoutForConnect() const { return connectTimeout_; }
    void setTimeoutForRead(int seconds) { readTimeout_ = seconds; }
    int getTimeoutForRead() const { return readTimeout_; }

    // Requests sent whose completion is not yet waiting on the run queue (any thread).
    int requestsUnanswered() const { return unanswered_->load(); }

    ~HttpClient();

private:
    HttpClient();

    std::unique_ptr<CurlWorker> worker_;
    std::shared_ptr<HttpClient*> self_;  // engine thread; null once destroyed
    std::shared_ptr<std::atomic<int>> unanswered_ = std::make_shared<std::atomic<int>>(0);
    int connectTimeout_ = 30;
    int readTimeout_ = 60;
};

}  // namespace engine
