#pragma once
// The Java part's mesh stack, class BlueMeshUtils, over the simulated modules' air: its static
// methods are what the library calls, and the stack's reports go to the library's natives of
// class BlueMeshManager from a Java thread of its own, in the order they happened.
//
// Time on the air moves by advance() (tests) or by a runner thread in real time (the desktop
// app).
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "java/standins/StandInClass.h"
#include "modules/MeshNetwork.h"

namespace javapart {

class BlueMeshUtils : public StandInClass {
public:
    BlueMeshUtils(std::shared_ptr<sim::MeshNetwork> network, bool realTime);
    ~BlueMeshUtils() override;

    sim::MeshNetwork& network() const { return *network_; }
    // Moves the air on and posts the reports that fell due.
    void advance(double seconds);

private:
    void registerMethods();
    void deliver(const std::vector<sim::MeshReport>& reports);
    void run();

    std::shared_ptr<sim::MeshNetwork> network_;
    std::atomic<bool> running_{false};
    std::thread runner_;
};

}  // namespace javapart
