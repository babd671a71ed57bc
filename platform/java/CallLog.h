#pragma once
// Every static call into a stand-in class, in the order the calls were made
// (from any thread), with its decoded arguments. Tests read and clear it.
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "java/MethodCall.h"

namespace javapart {

class CallLog {
public:
    static CallLog& instance();

    void record(MethodCall call);
    std::vector<MethodCall> calls() const;
    // Calls of one method; a class name without '/' is a class of the kit's package.
    std::vector<MethodCall> callsTo(const std::string& className, const std::string& methodName) const;
    std::size_t size() const;
    void clear();

private:
    CallLog() = default;

    mutable std::mutex mutex_;
    std::vector<MethodCall> calls_;
};

}  // namespace javapart
