#pragma once
// One HTTP request for the engine's HTTP client: kind, address, headers,
// body bytes, a tag and user data that come back with the response, an
// optional time limit, and the completion called on the engine thread.
// Reference counted: the client keeps the request alive until the
// completion has run, so the builder may release its reference after send.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    enum class Type { GET, POST };
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;

    HttpRequest() = default;  // starts with one reference, the creator's

    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }

    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }

    // Each header as "Name: value"; one holding a line break is dropped.
    void setHeaders(const std::vector<std::string>& headers);
    const std::vector<std::string>& getHeaders() const { return headers_; }

    // The body of a POST; a GET sends none.
    void setRequestData(const char* data, std::size_t size);
    const std::vector<char>& getRequestData() const { return data_; }
    std::size_t getRequestDataSize() const { return data_.size(); }

    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }

    void setUserData(void* userData) { userData_ = userData; }
    void* getUserData() const { return userData_; }

    // Whole-request time limit in seconds; 0 uses the client's.
    void setTimeout(float seconds) { timeout_ = seconds; }
    float getTimeout() const { return timeout_; }
    // The largest reply body taken, in bytes; a longer one ends the request as a failure, so
    // no reply is held in memory beyond what its kind needs.
    static constexpr std::size_t kDefaultMaxResponseSize = 4u * 1024 * 1024;
    void setMaxResponseSize(std::size_t bytes) { maxResponseSize_ = bytes; }
    std::size_t getMaxResponseSize() const { return maxResponseSize_; }

    void setResponseCallback(Callback callback) { callback_ = std::move(callback); }
    const Callback& getResponseCallback() const { return callback_; }

private:
    Type type_ = Type::GET;
    std::string url_;
    std::vector<std::string> headers_;
    std::vector<char> data_;
    std::string tag_;
    void* userData_ = nullptr;
    float timeout_ = 0.0f;
    std::size_t maxResponseSize_ = kDefaultMaxResponseSize;
    Callback callback_;
};

}  // namespace engine
