#pragma once
// What a download must be before the app keeps it. Each kind has a size cap; a picture must
// be a whole PNG or JPEG, a package a whole zip archive, a firmware file not empty and no
// text page. A file
// download goes to "<folder>/.<name>.tmp-verify" and is renamed to its path only when it
// passed, so a refused download leaves no file and an older file of the same name stays.
// Engine thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Downloader;
struct DownloadTask;
}  // namespace engine

enum class DownloadKind { Picture, Firmware, Package };

struct DownloadRule {
    DownloadKind kind = DownloadKind::Firmware;
    std::int64_t maxBytes = 0;
    std::int64_t expectedSize = -1;  // the size a catalogue gives; -1 when it gives none

    static constexpr std::int64_t kPictureCap = 4ll * 1024 * 1024;
    static constexpr std::int64_t kFirmwareCap = 16ll * 1024 * 1024;
    // As much as an archive may unpack to.
    static constexpr std::int64_t kPackageCap = 512ll * 1024 * 1024;

    static DownloadRule picture() { return {DownloadKind::Picture, kPictureCap, -1}; }
    static DownloadRule firmware() { return {DownloadKind::Firmware, kFirmwareCap, -1}; }
    static DownloadRule package() { return {DownloadKind::Package, kPackageCap, -1}; }
};

namespace downloadcheck {

// The failure code a refused download reports (beside the downloader's own codes).
constexpr int kRefused = -5;

// Whether bytes received whole are what the rule asks for; *why says what is wrong.
bool acceptBytes(const DownloadRule& rule, const unsigned char* data, std::size_t size, std::string* why);
// The same for a file on disk.
bool acceptFile(const DownloadRule& rule, const std::string& path, std::string* why);

using Success = std::function<void(const engine::DownloadTask& task)>;
using Failure = std::function<void(const engine::DownloadTask& task, int errorCode, int internalCode,
                                   const std::string& text)>;
using Progress =
    std::function<void(const engine::DownloadTask& task, std::int64_t received, std::int64_t expected)>;

// Starts a file task on the downloader with handlers that hold it to the rule; the reports
// carry the task with its final storage path. A transfer that passes the cap while it runs
// is given up at once: `abandon` (when set) ends the downloader, and the failure is reported.
// The downloader's handlers are replaced.
void start(engine::Downloader& downloader, const DownloadRule& rule, const std::string& url,
           const std::string& path, const std::string& identifier, Success success, Failure failure,
           Progress progress = nullptr, std::function<void()> abandon = nullptr);

}  // namespace downloadcheck
