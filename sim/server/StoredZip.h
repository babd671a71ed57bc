#pragma once
// A zip archive of uncompressed entries, for packages the simulated server offers.
#include <string>
#include <utility>
#include <vector>

namespace sim {

class StoredZip {
public:
    // The archive's bytes: every file stored as it is, in the order given.
    static std::string build(const std::vector<std::pair<std::string, std::string>>& files);
};

}  // namespace sim
