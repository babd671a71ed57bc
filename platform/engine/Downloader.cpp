/*
 * Runs each accepted download as a Transfer on the curl worker and turns its outcome into handler
 * calls on the engine thread. start checks the address and storage path and opens the temporary
 * file before the worker gets the transfer; onBytes then stores what arrives and finished settles
 * the result. Reports cross threads as run-queue functions that hold the Link, the task and the
 * counts by shared pointer, so these stay valid after the transfer or the downloader is gone. The
 * Link's owner and running_ belong to the engine thread; TaskProgress is what both threads touch.
 */
#include "engine/Downloader.h"

#include <curl/curl.h>

#include <atomic>
#include <cstdio>

#include "engine/AtomicFile.h"
#include "engine/CurlWorker.h"
#include "engine/FileUtils.h"
#include "engine/RunQueue.h"

namespace engine {

namespace {

constexpr long kConnectTimeoutSeconds = 30;

}  // namespace

// Engine-thread state that reports reach the downloader through; the owner
// is null once the downloader is gone.
struct Downloader::Link {
    // Read when a report runs, not when it is posted, so a report still queued when the downloader
    // is destroyed finds null and does nothing.
    Downloader* owner = nullptr;
};

// Progress shared by the worker (writer) and the engine thread (reader).
struct TaskProgress {
    std::atomic<std::int64_t> received{0};
    std::atomic<std::int64_t> expected{0};
    // True while a progress report waits in the run queue, so a fast download does not post one
    // function per chunk.
    std::atomic<bool> reportQueued{false};
    // Starts below zero so that a download of 0 bytes still gets one progress report before its
    // success.
    std::int64_t lastReported = -1;  // engine thread
};

// The worker drives onBytes and finished, which therefore post to the run queue instead of reading
// link_->owner themselves.
class Downloader::Transfer : public CurlWorker::Transfer {
public:
    Transfer(std::shared_ptr<const DownloadTask> task, std::shared_ptr<Link> link,
             std::unique_ptr<AtomicFile> file, const DownloadTimeouts& timeouts)
        : task_(std::move(task)),
          link_(std::move(link)),
          file_(std::move(file)),
          progress_(std::make_shared<TaskProgress>()) {
        easy_ = curl_easy_init();
        if (!easy_) return;
        CurlWorker::configure(easy_, task_->requestURL, errorText_, kConnectTimeoutSeconds);
        // Makes libcurl end a transfer with a status of 400 or more as CURLE_HTTP_RETURNED_ERROR,
        // so the server's error page is not stored as the download.
        curl_easy_setopt(easy_, CURLOPT_FAILONERROR, 1L);
        // Passing one of these three limits reaches finished as a curl code and is reported as
        // ERROR_NETWORK. With the defaults, less than 512 bytes a second for 30 seconds ends the
        // transfer, as does a total of 1800 seconds.
        curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, timeouts.lowSpeedBytes);
        curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, timeouts.lowSpeedSeconds);
        curl_easy_setopt(easy_, CURLOPT_TIMEOUT, timeouts.overallSeconds);
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::onBytes);
        // libcurl keeps this raw pointer for onBytes, so the transfer has to stay at its address
        // while the handle is in use.
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    }

    ~Transfer() override {
        if (easy_) curl_easy_cleanup(easy_);
        // An unfinished file task leaves nothing behind: AtomicFile drops
        // its temporary file.
    }

    CURL* easy() override { return easy_; }

    // Picks the error from the most specific cause to the least, commits the file only when
    // nothing failed, and posts one final report.
    void finished(int curlCode) override {
        int error = Downloader::ERROR_NONE;
        int internal = curlCode;
        std::string text;
        if (curlCode == CURLE_HTTP_RETURNED_ERROR) {
            long status = 0;
            curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
            error = Downloader::ERROR_HTTP_STATUS;
            internal = static_cast<int>(status);
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "HTTP status %ld", status);
            text = buffer;
        } else if (writeFailed_) {
            // Tested before the general curl failure: a refused write also comes back as a curl
            // error and would otherwise be reported as a network failure. The internal code stays
            // libcurl's result.
            error = Downloader::ERROR_FILE;
            text = "cannot write " + (file_ ? file_->tempPath() : std::string("the data"));
        } else if (curlCode != CURLE_OK) {
            error = Downloader::ERROR_NETWORK;
            // The error buffer can be empty, in which case libcurl's general text for the code is
            // used.
            text = errorText_[0] ? errorText_ : curl_easy_strerror(static_cast<CURLcode>(curlCode));
        } else if (!succeeded(&internal)) {
            // Only a success status delivers a file: a redirect that led nowhere is no download.
            error = Downloader::ERROR_HTTP_STATUS;
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "HTTP status %d", internal);
            text = buffer;
        } else if (file_ && !file_->commit()) {
            // The transfer itself went well, so internal, which succeeded has set to a status such
            // as 200, is put back to 0.
            error = Downloader::ERROR_FILE;
            internal = 0;
            text = "cannot move the download into place at " + task_->storagePath;
        }
        // Done before the report is posted, so the discard is over when the error handler runs.
        if (file_ && error != Downloader::ERROR_NONE) file_->discard();
        if (error == Downloader::ERROR_NONE) internal = 0;
        postFinal(error, internal, text);
    }

    // Engine thread, before the task goes to the worker.
    static void postFailure(const std::shared_ptr<Link>& link, std::shared_ptr<const DownloadTask> task,
                            int error, const std::string& text) {
        // Needs a live owner, which start guarantees by calling from the downloader itself. The
        // count is balanced by the decrement in deliverFinal.
        ++link->owner->running_;
        // Posted rather than delivered at once, so the caller has its task back before the error
        // handler hears of it.
        engineRunQueue().post([link, task, error, text] {
            deliverFinal(*link, *task, nullptr, error, 0, text, false, nullptr);
        });
    }

