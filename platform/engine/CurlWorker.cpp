/*
 * Hands transfers from calling threads to one worker thread that drives them all through a libcurl
 * multi handle. add() puts a transfer in a locked queue and wakes the worker, which moves it to
 * the active map, performs it and calls finished() with the result. The active map and the
 * transfers in it need no lock, because other threads touch them only after the join in the
 * destructor.
 */
#include "engine/CurlWorker.h"

#include <curl/curl.h>

#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine {

struct CurlWorker::Impl {
    std::mutex mutex;
    std::vector<std::unique_ptr<Transfer>> incoming;  // guarded by mutex
    bool stopping = false;                            // guarded by mutex
    bool started = false;                             // guarded by mutex
    CURLM* multi = nullptr;
    std::thread thread;
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> active;  // worker thread while it runs

    void run() {
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> fresh;
            {
                // The lock covers only the stop check and the swap, so add() is not held up while
                // libcurl works and finished() runs without the mutex.
                std::lock_guard<std::mutex> lock(mutex);
                if (stopping) return;
                fresh.swap(incoming);
            }
            for (auto& transfer : fresh) {
                CURL* easy = transfer->easy();
                if (!easy || curl_multi_add_handle(multi, easy) != CURLM_OK) {
                    transfer->finished(CURLE_FAILED_INIT);
                    continue;
                }
                active.emplace(easy, std::move(transfer));
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                // The handle and result are copied out first, because libcurl's message is no
                // longer valid once the handle is removed.
                CURL* easy = message->easy_handle;
                CURLcode result = message->data.result;
                curl_multi_remove_handle(multi, easy);
                auto it = active.find(easy);
                if (it == active.end()) continue;
                // Taken out of the map before the callback, so the transfer is destroyed at the
                // end of this pass, after its handle has left the multi handle.
                std::unique_ptr<Transfer> done = std::move(it->second);
                active.erase(it);
                done->finished(result);
            }
            // Sleeps until a socket is ready, a wakeup arrives or 1000 ms pass. A wakeup sent
            // before the poll begins still ends it, so a transfer queued just after the swap does
            // not wait out the second.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }
};

void CurlWorker::globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool CurlWorker::acceptsUrl(const std::string& url) {
    std::string head = url.substr(0, 8);
    for (char& c : head) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return (head.compare(0, 7, "http://") == 0 && url.size() > 7) || (head == "https://" && url.size() > 8);
}

void CurlWorker::configure(CURL* easy, const std::string& url, char* errorBuffer,
                           long connectTimeoutSeconds) {
    errorBuffer[0] = '\0';
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // Without this libcurl may use signals for timeouts, which does not suit a process with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, connectTimeoutSeconds);
}

CurlWorker::CurlWorker() : impl_(new Impl()) {
    globalInit();
    impl_->multi = curl_multi_init();
}

CurlWorker::~CurlWorker() {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->stopping = true;
    }
    if (impl_->multi) curl_multi_wakeup(impl_->multi);
    // Must come before the maps and the multi handle are touched, since the worker uses them
    // without the lock. It is not joinable if nothing was ever added.
    if (impl_->thread.joinable()) impl_->thread.join();
    // The thread is gone: what it left is ours to end, without reports.
    for (auto& entry : impl_->active) curl_multi_remove_handle(impl_->multi, entry.first);
    impl_->active.clear();
    impl_->incoming.clear();
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

void CurlWorker::add(std::unique_ptr<Transfer> transfer) {
    if (!transfer) return;
    if (!impl_->multi) {
        transfer->finished(CURLE_FAILED_INIT);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        if (impl_->stopping) return;
        impl_->incoming.push_back(std::move(transfer));
        // Checked under the lock so that two first callers cannot both start a thread. The thread
        // keeps a plain Impl pointer, which stays valid because the destructor joins before impl_
        // goes.
        if (!impl_->started) {
            impl_->started = true;
            impl_->thread = std::thread([impl = impl_.get()] { impl->run(); });
        }
    }
    curl_multi_wakeup(impl_->multi);
}

}  // namespace engine
