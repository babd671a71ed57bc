#include "app/base/SingletonRegistry.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct Registry {
    std::mutex lock;
    std::vector<SingletonRegistry::End> ends;  // in the order the instances were made
};

// Made on first use and never destroyed: a singleton may still join while the process ends.
Registry& registry() {
    static Registry* instance = new Registry();
    return *instance;
}

}  // namespace

void SingletonRegistry::join(End end) {
    if (end == nullptr) return;
    Registry& r = registry();
    std::lock_guard<std::mutex> hold(r.lock);
    r.ends.erase(std::remove(r.ends.begin(), r.ends.end(), end), r.ends.end());
    r.ends.push_back(end);
}

void SingletonRegistry::resetAll() {
    Registry& r = registry();
    for (;;) {
        End end = nullptr;
        {
            std::lock_guard<std::mutex> hold(r.lock);
            if (r.ends.empty()) return;
            end = r.ends.back();
            r.ends.pop_back();
        }
        // Outside the lock: ending one may make or end another.
        end();
    }
}

bool SingletonRegistry::isJoined(End end) {
    Registry& r = registry();
    std::lock_guard<std::mutex> hold(r.lock);
    return std::find(r.ends.begin(), r.ends.end(), end) != r.ends.end();
}
