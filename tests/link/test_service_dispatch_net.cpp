// What the controller's versions, serial number and run/stop confirmations set off
// beyond the link: the firmware list request, the serial-number binding, and the card
// editor's toggle reset.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ServiceTestKit.h"
#include "engine/Log.h"
#include "cards/ElementOperation.h"
#include "config/ConfigDataManager.h"
#include "engine/EventCustom.h"
#include "net/LoginService.h"
#include "net/NetRequest.h"

using namespace linktest;

namespace {

// A plain HTTP server on 127.0.0.1: one request per connection, every POST body
// kept, each answered with the reply set for its module and action ({"error":0}
// otherwise).
class LoopbackPostServer {
public:
    LoopbackPostServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (listener_ < 0) return;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 8) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackPostServer() {
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
        if (listener_ >= 0) ::close(listener_);
    }
    LoopbackPostServer(const LoopbackPostServer&) = delete;
    LoopbackPostServer& operator=(const LoopbackPostServer&) = delete;

    bool started() const { return port_ > 0; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void answer(const std::string& con, const std::string& act, const std::string& body) {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_.push_back({"con=" + con + "&act=" + act + "&", body});
    }
    std::vector<std::string> bodies() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return bodies_;
    }
    void clearBodies() {
        std::lock_guard<std::mutex> lock(mutex_);
        bodies_.clear();
    }
    std::vector<std::string> bodiesOf(const std::string& con, const std::string& act) const {
        std::vector<std::string> found;
        for (const std::string& body : bodies()) {
            if (body.rfind("con=" + con + "&act=" + act + "&", 0) == 0) found.push_back(body);
        }
        return found;
    }

private:
    void serve() {
        while (!stopping_) {
            pollfd waiting{listener_, POLLIN, 0};
            if (::poll(&waiting, 1, 20) <= 0) continue;
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0) continue;
            handle(connection);
            ::close(connection);
        }
    }

    // Reads until the announced body is complete (bounded by time), then answers.
    void handle(int connection) {
        std::string data;
        std::size_t bodyStart = std::string::npos;
        std::size_t bodyLength = 0;
        for (int idle = 0; idle < 250 && !stopping_;) {
            if (bodyStart != std::string::npos && data.size() >= bodyStart + bodyLength) break;
            pollfd readable{connection, POLLIN, 0};
            if (::poll(&readable, 1, 20) <= 0) {
                ++idle;
                continue;
            }
            char chunk[4096];
            const ssize_t got = ::recv(connection, chunk, sizeof chunk, 0);
            if (got <= 0) return;
            data.append(chunk, static_cast<std::size_t>(got));
            if (bodyStart == std::string::npos) {
                const std::size_t end = data.find("\r\n\r\n");
                if (end == std::string::npos) continue;
                bodyStart = end + 4;
                bodyLength = contentLength(data.substr(0, end));
            }
        }
        if (bodyStart == std::string::npos || data.size() < bodyStart + bodyLength) return;
        const std::string body = data.substr(bodyStart, bodyLength);
        std::string reply = "{\"error\":0}";
        {
            std::lock_guard<std::mutex> lock(mutex_);
            bodies_.push_back(body);
            for (const auto& [prefix, answer] : answers_) {
                if (body.rfind(prefix, 0) == 0) reply = answer;
            }
        }
        const std::string response = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                     std::to_string(reply.size()) + "\r\nConnection: close\r\n\r\n" + reply;
        ::send(connection, response.data(), response.size(), MSG_NOSIGNAL);
    }

    static std::size_t contentLength(const std::string& head) {
        std::string lower = head;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::size_t at = lower.find("\r\ncontent-length:");
        if (at == std::string::npos) return 0;
        return static_cast<std::size_t>(std::strtoul(lower.c_str() + at + 17, nullptr, 10));
    }

    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> bodies_;
    std::vector<std::pair<std::string, std::string>> answers_;
};

