#pragma once
// The server-client tests: the shell fixture (fresh engine, services reset after each case)
// with the simulated maker's server as every server address.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MakerServerKit.h"
#include "app/ShellTestKit.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "net/LoginService.h"
#include "net/NetRequest.h"
#include "server/MakerServer.h"

namespace nettest {

class NetTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(server_.started());
        ConfigDataManager::setServerBaseAddresses(server_.base(), server_.base(), server_.base());
        // Every case sees only the requests it makes itself, never the server client's first-use ones.
        shelltest::settleStartUp(server_);
        engine::Log::clearRecent();
    }

    NetRequest* net() const { return NetRequest::getInstance(); }
    LoginService* account() const { return LoginService::getInstance(); }

    // The requests of one action the server has received, once at least `count` arrived.
    std::vector<sim::ReceivedRequest> waitForRequests(const std::string& con, const std::string& act,
                                                      std::size_t count = 1) {
        waitFor([&] { return server_.requestsOf(con, act).size() >= count; });
        return server_.requestsOf(con, act);
    }
    // A custom event, counted while the test runs.
    int countEvents(const std::string& name) const {
        int n = 0;
        for (const std::string& seen : events_) n += seen == name;
        return n;
    }
    void listen(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            director()->getEventDispatcher()->addCustomEventListener(
                name, [this, name](engine::EventCustom*) { events_.push_back(name); });
        }
    }

    sim::MakerServer server_;
    std::vector<std::string> events_;
};

}  // namespace nettest
