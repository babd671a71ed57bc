#pragma once
// A reusable server request for screens that send their own queries: the screen names
// the module and action once, hands over its fields as ready "name=value" texts and gets
// the response through its DelegateDataRequest. It can also fetch a picture with a GET.
// A reply that arrives after the wrapper is gone reaches nobody. Engine thread only.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

class DelegateDataRequest {
public:
    virtual void onHttpManagerRequestCompleted(engine::HttpClient* client,
                                               engine::HttpResponse* response) = 0;
};

class HttpWrapper : public engine::Ref {
public:
    // Largest reply a screen's query or picture may bring.
    static constexpr std::size_t kMaxReply = 4 * 1024 * 1024;

    HttpWrapper() = default;
    ~HttpWrapper() override;

    virtual DelegateDataRequest* getDelegateDataRequest() const { return m_DelegateDataRequest; }
    virtual void setDelegateDataRequest(DelegateDataRequest* delegate) { m_DelegateDataRequest = delegate; }

    void setParameter(std::string con, std::string act);
    std::string getParameterCon() const { return m_con; }
    std::string getParameterAct() const { return m_act; }

    // The four signed fields, then "&" and each item in order. Items are "name=value" texts;
    // both halves are form-encoded here, so no value can add or override a field.
    void sendPostRequest(std::string tag, std::vector<std::string>& items, std::string url);
    // Every response reaches the delegate; checking it is the delegate's.
    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);

    void downloadImage(const char* url);
    // Only successful, non-404 responses reach the delegate.
    void onDownloadCompleted(engine::HttpClient* client, engine::HttpResponse* response);

    // Writes the response body to the writable folder under the name; a name that would
    // leave the folder writes nothing.
    void writeFileFromRequest(engine::HttpResponse* response, std::string name);

private:
    std::string m_con;
    std::string m_act;
    DelegateDataRequest* m_DelegateDataRequest = nullptr;
    // What the completions find the wrapper through; null once it is gone.
    std::shared_ptr<HttpWrapper*> m_self = std::make_shared<HttpWrapper*>(this);
};
