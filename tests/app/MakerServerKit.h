#pragma once
// The maker's server on loopback for the server-client tests: it keeps every body it
// was sent and answers each module and action with the status and body the test set
// ({"error":0} with 200 otherwise). Replies can be held back until released, so a test
// can look at the state before any arrives.
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/services_net_support.h"

namespace shelltest {

class MakerServer {
public:
    MakerServer() {
        // One request per connection, so stopping never waits on an idle keep-alive.
        server_.server().set_keep_alive_max_count(1);
        server_.server().Post("/", [this](const httplib::Request& request, httplib::Response& response) {
            std::pair<int, std::string> answer{200, "{\"error\":0}"};
            {
                std::unique_lock<std::mutex> lock(mutex_);
                bodies_.push_back(request.body);
                for (const auto& [prefix, reply] : answers_) {
                    if (request.body.rfind(prefix, 0) == 0) answer = reply;
                }
                // Bounded, so a test that forgets to release never hangs the server.
                released_.wait_for(lock, std::chrono::seconds(5), [this] { return !holding_; });
            }
            response.status = answer.first;
            response.set_content(answer.second, "application/json");
        });
        server_.server().Get(R"(/pictures/(\w+)\.png)", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string("\x89PNG\r\n", 6), "image/png");
        });
        started_ = server_.start();
    }
    // The server's threads use the members below; they stop before those go.
    ~MakerServer() { server_.stop(); }

    bool started() const { return started_; }
    std::string base() const { return server_.url(""); }
    void answer(const std::string& con, const std::string& act, int status, const std::string& body) {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_["con=" + con + "&act=" + act + "&"] = {status, body};
    }
    void hold() {
        std::lock_guard<std::mutex> lock(mutex_);
        holding_ = true;
    }
    void release() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            holding_ = false;
        }
        released_.notify_all();
    }
    std::vector<std::string> bodies() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return bodies_;
    }
    // Bodies whose module and action are these.
    std::vector<std::string> bodiesOf(const std::string& con, const std::string& act) const {
        std::vector<std::string> found;
        for (const std::string& body : bodies()) {
            if (body.rfind("con=" + con + "&act=" + act + "&", 0) == 0) found.push_back(body);
        }
        return found;
    }

private:
    netsupport::LoopbackServer server_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool holding_ = false;
    std::vector<std::string> bodies_;
    std::map<std::string, std::pair<int, std::string>> answers_;
    bool started_ = false;
};

}  // namespace shelltest
