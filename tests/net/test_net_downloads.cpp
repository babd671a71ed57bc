// What a download must be before the app keeps it: the cap of each kind, a whole PNG, JPEG or
// zip archive, the catalogue's size; a refused download leaves no file and an older file of
// the same name stays; a body cut without a Content-Length is caught by its kind.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <chrono>
#include <thread>
#include <vector>

#include "NetTestKit.h"
#include "app/base/StoredFile.h"
#include "engine/Downloader.h"
#include "engine/FileUtils.h"
#include "net/DownloadCheck.h"
#include "support/TinyPng.h"
#include "support/ZipBuilder.h"

namespace {

using testsupport::pngNamed;
using testsupport::tinyPng;

// ---- The checks on whole bytes ----

struct BytesCase {
    // Becomes the last part of the test's name, as in
    // Kinds/DownloadBytes.AreKeptOnlyWhenTheyAreWhatTheKindSays/wholePng. GoogleTest accepts
    // letters and digits there, so a space, a dash or a name used twice stops the whole run.
    const char* name;
    DownloadRule rule;
    // A plain literal ends at its first zero byte, so a case with a zero inside has to be built
    // with an explicit length.
    std::string bytes;
    bool kept;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BytesCase. Without it a failure would dump the raw bytes of the struct instead of the case's
// name.
void PrintTo(const BytesCase& c, std::ostream* os) { *os << c.name; }

class DownloadBytes : public ::testing::TestWithParam<BytesCase> {};

TEST_P(DownloadBytes, AreKeptOnlyWhenTheyAreWhatTheKindSays) {
    const BytesCase& c = GetParam();
    std::string why;
    // Goes straight to the check, with no server or file involved. The reason is streamed so that
    // a case refused by mistake says why.
    EXPECT_EQ(downloadcheck::acceptBytes(c.rule, reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                         c.bytes.size(), &why),
              c.kept)
        << why;
    // A refusal has to give its reason; for kept bytes nothing is asked of the text.
    if (!c.kept) {
        EXPECT_FALSE(why.empty());
    }
}

// Builds a rule with a cap low enough to be crossed by a few bytes. The default of -1 sets no size
// to meet: pictureAtItsCap is kept with it.
DownloadRule small(DownloadKind kind, std::int64_t cap, std::int64_t expected = -1) {
    return {kind, cap, expected};
}

// Shared by the whole and the cut case, which thus differ by the last ten bytes alone. A zip ends
// with its end-of-directory record of at least 22 bytes, so that cut lands inside it.
const std::string kZip = testsupport::archiveBytes({{"a.bin", "AAAA"}});

// Firmware has no signature to look for, so its cases mark out what counts as a web page. One
// leading '<' or a few newline bytes are still an image, while markup is refused in either letter
// case and behind blanks or a byte order mark. Those two images need their lengths 5 and 4: cut at
// the zero byte, the second would be just "\n\r", as blank as blankPageAsFirmware. Sizes are
// exact: "1234" fails a cap of 3, meets an expected 4 and misses an expected 5.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DownloadBytes,
    ::testing::Values(
        BytesCase{"wholePng", DownloadRule::picture(), tinyPng(), true},
        BytesCase{"pngCutShort", DownloadRule::picture(), tinyPng().substr(0, 40), false},
        BytesCase{"jpeg", DownloadRule::picture(), testsupport::jpegLike(), true},
        BytesCase{"jpegCutShort", DownloadRule::picture(), testsupport::jpegLike().substr(0, 10), false},
        BytesCase{"errorPageAsPicture", DownloadRule::picture(), "<html><body>502 Bad Gateway</body></html>",
                  false},
        BytesCase{"emptyPicture", DownloadRule::picture(), "", false},
        BytesCase{"pictureOverItsCap", small(DownloadKind::Picture, 60), pngNamed("0123456789"), false},
        BytesCase{"pictureAtItsCap", small(DownloadKind::Picture, 67), tinyPng(), true},
        BytesCase{"wholeZip", DownloadRule::package(), kZip, true},
        BytesCase{"zipCutShort", DownloadRule::package(), kZip.substr(0, kZip.size() - 10), false},
        BytesCase{"errorPageAsZip", DownloadRule::package(), "<html>404</html>", false},
        BytesCase{"firmwareOfAnyBytes", DownloadRule::firmware(), "\x01\x02", true},
        BytesCase{"firmwareStartingWithALessThan", DownloadRule::firmware(),
                  std::string("<\x00\x20\x91\x02", 5), true},
        BytesCase{"firmwareStartingWithNewlineBytes", DownloadRule::firmware(),
                  std::string("\n\r\x00\x3c", 4), true},
        BytesCase{"doctypePageAsFirmware", DownloadRule::firmware(),
                  "<!DOCTYPE html><html><body>404 Not Found</body></html>", false},
        BytesCase{"lowerCaseDoctypeAsFirmware", DownloadRule::firmware(), "<!doctype html>", false},
        BytesCase{"htmlPageAsFirmware", DownloadRule::firmware(), "<HTML><body>502</body></HTML>", false},
        BytesCase{"spacedMarkupAsFirmware", DownloadRule::firmware(),
                  "\r\n  \t<?xml version=\"1.0\"?><Error/>", false},
        BytesCase{"markedTextAsFirmware", DownloadRule::firmware(), "\xEF\xBB\xBF<html></html>", false},
        BytesCase{"blankPageAsFirmware", DownloadRule::firmware(), "\n\n   \n", false},
        BytesCase{"emptyFirmware", DownloadRule::firmware(), "", false},
        BytesCase{"firmwareOverItsCap", small(DownloadKind::Firmware, 3), "1234", false},
        BytesCase{"catalogueSizeMet", small(DownloadKind::Firmware, 100, 4), "1234", true},
        BytesCase{"catalogueSizeMissed", small(DownloadKind::Firmware, 100, 5), "1234", false}),
    [](const ::testing::TestParamInfo<BytesCase>& info) { return info.param.name; });

TEST(DownloadRules, EachKindHasItsCap) {
    // 4,194,304 bytes; the two below are 16,777,216 and 536,870,912. A changed cap has to be
    // changed here too.
    EXPECT_EQ(DownloadRule::picture().maxBytes, 4 * 1024 * 1024);
    EXPECT_EQ(DownloadRule::firmware().maxBytes, 16 * 1024 * 1024);
    EXPECT_EQ(DownloadRule::package().maxBytes, 512ll * 1024 * 1024);
}

// ---- Downloads ----

// Answers every request with the given bytes (status line, head and body as they stand) and
// closes the connection: with no Content-Length the body ends where the connection does.
class RawServer {
public:
    // If a step of the set-up fails, the constructor returns early with port_ still 0 and no
    // thread started.
    explicit RawServer(std::string reply) : reply_(std::move(reply)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port is 0 and bind lets the system pick a free one. getsockname then
        // reads the choice back, and tests running side by side do not fight over a fixed port.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 8) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        // Serves one connection at a time. The thread holds this, so the object must stay where it
        // is until the destructor has joined it.
        thread_ = std::thread([this] {
            for (;;) {
                const int fd = ::accept(listener_, nullptr, nullptr);
                // accept fails once the destructor shuts the listener down, which ends the loop. A
                // connection that still slips in after stopping_ is set is closed unanswered.
                if (fd < 0 || stopping_) {
                    if (fd >= 0) ::close(fd);
                    return;
                }
                std::string head;
                char c;
                // Reads up to the blank line that ends the request's head. The size test comes
                // first because size() - 4 would wrap round on a shorter string and compare would
                // throw.
                while (head.size() < 4 || head.compare(head.size() - 4, 4, "\r\n\r\n") != 0) {
                    // A client that goes away early ends the reading, not the server; the loop
                    // goes on to the next connection.
                    if (::recv(fd, &c, 1, 0) != 1) break;
                    head += c;
                }
                ::send(fd, reply_.data(), reply_.size(), MSG_NOSIGNAL);
                ::shutdown(fd, SHUT_RDWR);
                ::close(fd);
            }
        });
    }
    ~RawServer() {
        // Set before the listener is shut down, so that the thread sees it when accept returns.
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        // After a failed set-up there is no thread, and joining one that was not started would
        // throw.
        if (thread_.joinable()) thread_.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    std::string reply_;
    int listener_ = -1;
    int port_ = 0;
    // Written by the test's thread and read by the server's, hence atomic.
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

class DownloadsTest : public nettest::NetTest {
protected:
    // Counts rather than flags, so that a download reporting twice, or both ways, shows up as a
    // wrong number. On success code stays 0.
    struct Outcome {
        int successes = 0;
        int failures = 0;
        int code = 0;
        std::string storagePath;
    };
    // One checked download on a downloader of its own, until it reports.
    Outcome fetch(const DownloadRule& rule, const std::string& url, const std::string& path) {
        Outcome outcome;
        // On the heap because the last callback given to start releases it. The callbacks refer to
        // this function's locals, so the wait below has to come before the return.
        auto downloader = std::make_unique<engine::Downloader>();
        downloadcheck::start(
            *downloader, rule, url, path, "id",
            [&](const engine::DownloadTask& task) {
                ++outcome.successes;
                outcome.storagePath = task.storagePath;
            },
            [&](const engine::DownloadTask& task, int code, int, const std::string&) {
                ++outcome.failures;
                outcome.code = code;
                outcome.storagePath = task.storagePath;
            },
            nullptr, [&] { downloader.reset(); });
        // EXPECT and not ASSERT, since GoogleTest's ASSERT macros return nothing and this function
        // returns a value.
        EXPECT_TRUE(waitFor([&] { return outcome.successes + outcome.failures > 0; }));
        // A few more frames, in which a second report would still be counted.
        step(5);
        return outcome;
    }
    engine::FileUtils* files() const { return engine::FileUtils::getInstance(); }
    // Nothing of the download beside the path: no staging file, no temporary file.
    void expectNoLeftovers() {
        for (const std::string& name : tempDir_.list())
            EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
    }
};

TEST_F(DownloadsTest, AWholePictureIsKeptUnderItsPath) {
    server_.serveFile("/p/a.png", pngNamed("a"));
    const Outcome outcome = fetch(DownloadRule::picture(), server_.url("/p/a.png"), tempDir_.file("a.png"));
    EXPECT_EQ(outcome.successes, 1);
    // The task must name the path asked for, not the hidden staging file beside it.
    EXPECT_EQ(outcome.storagePath, tempDir_.file("a.png"));
    EXPECT_EQ(tempDir_.read("a.png"), pngNamed("a"));
    expectNoLeftovers();
}

TEST_F(DownloadsTest, ADownloadAKillCutShortIsRemovedAtTheNextLaunch) {
    // What a kill leaves between the transfer's end and the check: the staging file.
    tempDir_.write("sensor/.a.bin.tmp-verify", "HALF");
    tempDir_.write("sensor/a.bin", "MINE");
    // The sweep starts at the top folder and has to reach into sensor. Its result of 1 counts the
    // staging file; a.bin beside it is not touched.
    EXPECT_EQ(storedfile::removeStaleTemporaries(tempDir_.path()), 1);
    EXPECT_FALSE(tempDir_.exists("sensor/.a.bin.tmp-verify"));
    EXPECT_EQ(tempDir_.read("sensor/a.bin"), "MINE");
}

TEST_F(DownloadsTest, AnErrorPageWithStatus200IsRefusedAndTheOlderFileStays) {
    tempDir_.write("a.png", pngNamed("old"));
    server_.serveFile("/p/a.png", "<html><body>502 Bad Gateway</body></html>");
    const Outcome outcome = fetch(DownloadRule::picture(), server_.url("/p/a.png"), tempDir_.file("a.png"));
    EXPECT_EQ(outcome.failures, 1);
    // This code tells a refusal of the content from a transfer that failed: the page itself came
    // down whole.
    EXPECT_EQ(outcome.code, downloadcheck::kRefused);
    EXPECT_EQ(tempDir_.read("a.png"), pngNamed("old"));
    expectNoLeftovers();
}

TEST_F(DownloadsTest, AnErrorPageServedAsFirmwareIsRefusedAndTheOlderImageStays) {
    tempDir_.write("a.bin", "\x02\x01OLD");
    // The newline ahead of the doctype makes the check look past blanks before it judges the first
    // character.
    server_.serveFile("/f/a.bin", "\n<!DOCTYPE html>\n<html><body>Service Unavailable</body></html>\n");
    const Outcome outcome = fetch(DownloadRule::firmware(), server_.url("/f/a.bin"), tempDir_.file("a.bin"));
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.code, downloadcheck::kRefused);
    EXPECT_EQ(tempDir_.read("a.bin"), "\x02\x01OLD");
    expectNoLeftovers();
}

TEST_F(DownloadsTest, ADownloadOverItsCapIsGivenUpAndLeavesNoFile) {
    // 4,096 bytes more than the picture cap, so the excess is well clear of the limit itself.
    server_.serveFile("/p/big.png", std::string(DownloadRule::kPictureCap + 4096, 'x'));
    const Outcome outcome =
        fetch(DownloadRule::picture(), server_.url("/p/big.png"), tempDir_.file("big.png"));
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.code, downloadcheck::kRefused);
    EXPECT_FALSE(tempDir_.exists("big.png"));
    expectNoLeftovers();
}

// The whole file can be down before the engine thread sees the first report of its size.
TEST_F(DownloadsTest, AnOversizedFileThatArrivedWholeBeforeItsSizeWasSeenLeavesNoFile) {
    server_.serveFile("/p/big.png", std::string(DownloadRule::kPictureCap + 4096, 'x'));
    Outcome outcome;
    // Written out instead of calling fetch, which would run frames straight away; here the
    // transfer has to get ahead of them.
    auto downloader = std::make_unique<engine::Downloader>();
    downloadcheck::start(
        *downloader, DownloadRule::picture(), server_.url("/p/big.png"), tempDir_.file("big.png"), "id",
        [&](const engine::DownloadTask&) { ++outcome.successes; },
        [&](const engine::DownloadTask&, int code, int, const std::string&) {
            ++outcome.failures;
            outcome.code = code;
        },
        nullptr, [&] { downloader.reset(); });
    // This loop sleeps and runs no frames, so the engine thread handles no report while the file
    // comes down. The deadline keeps a transfer that never arrives from hanging the run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!tempDir_.exists(".big.png.tmp-verify") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(tempDir_.exists(".big.png.tmp-verify"));
    // The first frames since the start run here, and the refusal is delivered in them.
    EXPECT_TRUE(waitFor([&] { return outcome.successes + outcome.failures > 0; }));
    step(5);
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_EQ(outcome.code, downloadcheck::kRefused);
    EXPECT_FALSE(tempDir_.exists("big.png"));
    expectNoLeftovers();
}

TEST_F(DownloadsTest, ANonSuccessStatusIsNoDownload) {
    // A bare head with no body. An empty file must not be stored in its place.
    RawServer moved("HTTP/1.1 304 Not Modified\r\nConnection: close\r\n\r\n");
    const Outcome outcome = fetch(DownloadRule::firmware(), moved.url("/a.bin"), tempDir_.file("a.bin"));
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_FALSE(tempDir_.exists("a.bin"));
    expectNoLeftovers();
}

TEST_F(DownloadsTest, ABodyCutWithoutAContentLengthIsCaughtByItsKind) {
    // The long name makes the picture more than 5,000 bytes, so the first 2,000 keep a good
    // beginning and lose the end. A check of the opening bytes alone would let it through.
    const std::string png = pngNamed(std::string(5000, 'p'));
    const std::string zip = testsupport::archiveBytes({{"a.bin", std::string(3000, 'a')}});
    struct Case {
        const char* name;
        DownloadRule rule;
        std::string body;
    };
    for (const Case& c : {Case{"picture", DownloadRule::picture(), png.substr(0, 2000)},
                          Case{"package", DownloadRule::package(), zip.substr(0, zip.size() / 2)}}) {
        SCOPED_TRACE(c.name);
        // Each pass has its own server, gone with its thread at the end of the pass. Both kinds
        // use the path f, which must be absent again for the next one.
        RawServer cut("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + c.body);
        const Outcome outcome = fetch(c.rule, cut.url("/f"), tempDir_.file("f"));
        EXPECT_EQ(outcome.successes, 0);
        EXPECT_EQ(outcome.code, downloadcheck::kRefused);
        EXPECT_FALSE(tempDir_.exists("f"));
    }
    // The same bytes whole pass.
    RawServer whole("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + png);
    // Shows that the missing Content-Length is not itself the ground for refusal.
    EXPECT_EQ(fetch(DownloadRule::picture(), whole.url("/f"), tempDir_.file("f")).successes, 1);
    EXPECT_EQ(tempDir_.read("f"), png);
}

TEST_F(DownloadsTest, ANoticePictureThatIsNoPictureIsNotCountedOrStored) {
    // The bad picture comes first, so storing the second shows that one refusal does not stop the
    // rest.
    server_.setNotices({{"<html>error</html>", ""}, {pngNamed("1"), ""}});
    net()->noticeLoginHttpPost();
    ASSERT_TRUE(waitFor([&] { return net()->getINoticeCurCount() == 1; }));
    // The log counts pictures from 1 and the file names from 0: "picture 1" here is notice_0.png.
    // Both waits are needed, as the two downloads may finish in either order.
    ASSERT_TRUE(waitFor([] { return engine::Log::recentContains("notice picture 1 not kept"); }));
    // Extra frames, in which a late change to the count would show in the check that follows.
    step(10);
    EXPECT_EQ(net()->getINoticeCurCount(), 1);
    // One picture of two is missing, so the notices do not count as down.
    EXPECT_FALSE(net()->getBIsNoticeDown());
    EXPECT_FALSE(files()->isFileExist(NetRequest::noticeFolder() + "notice_0.png"));
    EXPECT_EQ(files()->getStringFromFile(NetRequest::noticeFolder() + "notice_1.png"), pngNamed("1"));
}

}  // namespace
