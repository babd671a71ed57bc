// The file downloader against a loopback server: progress and completion on
// the engine thread, the file appearing only whole, failures that keep the
// old file, and a discarded downloader that reports nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/Downloader.h"
#include "services_net_support.h"
#include "support/TempDir.h"

namespace {

using engine::Downloader;
using engine::DownloadTask;
using netsupport::drainUntil;
using testsupport::TempDirTest;

// Byte i is (i * 131 + 7) % 256, so the data starts 7, 138, 13. As 131 is odd, each run of 256
// bytes holds every value once, zero included, so a piece that is lost, swapped or shifted by
// anything but a multiple of 256 shows up in a comparison.
std::string pattern(std::size_t size) {
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 131 + 7) % 256);
    return data;
}

// Collects what the handlers installed by watch() were told. They write through a plain pointer,
// so a Report has to stay alive as long as a drain can still deliver to it.
struct Report {
    std::vector<std::pair<std::int64_t, std::int64_t>> progress;  // received, expected
    int successes = 0;
    int errors = 0;
    int errorCode = 0;
    int errorInternal = 0;
    std::string errorText;
    std::string identifier;
    std::vector<unsigned char> data;
    // Taken inside the success handler. Reading the file after the drain could not show that it
    // was already complete when success was reported.
    bool fileWasInPlaceAtSuccess = false;
    // Turns true at the first success or error and ignores progress. It does not rule out a second
    // report, which is why tests check the exact counts after waiting on it.
    bool finished() const { return successes + errors > 0; }
};

class DownloaderTest : public TempDirTest {
protected:
    // 3145745 bytes, an odd number, so half rounds down to 1572872. The held route and the tests
    // both use integer division and therefore agree on where the pause falls.
    static constexpr std::size_t kSize = 3 * 1024 * 1024 + 17;