private:
    bool succeeded(int* status) const {
        long code = 0;
        curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
        *status = static_cast<int>(code);
        // FAILONERROR lets statuses below 400 through, so a 304, or a 302 that was not followed,
        // arrives here with CURLE_OK and is turned down.
        return code >= 200 && code <= 299;
    }

    static size_t onBytes(char* data, size_t size, size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        size_t bytes = size * count;
        if (transfer->file_) {
            if (!transfer->file_->write(data, bytes)) {
                transfer->writeFailed_ = true;
                // A return other than the number of bytes offered makes libcurl stop with a write
                // error; writeFailed_ tells finished where that came from.
                return 0;  // ends the transfer
            }
        } else {
            transfer->data_.insert(transfer->data_.end(), data, data + bytes);
        }
        curl_off_t length = -1;
        curl_easy_getinfo(transfer->easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        TaskProgress& progress = *transfer->progress_;
        // libcurl gives -1 for an unknown length, which is stored as the 0 that progress handlers
        // are promised.
        progress.expected.store(length > 0 ? static_cast<std::int64_t>(length) : 0);
        progress.received.fetch_add(static_cast<std::int64_t>(bytes));
        // Chunks of 1000 and 2000 bytes that arrive before the engine drains its queue give one
        // report, with 3000.
        if (!progress.reportQueued.exchange(true)) {
            engineRunQueue().post([link = transfer->link_, task = transfer->task_, p = transfer->progress_] {
                // Cleared before the counts are read. Cleared afterwards, bytes arriving in
                // between would neither be in this report nor post another.
                p->reportQueued.store(false);
                reportProgress(*link, *task, *p);
            });
            transfer->answeredInPart();
        }
        return bytes;
    }

    // Engine thread: one progress report with the latest counts, skipped
    // when nothing new arrived since the last.
    static void reportProgress(Link& link, const DownloadTask& task, TaskProgress& progress) {
        if (!link.owner) return;
        std::int64_t received = progress.received.load();
        if (received == progress.lastReported) return;
        progress.lastReported = received;
        ProgressHandler handler = link.owner->onTaskProgress;  // a copy: the handler may end the downloader
        if (handler) handler(task, received, progress.expected.load());
    }

    void postFinal(int error, int internal, const std::string& text) {
        // Held by shared pointer so that copies of the posted function share one buffer instead of
        // copying the bytes.
        auto data = std::make_shared<std::vector<unsigned char>>(std::move(data_));
        bool isFile = file_ != nullptr;
        engineRunQueue().post(
            [link = link_, task = task_, p = progress_, error, internal, text, isFile, data] {
                deliverFinal(*link, *task, p.get(), error, internal, text, isFile, data.get());
            });
    }

    // Engine thread: the last progress, then success or failure.
    static void deliverFinal(Link& link, const DownloadTask& task, TaskProgress* progress, int error,
                             int internal, const std::string& text, bool isFile,
                             std::vector<unsigned char>* data) {
        if (!link.owner) return;
        // Brings the progress handler up to the full count before success; reportProgress skips it
        // if that count was already given.
        if (error == ERROR_NONE && progress) reportProgress(link, task, *progress);
        // Checked again because the progress handler may have destroyed the downloader.
        if (!link.owner) return;
        Downloader& owner = *link.owner;
        // Lowered before the handler runs, so a handler that asks for runningTaskCount no longer
        // finds this task in it.
        if (owner.running_ > 0) --owner.running_;
        if (error != ERROR_NONE) {
            // Called through a copy, as the handlers below are, because it may destroy the
            // downloader that holds the original.
            ErrorHandler handler = owner.onTaskError;
            if (handler) handler(task, error, internal, text);
        } else if (isFile) {
            FileSuccessHandler handler = owner.onFileTaskSuccess;
            if (handler) handler(task);
        } else {
            DataSuccessHandler handler = owner.onDataTaskSuccess;
            if (handler && data) handler(task, *data);
        }
    }

    std::shared_ptr<const DownloadTask> task_;
    std::shared_ptr<Link> link_;
    std::unique_ptr<AtomicFile> file_;  // null for a data task
    std::vector<unsigned char> data_;
    std::shared_ptr<TaskProgress> progress_;
    bool writeFailed_ = false;
    CURL* easy_ = nullptr;
    char errorText_[CURL_ERROR_SIZE] = {};
};

