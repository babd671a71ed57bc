/*
 * Sends a screen's form POST or a picture GET through the engine's HTTP client and hands the
 * response to the registered delegate. The module and action must be set before a POST, since they
 * go into the prefix that opens its body. On the way back a POST response is passed on whatever
 * its result, while a picture response is filtered first. Without a delegate the response is
 * dropped.
 */
#include "net/HttpWrapper.h"

#include <cstdio>

#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"
#include "net/NetRequest.h"

namespace {

constexpr long kNotFound = 404;

// A plain file name: no folder part, no parent step, no control character.
bool plainName(const std::string& name) {
    // "." and ".." are refused only as whole names; "a..b" passes because without a separator it
    // cannot step out of a folder. The loop reads unsigned characters so that UTF-8 bytes from
    // 0x80 up do not turn negative and count as control characters.
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || c < 0x20) return false;
    }
    return true;
}

}  // namespace

// Each pending callback holds its own share of this cell, so the cell outlives the wrapper. The
// null written here is what a late completion tests before it calls into the wrapper.
HttpWrapper::~HttpWrapper() { *m_self = nullptr; }

void HttpWrapper::setParameter(std::string con, std::string act) {
    m_con = std::move(con);
    m_act = std::move(act);
}

void HttpWrapper::sendPostRequest(std::string tag, std::vector<std::string>& items, std::string url) {
    engine::log("HttpWrapper:: sendPostRequest-----------------------------");
    std::string body = NetRequest::requestPrefix(m_con, m_act);
    for (const std::string& item : items) {
        // Only the first '=' splits the item: "a=b=c" gives the name "a" and the value "b=c". An
        // item without '=' is sent as a bare name, with no '=' added.
        const std::size_t equals = item.find('=');
        const std::string name = item.substr(0, equals);
        const std::string value = equals == std::string::npos ? std::string() : item.substr(equals + 1);
        body += "&" + NetRequest::formEncode(name);
        if (equals != std::string::npos) body += "=" + NetRequest::formEncode(value);
    }
    auto* request = new engine::HttpRequest();
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setUrl(url);
    request->setRequestData(body.data(), body.size());
    request->setTag(tag);
    request->setMaxResponseSize(kMaxReply);
    request->setResponseCallback([self = m_self](engine::HttpClient* client, engine::HttpResponse* response) {
        if (*self) (*self)->onHttpRequestCompleted(client, response);
    });
    engine::HttpClient::getInstance()->send(request);
    request->release();
}

void HttpWrapper::onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response) {
    if (!response) return;
    engine::log("HttpWrapper:: onHttpRequestCompleted-----------------------------");
    if (m_DelegateDataRequest) m_DelegateDataRequest->onHttpManagerRequestCompleted(client, response);
}

void HttpWrapper::downloadImage(const char* url) {
    auto* request = new engine::HttpRequest();
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setUrl(url ? url : "");
    request->setMaxResponseSize(kMaxReply);
    request->setResponseCallback([self = m_self](engine::HttpClient* client, engine::HttpResponse* response) {
        if (*self) (*self)->onDownloadCompleted(client, response);
    });
    engine::HttpClient::getInstance()->send(request);
    request->release();
}

void HttpWrapper::onDownloadCompleted(engine::HttpClient* client, engine::HttpResponse* response) {
    if (!response) return;
    if (!response->isSucceed()) {
        engine::log("error buffer: %s", response->getErrorBuffer().c_str());
        return;
    }
    // 404 is the only response code filtered here. A response that counts as succeeded with
    // another code still reaches the delegate, which has to look at the code itself.
    if (response->getResponseCode() == kNotFound) {
        engine::log("connect failed getResponseCode：%ld", response->getResponseCode());
        return;
    }
    if (m_DelegateDataRequest) m_DelegateDataRequest->onHttpManagerRequestCompleted(client, response);
}

void HttpWrapper::writeFileFromRequest(engine::HttpResponse* response, std::string name) {
    std::printf("Http Test,dump data:\n");
    if (!response || !plainName(name)) {
        engine::log("writeFileFromRequest: refused file name");
        return;
    }
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + name;
    // Opening with "wb" empties an existing file of that name, so a response without a body leaves
    // a file of zero length.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    engine::log("File address- %s", path.c_str());
    if (!file) return;
    const std::vector<char>& bytes = response->responseData();
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}
