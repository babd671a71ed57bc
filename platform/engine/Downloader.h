#pragma once
// The engine's file downloader. One downloader runs any number of tasks at
// once on a libcurl worker thread of its own; every report (progress, file
// success, data success, failure) comes on the engine thread through the
// engine's run queue, and the handlers are looked up when a report is
// delivered. A file task writes to a temporary file beside the storage path
// and renames it into place only when the whole file has arrived. Destroying
// the downloader ends its tasks without a report. Only http and https
// addresses are accepted. The temporary file of "dir/name" is
// "dir/.name.tmp-XXXXXX".
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class CurlWorker;

// When a download is given up: slower than `lowSpeedBytes` a second for `lowSpeedSeconds`
// (a trickle), or not done after `overallSeconds`. A task given up leaves no file behind.
struct DownloadTimeouts {
    long lowSpeedBytes = 512;
    long lowSpeedSeconds = 30;
    long overallSeconds = 30 * 60;
};

struct DownloadTask {
    std::string identifier;
    std::string requestURL;
    std::string storagePath;  // empty for a data task
};

class Downloader {
public:
    enum Error : int {
        ERROR_NONE = 0,
        ERROR_INVALID_PARAMS = -1,  // bad address or storage path
        ERROR_FILE = -2,            // the file could not be written or moved into place
        ERROR_NETWORK = -3,         // internal code: libcurl's result
        ERROR_HTTP_STATUS = -4,     // internal code: the HTTP status
    };

    using ProgressHandler = std::function<void(const DownloadTask& task, std::int64_t totalBytesReceived,
                                               std::int64_t totalBytesExpected)>;
    using FileSuccessHandler = std::function<void(const DownloadTask& task)>;
    using DataSuccessHandler =
        std::function<void(const DownloadTask& task, std::vector<unsigned char>& data)>;
    using ErrorHandler = std::function<void(const DownloadTask& task, int errorCode, int errorCodeInternal,
                                            const std::string& errorText)>;

    // totalBytesExpected is 0 while the server has not said.
    ProgressHandler onTaskProgress;
    FileSuccessHandler onFileTaskSuccess;
    DataSuccessHandler onDataTaskSuccess;
    ErrorHandler onTaskError;

    Downloader();
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    // Engine thread. Missing folders of the storage path are created. A
    // task that cannot start reports its failure like any other.
    std::shared_ptr<const DownloadTask> createDownloadFileTask(const std::string& url,
                                                               const std::string& storagePath,
                                                               const std::string& identifier = std::string());
    std::shared_ptr<const DownloadTask> createDownloadDataTask(const std::string& url,
                                                               const std::string& identifier = std::string());

    // For the tasks started from now on.
    void setTimeouts(const DownloadTimeouts& timeouts) { timeouts_ = timeouts; }
    const DownloadTimeouts& getTimeouts() const { return timeouts_; }

    // Tasks started whose final report has not been delivered yet.
    std::size_t runningTaskCount() const { return running_; }

private:
    struct Link;     // what reports find the downloader through
    class Transfer;  // one task on the worker
    std::shared_ptr<const DownloadTask> start(DownloadTask task, bool isFile);

    std::unique_ptr<CurlWorker> worker_;
    std::shared_ptr<Link> link_;
    std::size_t running_ = 0;
    DownloadTimeouts timeouts_;
};

}  // namespace engine