std::string ownFields(const std::string& body) {
    const std::size_t auth = body.find("&auth_code=");
    if (auth == std::string::npos) return "(unsigned) " + body;
    const std::size_t next = body.find('&', auth + 1);
    return next == std::string::npos ? std::string() : body.substr(next);
}

class DispatchNet : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        typeStr.clear();  // the product type an earlier test chose
        ASSERT_TRUE(server_.started());
        ConfigDataManager::setServerBaseAddresses(server_.base(), server_.base(), server_.base());
        // The server client's once-per-run requests (catalogues, manual lists) are not the link's.
        NetRequest::destroyInstance();
        NetRequest::getInstance();
        EXPECT_TRUE(waitFor([&] { return server_.bodies().size() >= 4; }));
        step(10);
        server_.clearBodies();
        shakeHands();
    }
    void TearDown() override {
        typeStr.clear();
        NetRequest::destroyInstance();
        ConfigDataManager::destroyInstance();
        LinkTest::TearDown();
    }

    // Waits for `count` posts of the module and action, then lets any further post
    // arrive before the bodies are read.
    std::vector<std::string> postsOf(const std::string& con, const std::string& act, std::size_t count = 1) {
        EXPECT_TRUE(waitFor([&] { return server_.bodiesOf(con, act).size() >= count; }));
        step(30);
        return server_.bodiesOf(con, act);
    }

    LoopbackPostServer server_;
};

Frame versions() {
    return make(1, 6, 0, {{6, 0x13}, {7, 0x05}, {10, 0x01}, {11, 0x02}, {14, 0x04}, {15, 0x07}});
}
Frame serialNumber() {
    return make(1, 7, 0, {{4, 12}, {5, 34}, {6, 56}, {7, 78}, {8, 90}, {9, 12}, {10, 3}});
}

}  // namespace

TEST_F(DispatchNet, VersionsArePostedOnceAndTheReplyFillsTheFirmwareList) {
    typeStr = "Firmupgrade";
    server_.answer("Firmupgrade", "check_update",
                   "{\"error\":0,\"info\":{\"firmNum\":1,\"firm\":[{\"id\":\"7\",\"filename\":\"main.bin\","
                   "\"down_address\":\"./upload/main.bin\"}]}}");
    deliver(versions());
    const auto posts = postsOf("Firmupgrade", "check_update");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(server_.bodies().size(), 1u);
    EXPECT_EQ(ownFields(posts[0]),
              "&version_bal=3.4.1&version_code=1.1.0&version_cc=2.3.1&type=1&is_publish=" +
                  std::to_string(VersionDivision) + "&myself=" + std::to_string(userType));
    ASSERT_TRUE(waitFor([] { return ConfigDataManager::getInstance()->getFirmVector().size() == 1; }));
    EXPECT_EQ(ConfigDataManager::getInstance()->getFirmVector()[0].id, "7");
}

TEST_F(DispatchNet, AVersionsRepeatWhileTheListIsAskedForAsksNothing) {
    engine::Log::clearRecent();
    for (int i = 0; i < 5; ++i) deliver(versions());
    EXPECT_EQ(postsOf("", "check_update").size(), 1u);
    EXPECT_TRUE(engine::Log::recentContains("not asked again"));
}

TEST_F(DispatchNet, ATakenReplyLetsTheNextVersionsReportAskAgain) {
    typeStr = "Firmupgrade";
    const std::string list =
        "{\"error\":0,\"info\":{\"firmNum\":1,\"firm\":[{\"id\":\"7\",\"filename\":\"main.bin\","
        "\"down_address\":\"./upload/main.bin\"}]}}";
    server_.answer("Firmupgrade", "check_update", list);
    server_.answer("Firmupgrade", "check_update", list);
    deliver(versions());
    ASSERT_TRUE(waitFor([] { return ConfigDataManager::getInstance()->getFirmVector().size() == 1; }));
    EXPECT_FALSE(link()->isFirmwareListRequestOut());
    deliver(versions());
    EXPECT_EQ(postsOf("Firmupgrade", "check_update", 2).size(), 2u);
}