    // The content is filled and the routes are registered before the server starts, because the
    // route handlers read content_ through this while requests are being served.
    void SetUp() override {
        content_ = pattern(kSize);
        httplib::Server& s = server_.server();
        s.Get("/firm.bin", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(content_, "application/octet-stream");
        });
        // Sends the first half, then waits for the test before the rest.
        s.Get("/held.bin", [this](const httplib::Request&, httplib::Response& res) {
            // The server calls this provider again with a growing offset until the announced size
            // has been sent, so the pause can sit between two calls.
            res.set_content_provider(content_.size(), "application/octet-stream",
                                     [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                         const size_t half = content_.size() / 2;
                                         if (offset == half) release_.wait();
                                         // Clamping the first part to the half makes a later call
                                         // land exactly on it, which the test for offset == half
                                         // needs. From offset 0 at most 1572872 bytes go out; from
                                         // 1572872 the end becomes 3145745 and the remaining
                                         // 1572873 may follow.
                                         size_t end = offset < half ? half : content_.size();
                                         size_t n = std::min(length, end - offset);
                                         sink.write(content_.data() + offset, n);
                                         return true;
                                     });
        });
        // The body is there on purpose: "not here" must not end up in the target file just because
        // the server sent some bytes.
        s.Get("/missing.bin", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        // Claims more bytes than it sends, then closes.
        s.Get("/short.bin", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(content_.size(), "application/octet-stream",
                                     [this](size_t offset, size_t, httplib::DataSink& sink) {
                                         // The first call sends 1000 bytes, so the next one comes
                                         // with offset 1000. Returning false there abandons a
                                         // response that announced 3145745 bytes.
                                         if (offset > 0) return false;
                                         sink.write(content_.data(), 1000);
                                         return true;
                                     });
        });
        // Two bytes every tenth of a second, until the test ends.
        s.Get("/trickle.bin", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [this](size_t, httplib::DataSink& sink) {
                                                 // The gate doubles as the timer. A wait that runs
                                                 // out leads to the write below; an opened gate ends
                                                 // the response, so TearDown is not held up by it.
                                                 if (release_.wait(std::chrono::milliseconds(100)))
                                                     return false;
                                                 return sink.write("ab", 2);
                                             });
        });
        // Brisk, but without end.
        s.Get("/endless.bin", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [this](size_t, httplib::DataSink& sink) {
                                                 // One piece of 4096 bytes every 10 ms is at most
                                                 // about 400 KB a second, far above the low-speed
                                                 // limit of its test, so just the overall limit can
                                                 // end this download.
                                                 if (release_.wait(std::chrono::milliseconds(10)))
                                                     return false;
                                                 const std::string piece(4096, 'z');
                                                 return sink.write(piece.data(), piece.size());
                                             });
        });
        // Must come after the last route. A failed start is fatal in SetUp, so the test body does
        // not run against a server that is not there.
        ASSERT_TRUE(server_.start());
    }

    void TearDown() override {
        // Opened first, since a route handler may still be parked in release_.wait() and could not
        // return while the server is being stopped.
        release_.open();
        downloader_.reset();
        server_.stop();
        // The run queue is shared by all tests. It is cleared after the downloader is gone, when
        // no worker can post any more, so no callback of this test runs in the next one.
        engine::engineRunQueue().clear();
    }

    // Replaces all four handlers, so calling it again points the same downloader at a new Report.
    // Tests that loop over cases do this on every pass.
    void watch(Report* report) {
        downloader_->onTaskProgress = [report](const DownloadTask&, std::int64_t received,
                                               std::int64_t expected) {
            report->progress.emplace_back(received, expected);
        };
        downloader_->onFileTaskSuccess = [report, this](const DownloadTask& task) {
            ++report->successes;
            report->identifier = task.identifier;
            // The path is fixed, so this flag says something just for tasks that write
            // sensor/firm.bin.
            report->fileWasInPlaceAtSuccess = tempDir_.read("sensor/firm.bin") == content_;
        };
        downloader_->onDataTaskSuccess = [report](const DownloadTask& task,
                                                  std::vector<unsigned char>& data) {
            ++report->successes;
            report->identifier = task.identifier;
            // Copied out, because the vector belongs to the caller and is only passed in by
            // reference for the length of the handler.
            report->data = data;
        };
        downloader_->onTaskError = [report](const DownloadTask& task, int code, int internal,
                                            const std::string& text) {
            ++report->errors;
            report->identifier = task.identifier;
            report->errorCode = code;
            report->errorInternal = internal;
            report->errorText = text;
        };
    }

    // Recognises unfinished downloads by the ".tmp-" in their names, the one part of the name the
    // tests rely on.
    std::vector<std::string> tempFiles(const std::string& folder) {
        std::vector<std::string> found;
        for (const std::string& name : tempDir_.list(folder)) {
            if (name.find(".tmp-") != std::string::npos) found.push_back(name);
        }
        return found;
    }

    std::string content_;
    netsupport::LoopbackServer server_;
    netsupport::Gate release_;
    // Each test gets its own downloader, so handlers and timeouts set in one test do not reach
    // another. Being the last member it would also be destroyed first, but TearDown has normally
    // reset it by then.
    std::unique_ptr<Downloader> downloader_ = std::make_unique<Downloader>();
};

TEST_F(DownloaderTest, FileArrivesWholeWithRisingProgressThenSuccess) {
    Report report;
    watch(&report);
    auto task = downloader_->createDownloadFileTask(server_.url("/firm.bin"),
                                                    tempDir_.file("sensor/firm.bin"), "firm.bin");
    EXPECT_EQ(task->identifier, "firm.bin");
    // Nothing has been drained yet, so the end of the task cannot have been delivered. It has to
    // count as running however quickly the server answered.
    EXPECT_EQ(downloader_->runningTaskCount(), 1u);
    ASSERT_TRUE(drainUntil([&] { return report.finished(); }));

    EXPECT_EQ(report.successes, 1);
    EXPECT_EQ(report.errors, 0);
    EXPECT_EQ(report.identifier, "firm.bin");
    EXPECT_TRUE(report.fileWasInPlaceAtSuccess);
    EXPECT_EQ(downloader_->runningTaskCount(), 0u);
    ASSERT_FALSE(report.progress.empty());
    for (std::size_t i = 1; i < report.progress.size(); ++i) {
        // Strictly greater: a report that repeats the previous byte count fails as well as one
        // that goes back.
        EXPECT_GT(report.progress[i].first, report.progress[i - 1].first);
    }
    EXPECT_EQ(report.progress.back().first, static_cast<std::int64_t>(kSize));
    EXPECT_EQ(report.progress.back().second, static_cast<std::int64_t>(kSize));
    EXPECT_TRUE(tempFiles("sensor").empty());
}