Downloader::Downloader() : worker_(new CurlWorker()), link_(std::make_shared<Link>()) { link_->owner = this; }

Downloader::~Downloader() {
    // Cut before the worker is torn down, so reports already queued, or posted while it stops,
    // find no owner.
    link_->owner = nullptr;
    worker_.reset();
}

std::shared_ptr<const DownloadTask> Downloader::createDownloadFileTask(const std::string& url,
                                                                       const std::string& storagePath,
                                                                       const std::string& identifier) {
    return start(DownloadTask{identifier, url, storagePath}, true);
}

std::shared_ptr<const DownloadTask> Downloader::createDownloadDataTask(const std::string& url,
                                                                       const std::string& identifier) {
    return start(DownloadTask{identifier, url, std::string()}, false);
}

std::shared_ptr<const DownloadTask> Downloader::start(DownloadTask description, bool isFile) {
    auto task = std::make_shared<const DownloadTask>(std::move(description));
    // Checked first, so a refused address creates neither a folder nor a temporary file.
    if (!CurlWorker::acceptsUrl(task->requestURL)) {
        Transfer::postFailure(link_, task, ERROR_INVALID_PARAMS,
                              "only http and https addresses are accepted: " + task->requestURL);
        return task;
    }
    std::unique_ptr<AtomicFile> file;
    if (isFile) {
        const std::string& path = task->storagePath;
        std::size_t slash = path.find_last_of('/');
        if (path.empty() || path.back() == '/') {
            Transfer::postFailure(link_, task, ERROR_INVALID_PARAMS,
                                  "the storage path names no file: " + path);
            return task;
        }
        // "a/b/c" creates "a/b"; "c" has no folder to create, and neither has "/c", whose slash is
        // at 0.
        if (slash != std::string::npos && slash > 0 &&
            !FileUtils::getInstance()->createDirectory(path.substr(0, slash))) {
            Transfer::postFailure(link_, task, ERROR_FILE, "cannot create the folder of " + path);
            return task;
        }
        file.reset(new AtomicFile(path));
        // Opened here on the engine thread, so a folder that cannot be written to fails the task
        // before any network traffic.
        if (!file->open()) {
            Transfer::postFailure(link_, task, ERROR_FILE, "cannot create a temporary file beside " + path);
            return task;
        }
    }
    // postFailure does its own counting, so each way through start counts the task once.
    ++running_;
    worker_->add(
        std::unique_ptr<CurlWorker::Transfer>(new Transfer(task, link_, std::move(file), timeouts_)));
    return task;
}

}  // namespace engine
