#pragma once
// Launching another installed app ("launchapp", kept in launches()) and
// random UUIDs ("getRandomUUID": version-4 texts in lower-case hex, or the
// queued ones first, so tests can fix them).
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "java/standins/StandInClass.h"

namespace javapart {

class OpenOtherApp : public StandInClass {
public:
    struct Launch {
        std::string package;
        std::string activity;
        std::string link;
        std::string storePage;
    };

    explicit OpenOtherApp(std::shared_ptr<JavaThread> thread);

    std::vector<Launch> launches() const;
    void queueUuid(std::string uuid);

    static std::string randomUuid(std::mt19937_64& random);

private:
    std::vector<Launch> launches_;
    std::deque<std::string> uuids_;
    std::mt19937_64 random_;
};

}  // namespace javapart