TEST_F(DownloaderTest, UntilCompleteOnlyATemporaryFileExists) {
    tempDir_.write("sensor/firm.bin", "old firmware");
    Report report;
    watch(&report);
    downloader_->createDownloadFileTask(server_.url("/held.bin"), tempDir_.file("sensor/firm.bin"), "held");
    // Half of the file has arrived and been reported.
    ASSERT_TRUE(drainUntil([&] {
        // The server is stalled at the half, so the last progress report must settle on exactly
        // 1572872 bytes received.
        return !report.progress.empty() &&
               report.progress.back().first == static_cast<std::int64_t>(kSize / 2);
    }));
    EXPECT_EQ(report.progress.back().second, static_cast<std::int64_t>(kSize));
    EXPECT_EQ(tempDir_.read("sensor/firm.bin"), "old firmware");
    std::vector<std::string> temps = tempFiles("sensor");
    ASSERT_EQ(temps.size(), 1u);
    std::string partial = tempDir_.read("sensor/" + temps[0]);  // what has reached the disk so far
    // Less is allowed, as bytes already received and reported may still sit in a write buffer.
    EXPECT_LE(partial.size(), kSize / 2);
    // Compares just the part on disk with the start of the content. For a partial of 1000 bytes,
    // the first 1000 bytes must match.
    EXPECT_TRUE(content_.compare(0, partial.size(), partial) == 0);

    release_.open();
    ASSERT_TRUE(drainUntil([&] { return report.finished(); }));
    EXPECT_EQ(report.successes, 1);
    // The comparison is wrapped in EXPECT_TRUE because EXPECT_EQ would print both strings of 3 MB
    // on a mismatch.
    EXPECT_TRUE(tempDir_.read("sensor/firm.bin") == content_);
    EXPECT_TRUE(tempFiles("sensor").empty());
}

// A frame loop that waits for what the run queue is owed before each frame (an unpaced run)
// sees a download's progress as it comes: each wait ends at a progress report, not only at the
// download's end, which here the server holds back until the half has been shown.
TEST_F(DownloaderTest, AFrameLoopWaitingForWhatIsOwedSeesTheProgressBeforeTheEnd) {
    Report report;
    watch(&report);
    downloader_->createDownloadFileTask(server_.url("/held.bin"), tempDir_.file("sensor/firm.bin"), "held");
    const auto half = static_cast<std::int64_t>(kSize / 2);
    while (report.progress.empty() || report.progress.back().first < half) {
        // Each pass waits and then drains, in that order, since the handlers run in the drain and
        // only they move the loop condition. The five-second limit turns a missing report into a
        // failure instead of an endless loop.
        ASSERT_TRUE(engine::engineRunQueue().waitForExpected(std::chrono::seconds(5)))
            << report.progress.size() << " " << (report.progress.empty() ? -1 : report.progress.back().first)
            << " owed " << engine::engineRunQueue().expected() << " posted "
            << engine::engineRunQueue().pending();
        engine::engineRunQueue().drain();
    }
    // The loop stops at the half or beyond, but the gate is still closed, so anything above
    // 1572872 would be a wrong count.
    EXPECT_EQ(report.progress.back().first, half);
    EXPECT_FALSE(report.finished());
    release_.open();
    ASSERT_TRUE(engine::engineRunQueue().waitForExpected(std::chrono::seconds(5)));
    // The wait above may end at a progress report of the second half, so draining goes on until
    // the final report.
    ASSERT_TRUE(drainUntil([&] { return report.finished(); }));
    EXPECT_EQ(report.successes, 1);
}

