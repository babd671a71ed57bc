#pragma once
// Whole-file writes that leave the frame's thread: one writer thread takes them in
// the order asked and replaces each file atomically (AtomicFile), so a crash still
// leaves the old file or the new one, whole. A newer content for a path whose write
// has not started yet takes the older one's place: one write, the latest bytes.
//
// Whoever reads such a path first waits for its write (the engine's reads do), and a
// waiter does a write still queued itself rather than wait for the thread to get to it.
// After shutdown() (the library's unload, the process's end) writes are done at once
// on the caller's thread, so nothing is lost to a thread that is gone.
#include <string>

namespace engine {

class BackgroundWriter {
public:
    enum class Outcome { None, Written, Failed };

    // Queues the bytes for the path and returns at once. A write with a failure line logs
    // it when it fails; one without tells how it went through takeOutcome.
    static void write(const std::string& path, std::string bytes, std::string failureLine = std::string());

    // Until the writes of the path asked so far are done (on disk or failed).
    static void waitFor(const std::string& path);
    // Until the writes of every path starting with the prefix are done.
    static void waitForUnder(const std::string& prefix);
    // Until every write asked so far is done.
    static void waitForAll();

    // How the last write of the path without a failure line finished since this was
    // last asked.
    static Outcome takeOutcome(const std::string& path);

    // Does what is queued and ends the thread; later writes are done by their caller.
    static void shutdown();

    // For tests: while held, the thread starts no write (a waiter still does them).
    static void setHeld(bool held);
    // Whether a write of the path is queued or under way.
    static bool isPending(const std::string& path);
};

}  // namespace engine
