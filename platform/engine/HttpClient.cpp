#include "engine/HttpClient.h"

#include <curl/curl.h>

#include <cstdio>
#include <string>

#include "engine/CurlWorker.h"
#include "engine/RunQueue.h"

namespace engine {

namespace {

std::unique_ptr<HttpClient>& holder() {
    static std::unique_ptr<HttpClient> instance;
    return instance;
}

// Hands one reference of the response to whoever holds the last copy.
std::shared_ptr<HttpResponse> adopt(HttpResponse* response) {
    return std::shared_ptr<HttpResponse>(response, [](HttpResponse* r) { r->release(); });
}

size_t appendBytes(char* data, size_t size, size_t count, void* target) {
    auto* bytes = static_cast<std::vector<char>*>(target);
    bytes->insert(bytes->end(), data, data + size * count);
    return size * count;
}

// The body, up to the request's cap; answering less than offered ends the transfer.
struct CappedBody {
    std::vector<char>* bytes = nullptr;
    std::size_t cap = 0;
    bool overflowed = false;
};

size_t appendCapped(char* data, size_t size, size_t count, void* target) {
    auto* body = static_cast<CappedBody*>(target);
    const size_t n = size * count;
    if (body->bytes->size() + n > body->cap) {
        body->overflowed = true;
        return 0;
    }
    body->bytes->insert(body->bytes->end(), data, data + n);
    return n;
}

class HttpTransfer : public CurlWorker::Transfer {
public:
    HttpTransfer(HttpResponse* response, std::shared_ptr<HttpClient*> client,
                 std::shared_ptr<std::atomic<int>> unanswered, int connectTimeout, int readTimeout)
        : response_(response), client_(std::move(client)), unanswered_(std::move(unanswered)) {
        ++*unanswered_;
        const HttpRequest* request = response->getHttpRequest();
        url_ = request->getUrl();
        if (request->getRequestType() == HttpRequest::Type::POST) body_ = request->getRequestData();
        easy_ = curl_easy_init();
        if (!easy_) return;
        CurlWorker::configure(easy_, url_, errorText_, connectTimeout);
        long limitMs = request->getTimeout() > 0.0f ? static_cast<long>(request->getTimeout() * 1000.0f)
                                                    : static_cast<long>(readTimeout) * 1000L;
        curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, limitMs);
        body_cap_.bytes = &response->responseData();
        body_cap_.cap = request->getMaxResponseSize();
        // A reply that announces its size beyond the cap is refused before its body comes.
        curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(body_cap_.cap));
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, appendCapped);
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &body_cap_);
        curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, appendBytes);
        curl_easy_setopt(easy_, CURLOPT_HEADERDATA, &response->responseHeader());
        for (const std::string& header : request->getHeaders())
            headers_ = curl_slist_append(headers_, header.c_str());
        if (request->getRequestType() == HttpRequest::Type::POST) {
            headers_ = curl_slist_append(headers_, "Expect:");
            // libcurl sends a request again when a reused connection turns out dead before any
            // reply, and a POST may have reached the server by then: every POST goes out on a
            // connection of its own that nothing else uses, so it is never resent.
            curl_easy_setopt(easy_, CURLOPT_FRESH_CONNECT, 1L);
            curl_easy_setopt(easy_, CURLOPT_FORBID_REUSE, 1L);
            curl_easy_setopt(easy_, CURLOPT_POST, 1L);
            curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
            // Never null: a null body would make libcurl read the body from stdin.
            curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, body_.empty() ? "" : body_.data());
        } else {
            curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
        }
        if (headers_) curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
    }

    ~HttpTransfer() override {
        if (response_) --*unanswered_;
        if (easy_) curl_easy_cleanup(easy_);
        if (headers_) curl_slist_free_all(headers_);
        if (response_) response_->release();  // abandoned: on the thread that ends the worker
    }

    CURL* easy() override { return easy_; }

    void finished(int curlCode) override {
        long status = 0;
        if (easy_) curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
        response_->setResponseCode(status);
        if (body_cap_.overflowed || curlCode == CURLE_FILESIZE_EXCEEDED) {
            response_->responseData().clear();
            response_->setErrorBuffer("reply larger than " + std::to_string(body_cap_.cap) + " bytes");
        } else if (curlCode != CURLE_OK) {
            response_->setErrorBuffer(errorText_[0] ? errorText_
                                                    : curl_easy_strerror(static_cast<CURLcode>(curlCode)));
        } else if (status < 200 || status > 299) {
            char text[64];
            std::snprintf(text, sizeof text, "HTTP status %ld", status);
            response_->setErrorBuffer(text);
        } else {
            response_->setSucceed(true);
        }
        HttpResponse* response = response_;
        response_ = nullptr;
        post(client_, response);
        --*unanswered_;
    }

    // Runs the completion on the engine thread while the client still exists.
    static void post(std::shared_ptr<HttpClient*> client, HttpResponse* response) {
        // Nothing of the response may stay with the worker: its last
        // reference must go on the engine thread.
        engineRunQueue().post([client = std::move(client), held = adopt(response)] {
            if (!*client) return;
            HttpRequest::Callback callback = held->getHttpRequest()->getResponseCallback();
            if (callback) callback(*client, held.get());
        });
    }

private:
    HttpResponse* response_;  // one reference, handed on when finished
    std::shared_ptr<HttpClient*> client_;
    std::shared_ptr<std::atomic<int>> unanswered_;
    std::string url_;
    std::vector<char> body_;
    CURL* easy_ = nullptr;
    curl_slist* headers_ = nullptr;
    CappedBody body_cap_;
    char errorText_[CURL_ERROR_SIZE] = {};
};

}  // namespace

HttpClient* HttpClient::getInstance() {
    std::unique_ptr<HttpClient>& instance = holder();
    if (!instance) instance.reset(new HttpClient());
    return instance.get();
}

void HttpClient::destroyInstance() { holder().reset(); }

HttpClient::HttpClient() : worker_(new CurlWorker()), self_(std::make_shared<HttpClient*>(this)) {}

HttpClient::~HttpClient() {
    *self_ = nullptr;
    worker_.reset();
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    auto* response = new HttpResponse(request);  // retains the request
    if (!CurlWorker::acceptsUrl(request->getUrl())) {
        response->setErrorBuffer("only http and https addresses are accepted: " + request->getUrl());
        HttpTransfer::post(self_, response);
        return;
    }
    worker_->add(std::unique_ptr<CurlWorker::Transfer>(
        new HttpTransfer(response, self_, unanswered_, connectTimeout_, readTimeout_)));
}

}  // namespace engine
