#pragma once
// Runs libcurl transfers on one worker thread of its own (a multi handle), so
// many transfers proceed at once. The HTTP client and each downloader own
// one. Used only by the engine's network classes.
#include <memory>
#include <string>

#include "engine/RunQueue.h"

typedef void CURL;  // as libcurl declares it

namespace engine {

class CurlWorker {
public:
    class Transfer {
    public:
        virtual ~Transfer() = default;
        virtual CURL* easy() = 0;
        // Worker thread: the transfer ended with this libcurl result code.
        // The transfer is destroyed on the worker thread right after.
        virtual void finished(int curlCode) = 0;

    protected:
        // Worker thread, once part of the answer (a progress report) has been posted.
        void answeredInPart() { answer_.answeredInPart(); }

    private:
        // What finished() posts is owed to the engine thread for as long as the transfer lives.
        RunQueue::Expected answer_ = engineRunQueue().expect();
    };

    CurlWorker();
    // Stops the thread; transfers that have not ended are destroyed on the
    // calling thread without finished() being called.
    ~CurlWorker();
    CurlWorker(const CurlWorker&) = delete;
    CurlWorker& operator=(const CurlWorker&) = delete;

    // Thread-safe. Starts the thread on first use.
    void add(std::unique_ptr<Transfer> transfer);

    // libcurl's process-wide set-up, done once.
    static void globalInit();

    // True for an http or https address with something after the scheme.
    static bool acceptsUrl(const std::string& url);
    // Options every transfer shares: the address (which must outlive the
    // handle), http/https only (redirects too), no proxy for loopback, no
    // signals, the error text buffer (CURL_ERROR_SIZE bytes) and the connect
    // time limit.
    static void configure(CURL* easy, const std::string& url, char* errorBuffer, long connectTimeoutSeconds);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
