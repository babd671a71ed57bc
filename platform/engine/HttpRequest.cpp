#include "engine/HttpRequest.h"

namespace engine {

void HttpRequest::setHeaders(const std::vector<std::string>& headers) {
    headers_.clear();
    // A line break inside a header would start another header.
    for (const std::string& header : headers) {
        if (header.find_first_of("\r\n") == std::string::npos) headers_.push_back(header);
    }
}

void HttpRequest::setRequestData(const char* data, std::size_t size) {
    if (data && size > 0)
        data_.assign(data, data + size);
    else
        data_.clear();
}

}  // namespace engine