TEST_F(DispatchNet, ARequestWithoutAUsableReplyStopsCountingAsOutAfterTheLongestWait) {
    // An error page: the reply is never taken as a list.
    server_.answer("", "check_update", "<html>busy</html>");
    server_.answer("", "check_update", "<html>busy</html>");
    deliver(versions());
    ASSERT_EQ(postsOf("", "check_update").size(), 1u);
    EXPECT_TRUE(link()->isFirmwareListRequestOut());
    advance(static_cast<float>(BlueService::kFirmwareListWindowSeconds) + 1.0f);
    EXPECT_FALSE(link()->isFirmwareListRequestOut());
    deliver(versions());
    EXPECT_EQ(postsOf("", "check_update", 2).size(), 2u);
}

TEST_F(DispatchNet, ANewConnectionAsksAgain) {
    deliver(versions());
    ASSERT_EQ(postsOf("", "check_update").size(), 1u);
    link()->deviceDisconnected();
    shakeHands();
    deliver(versions());
    EXPECT_EQ(postsOf("", "check_update", 2).size(), 2u);
}

TEST_F(DispatchNet, TheFirstSerialNumberIsBoundOnceWithTheSavedController) {
    LoginService::getInstance()->setUser_login_uuid("user-1");
    link()->setReSaveID("AA:BB");
    deliver(serialNumber());
    deliver(serialNumber());
    const auto posts = postsOf("BindingInfo", "bindSN");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(server_.bodies().size(), 1u);
    EXPECT_EQ(ownFields(posts[0]), "&uuid=user-1&b_uuid=&sn=1234567890123&mac=AA%3ABB");
    EXPECT_EQ(NetRequest::getInstance()->getCurbdType(), "sn");
}

// A garbled number reads "error" and is bound to no account; the next whole one is.
TEST_F(DispatchNet, AMalformedSerialNumberIsBoundToNoAccountAndTheNextOneIs) {
    deliver(make(1, 7, 0, {{4, 200}, {10, 3}}));
    step(5);
    EXPECT_EQ(link()->getDeviceSnMessage(), "error");
    EXPECT_TRUE(postsOf("BindingInfo", "bindSN", 0).empty());
    deliver(serialNumber());
    const auto posts = postsOf("BindingInfo", "bindSN");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_NE(posts[0].find("&sn=1234567890123&"), std::string::npos) << posts[0];
    EXPECT_EQ(link()->getDeviceSnMessage(), "1234567890123");
}

TEST_F(DispatchNet, OtherReportsPostNothing) {
    deliver(make(1, 6, 1, {{6, 0x13}, {7, 0x05}}));
    deliver(make(1, 5, 1, {{4, 1}}));
    deliver(idle());
    step(30);
    EXPECT_TRUE(server_.bodies().empty());
}

class RunOrStopConfirmed : public DispatchNet, public ::testing::WithParamInterface<int> {};

TEST_P(RunOrStopConfirmed, ReachesTheCardControllerWithoutAnEditorAndTheModeIsKept) {
    EventLog modes("modeSwitch", 1);
    deliver(make(1, 5, 1, {{4, GetParam()}}));
    ASSERT_EQ(modes.count(), 1u);
    EXPECT_EQ(modes.seen[0], Bytes{static_cast<unsigned char>(GetParam())});
    EXPECT_EQ(link()->getSwitchNum(), GetParam());
    ElementOperation* cards = ElementOperation::getInstance();
    EXPECT_EQ(cards->getCruProgrammingGameScene(), nullptr);
    EXPECT_EQ(cards->getSelectElementUnit(), nullptr);
    EXPECT_EQ(cards->getMoveType(), MoveTypeBelow);
    EXPECT_TRUE(server_.bodies().empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, RunOrStopConfirmed, ::testing::Values(10, 11));
