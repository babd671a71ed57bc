/*
 * Records each "launchapp" call instead of starting an app, and serves "getRandomUUID" from the
 * queue before it turns to the generator. The records, the queue and the generator's state share
 * mutex_.
 */
#include "java/standins/OpenOtherApp.h"

#include <cstdio>

namespace javapart {

OpenOtherApp::OpenOtherApp(std::shared_ptr<JavaThread> thread)
    : StandInClass("OpenOtherApp", std::move(thread)), random_(std::random_device{}()) {
    method("launchapp", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
           [this](const MethodCall& c) {
               // The braces fill Launch in declaration order, so reordering its fields would
               // silently swap the texts.
               Launch launch{textArg(c, 0), textArg(c, 1), textArg(c, 2), textArg(c, 3)};
               std::lock_guard<std::mutex> lock(mutex_);
               launches_.push_back(std::move(launch));
               return JavaValue();
           });
    method("getRandomUUID", "()Ljava/lang/String;", [this](const MethodCall&) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Queued texts leave in the order they came, each once and unchecked.
        if (!uuids_.empty()) {
            std::string next = uuids_.front();
            uuids_.pop_front();
            return JavaValue(next);
        }
        return JavaValue(randomUuid(random_));
    });
}

std::vector<OpenOtherApp::Launch> OpenOtherApp::launches() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return launches_;
}

void OpenOtherApp::queueUuid(std::string uuid) {
    std::lock_guard<std::mutex> lock(mutex_);
    uuids_.push_back(std::move(uuid));
}

std::string OpenOtherApp::randomUuid(std::mt19937_64& random) {
    unsigned char b[16];
    for (int i = 0; i < 16; i += 8) {
        std::uint64_t v = random();
        // Lowest byte first: a value ending in 0x0201 gives b[i] = 0x01 and b[i + 1] = 0x02.
        for (int k = 0; k < 8; ++k) b[i + k] = static_cast<unsigned char>(v >> (8 * k));
    }
    // Only the high half changes: 0xAB becomes 0x4B.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    // 32 hex digits, 4 hyphens and the closing NUL.
    char out[37];
    std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return out;
}

}  // namespace javapart
