/*
 * Keeps a process-wide list of method calls behind one mutex: record() appends, and the readers
 * copy under the lock, so a returned vector is a snapshot that later calls or clear() don't
 * change.
 */
#include "java/CallLog.h"

#include "java/ClassRegistry.h"

namespace javapart {

CallLog& CallLog::instance() {
    static CallLog* log = new CallLog;  // outlives threads that end after main()
    return *log;
}

void CallLog::record(MethodCall call) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(std::move(call));
}

std::vector<MethodCall> CallLog::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

std::vector<MethodCall> CallLog::callsTo(const std::string& className, const std::string& methodName) const {
    // Entries are compared by full name, so a short class name has to be expanded before the
    // search.
    const std::string full = ClassRegistry::fullName(className);
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<MethodCall> out;
    for (const auto& call : calls_) {
        if (call.className == full && call.methodName == methodName) out.push_back(call);
    }
    return out;
}

std::size_t CallLog::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_.size();
}

void CallLog::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

}  // namespace javapart
