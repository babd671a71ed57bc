#pragma once
// The start-screen and server-client tests talk to the simulated maker's server.
#include "server/MakerServer.h"

namespace shelltest {

using MakerServer = sim::MakerServer;

}  // namespace shelltest