// Covers two different ways to fail: a complete response with a bad status, and a good status
// whose body ends too early.
TEST_F(DownloaderTest, FailuresReportAndKeepTheOldFile) {
    struct Case {
        const char* what;
        std::string path;
        int code;
    };
    const Case cases[] = {
        {"not found", "/missing.bin", Downloader::ERROR_HTTP_STATUS},
        {"cut short", "/short.bin", Downloader::ERROR_NETWORK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for each case, so a file damaged by the first case cannot hide or cause a
        // failure in the second.
        tempDir_.write("sensor/firm.bin", "old firmware");
        Report report;
        watch(&report);
        downloader_->createDownloadFileTask(server_.url(c.path), tempDir_.file("sensor/firm.bin"), c.what);
        ASSERT_TRUE(drainUntil([&] { return report.finished(); }));
        EXPECT_EQ(report.errors, 1);
        EXPECT_EQ(report.successes, 0);
        EXPECT_EQ(report.errorCode, c.code);
        EXPECT_EQ(report.identifier, c.what);
        EXPECT_FALSE(report.errorText.empty());
        EXPECT_EQ(tempDir_.read("sensor/firm.bin"), "old firmware");
        EXPECT_TRUE(tempFiles("sensor").empty());
    }
}

// Each case sets one limit to a second and the other to 60. The trickle can only break the
// low-speed limit and the endless download only the overall one.
TEST_F(DownloaderTest, ATrickleAndAnEndlessDownloadTimeOutAndLeaveNoFile) {
    struct Case {
        const char* path;
        engine::DownloadTimeouts timeouts;
    };
    // Slower than 1000 bytes a second for a second; not done within a second.
    for (const Case& c : {Case{"/trickle.bin", {1000, 1, 60}}, Case{"/endless.bin", {1, 60, 1}}}) {
        Report report;
        watch(&report);
        downloader_->setTimeouts(c.timeouts);
        downloader_->createDownloadFileTask(server_.url(c.path), tempDir_.file("sensor/firm.bin"), "firm");
        // Fifteen seconds lie well below the relaxed limit of 60, so a download stopped by the
        // wrong limit fails here.
        ASSERT_TRUE(drainUntil([&] { return report.errors > 0; }, std::chrono::seconds(15))) << c.path;
        EXPECT_EQ(report.errorCode, Downloader::ERROR_NETWORK) << c.path;
        EXPECT_EQ(report.successes, 0) << c.path;
        EXPECT_FALSE(tempDir_.exists("sensor/firm.bin")) << c.path;
        EXPECT_TRUE(tempFiles("sensor").empty()) << c.path;
    }
    // The cases above override the limits, so the defaults need a check of their own.
    EXPECT_GT(engine::DownloadTimeouts().lowSpeedBytes, 2)
        << "a trickle of two bytes a second times out by default";
    EXPECT_GT(engine::DownloadTimeouts().overallSeconds, 0);
}

TEST_F(DownloaderTest, NotFoundCarriesTheStatusAsInternalCode) {
    Report report;
    watch(&report);
    downloader_->createDownloadFileTask(server_.url("/missing.bin"), tempDir_.file("x.bin"), "x");
    ASSERT_TRUE(drainUntil([&] { return report.finished(); }));
    // The error code only names the kind of failure; the HTTP status itself arrives in the
    // internal code.
    EXPECT_EQ(report.errorInternal, 404);
    EXPECT_FALSE(tempDir_.exists("x.bin"));
}

TEST_F(DownloaderTest, BadTasksFailThroughTheRunQueue) {
    // Creating blocker/a.bin would need a folder called blocker, and this plain file takes that
    // name.
    tempDir_.write("blocker", "a file where a folder should be");
    struct Case {
        const char* what;
        std::string url;
        std::string path;
        int code;
    };
    // The first four are refused for their parameters. The last one has a valid address and path
    // and fails only when its folder is to be made, hence the different code.
    const Case cases[] = {
        {"file scheme", "file:///etc/passwd", tempDir_.file("a.bin"), Downloader::ERROR_INVALID_PARAMS},
        {"no scheme", "127.0.0.1/firm.bin", tempDir_.file("a.bin"), Downloader::ERROR_INVALID_PARAMS},
        {"no file name", server_.url("/firm.bin"), tempDir_.file("dir/"), Downloader::ERROR_INVALID_PARAMS},
        {"empty path", server_.url("/firm.bin"), "", Downloader::ERROR_INVALID_PARAMS},
        {"folder blocked", server_.url("/firm.bin"), tempDir_.file("blocker/a.bin"), Downloader::ERROR_FILE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Report report;
        watch(&report);
        downloader_->createDownloadFileTask(c.url, c.path, c.what);
        EXPECT_EQ(report.errors, 0);  // never inside the call
        ASSERT_TRUE(drainUntil([&] { return report.finished(); }));
        EXPECT_EQ(report.errors, 1);
        EXPECT_EQ(report.errorCode, c.code);
        EXPECT_EQ(report.identifier, c.what);
    }
    EXPECT_FALSE(tempDir_.exists("a.bin"));
    // Tasks that fail before any transfer must leave the running count too, or it would stay above
    // zero for good.
    EXPECT_EQ(downloader_->runningTaskCount(), 0u);
}

// Handlers are looked up when a report is delivered, not stored when the task is created. No drain
// runs between the two calls, so even a finished download has reported nothing before watch().
TEST_F(DownloaderTest, HandlersSetAfterStartingAreTheOnesCalled) {
    downloader_->createDownloadFileTask(server_.url("/firm.bin"), tempDir_.file("sensor/firm.bin"), "late");
    Report report;
    watch(&report);
    ASSERT_TRUE(drainUntil([&] { return report.finished(); }));
    EXPECT_EQ(report.successes, 1);
}

TEST_F(DownloaderTest, DataTaskDeliversTheBytes) {
    Report report;
    watch(&report);
    downloader_->createDownloadDataTask(server_.url("/firm.bin"), "data");
    ASSERT_TRUE(drainUntil([&] { return report.finished(); }));
    EXPECT_EQ(report.successes, 1);
    EXPECT_TRUE(std::string(report.data.begin(), report.data.end()) == content_);
}

TEST_F(DownloaderTest, SeveralTasksOnOneDownloader) {
    std::vector<std::string> done;
    // Only this handler is set, so progress reports have to pass without a handler. An error would
    // go unseen here and show as a timeout, with fewer than four names in the list.
    downloader_->onFileTaskSuccess = [&done](const DownloadTask& task) { done.push_back(task.identifier); };
    for (int i = 0; i < 4; ++i) {
        std::string name = "file" + std::to_string(i);
        downloader_->createDownloadFileTask(server_.url("/firm.bin"), tempDir_.file("many/" + name), name);
    }
    // Waits for the number alone, because the order in which parallel tasks finish is not fixed.
    ASSERT_TRUE(drainUntil([&] { return done.size() == 4; }));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(tempDir_.read("many/file" + std::to_string(i)) == content_) << i;
}

TEST_F(DownloaderTest, DiscardingTheDownloaderEndsItsTasksWithoutAReport) {
    Report report;
    watch(&report);
    downloader_->createDownloadFileTask(server_.url("/held.bin"), tempDir_.file("sensor/firm.bin"), "held");
    ASSERT_TRUE(drainUntil([&] { return !report.progress.empty(); }));
    std::size_t reported = report.progress.size();
    // The gate is still closed and the server stuck at the half, so discarding has to break off
    // the transfer; waiting for its end would hang.
    downloader_.reset();
    release_.open();
    // Runs whatever was queued before the discard. Such callbacks must notice that their
    // downloader is gone and call no handler.
    engine::engineRunQueue().drain();
    EXPECT_EQ(report.progress.size(), reported);
    EXPECT_FALSE(report.finished());
    EXPECT_FALSE(tempDir_.exists("sensor/firm.bin"));
    EXPECT_TRUE(tempFiles("sensor").empty());
}

TEST_F(DownloaderTest, AHandlerMayDiscardItsOwnDownloader) {
    int calls = 0;
    downloader_->onFileTaskSuccess = [this, &calls](const DownloadTask&) {
        // Counted before the reset, since the reset destroys the downloader together with the
        // handler that is running. Nothing captured may be used after it.
        ++calls;
        downloader_.reset();
    };
    downloader_->createDownloadFileTask(server_.url("/firm.bin"), tempDir_.file("a.bin"), "a");
    downloader_->createDownloadFileTask(server_.url("/firm.bin"), tempDir_.file("b.bin"), "b");
    ASSERT_TRUE(drainUntil([&] { return calls > 0; }));
    // Discarding joined the worker, so whatever it will ever post is queued now.
    engine::engineRunQueue().drain();
    // The second task may have finished and queued its success already; it must still stay silent.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(downloader_, nullptr);
}

}  // namespace
