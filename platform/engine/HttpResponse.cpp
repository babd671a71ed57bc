/*
 * Ties a response to its request and copies the body bytes out as a string, NUL bytes included.
 */
#include "engine/HttpResponse.h"

namespace engine {

HttpResponse::HttpResponse(HttpRequest* request) : request_(request) {}

std::string HttpResponse::getResponseDataString() const { return std::string(data_.begin(), data_.end()); }

}  // namespace engine
