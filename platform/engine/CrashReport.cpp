/*
 * Appends each start call to one process-wide list, which starts() exposes by reference and
 * resetRecord() empties; a null app id is stored as empty text.
 */
#include "engine/CrashReport.h"

#include "engine/Log.h"

namespace engine {

std::vector<CrashReport::Start>& CrashReport::record() {
    static std::vector<Start> calls;
    return calls;
}

const std::vector<CrashReport::Start>& CrashReport::starts() { return record(); }

void CrashReport::resetRecord() { record().clear(); }

void CrashReport::initCrashReport(const char* appId, bool debug) {
    record().push_back(Start{appId ? appId : "", debug});
    log("crash report agent started");
}

}  // namespace engine
