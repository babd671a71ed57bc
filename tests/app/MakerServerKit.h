#pragma once
// The start-screen and server-client tests talk to the simulated maker's server.
#include <set>
#include <string>
#include <vector>

#include "net/NetRequest.h"
#include "server/MakerServer.h"
#include "support/EngineFixture.h"

namespace shelltest {

using MakerServer = sim::MakerServer;

// What the server client asks once per run, when it is first used: both sensor catalogues and
// both manual lists.
inline const std::multiset<std::string>& startUpActions() {
    static const std::multiset<std::string> actions = {
        "Sensor/check_all_update", "EducationVersion/edu_allsensor", "Buildmanual/check_manual",
        "Buildmanual/check_manual"};
    return actions;
}

// The actions of `all` less one of each start-up request.
inline std::vector<std::string> withoutStartUp(const std::vector<std::string>& all) {
    std::multiset<std::string> pending = startUpActions();
    std::vector<std::string> rest;
    for (const std::string& action : all) {
        auto at = pending.find(action);
        if (at != pending.end())
            pending.erase(at);
        else
            rest.push_back(action);
    }
    return rest;
}

// Starts the server client and lets its start-up requests and their replies pass, so a test
// sees only the requests it makes itself.
inline void settleStartUp(MakerServer& server) {
    NetRequest::destroyInstance();
    server.clearReceived();
    NetRequest::getInstance();
    testsupport::waitForRunQueue([&] { return server.requests().size() >= startUpActions().size(); });
    for (int frame = 0; frame < 10; ++frame) testsupport::waitForRunQueue([] { return false; }, 1);
    server.clearReceived();
}

}  // namespace shelltest
