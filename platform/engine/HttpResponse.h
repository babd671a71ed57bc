#pragma once
// What came back for an HttpRequest: success (the transfer completed with a
// 2xx status), the status code, the body bytes, the raw header lines and an
// error text. Handed to the request's completion on the engine thread.
#include <string>
#include <vector>

#include "engine/HttpRequest.h"
#include "engine/Ref.h"

namespace engine {

class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request);

    HttpRequest* getHttpRequest() const { return request_.get(); }

    bool isSucceed() const { return succeed_; }
    // The HTTP status; 0 when no reply came (refused, timed out, bad address).
    long getResponseCode() const { return responseCode_; }
    const std::vector<char>& getResponseData() const { return data_; }
    std::string getResponseDataString() const;
    const std::vector<char>& getResponseHeader() const { return header_; }
    // Empty on success.
    const std::string& getErrorBuffer() const { return error_; }

    // Filled by the client.
    void setSucceed(bool succeed) { succeed_ = succeed; }
    void setResponseCode(long code) { responseCode_ = code; }
    std::vector<char>& responseData() { return data_; }
    std::vector<char>& responseHeader() { return header_; }
    void setErrorBuffer(const std::string& error) { error_ = error; }

private:
    RefPtr<HttpRequest> request_;
    bool succeed_ = false;
    long responseCode_ = 0;
    std::vector<char> data_;
    std::vector<char> header_;
    std::string error_;
};

}  // namespace engine
