#include "net/DownloadCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/Downloader.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The last chunk of every PNG: length 0, "IEND", its CRC.
constexpr unsigned char kPngEnd[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
constexpr unsigned char kZipLocalHeader[] = {'P', 'K', 3, 4};
constexpr unsigned char kZipEndRecord[] = {'P', 'K', 5, 6};
// The end record is 22 bytes plus a comment of at most 65,535.
constexpr std::size_t kZipTailSearch = 22 + 65535;

bool startsWith(const unsigned char* data, std::size_t size, const unsigned char* what, std::size_t n) {
    return size >= n && std::memcmp(data, what, n) == 0;
}

bool endsWith(const unsigned char* data, std::size_t size, const unsigned char* what, std::size_t n) {
    return size >= n && std::memcmp(data + size - n, what, n) == 0;
}

// How much of the start a firmware file is looked at for signs of a text page.
constexpr std::size_t kTextSearch = 64;

bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool startsWithText(const unsigned char* data, std::size_t size, const char* what) {
    const std::size_t n = std::strlen(what);
    if (size < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = data[i];
        const unsigned char lower = c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
        if (lower != static_cast<unsigned char>(what[i])) return false;
    }
    return true;
}

// An error page served in place of a firmware image: "<!DOCTYPE", "<html", or a "<" after
// leading white space (a UTF-8 byte order mark counts as such). A firmware image is binary;
// the catalogues give no size that would tell the two apart.
bool looksLikeTextPage(const unsigned char* head, std::size_t size) {
    std::size_t i = 0;
    bool spaced = false;
    if (size >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) {
        i = 3;
        spaced = true;
    }
    while (i < size && isSpace(head[i])) {
        ++i;
        spaced = true;
    }
    if (i >= size) return spaced;
    if (spaced && head[i] == '<') return true;
    return startsWithText(head + i, size - i, "<!doctype") || startsWithText(head + i, size - i, "<html");
}

// Head and tail are what the kind checks read; `total` is the whole size.
bool acceptParts(const DownloadRule& rule, const unsigned char* head, std::size_t headSize,
                 const unsigned char* tail, std::size_t tailSize, std::int64_t total, std::string* why) {
    auto refuse = [why](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    if (total <= 0) return refuse("empty download");
    if (rule.maxBytes > 0 && total > rule.maxBytes)
        return refuse("download larger than " + std::to_string(rule.maxBytes) + " bytes");
    if (rule.expectedSize >= 0 && total != rule.expectedSize)
        return refuse("download of " + std::to_string(total) + " bytes, the catalogue says " +
                      std::to_string(rule.expectedSize));
    switch (rule.kind) {
        case DownloadKind::Picture: {
            const unsigned char jpegStart[] = {0xFF, 0xD8, 0xFF};
            const unsigned char jpegEnd[] = {0xFF, 0xD9};
            if (startsWith(head, headSize, kPngSignature, sizeof kPngSignature)) {
                if (!endsWith(tail, tailSize, kPngEnd, sizeof kPngEnd)) return refuse("picture cut short");
                return true;
            }
            if (startsWith(head, headSize, jpegStart, sizeof jpegStart)) {
                if (!endsWith(tail, tailSize, jpegEnd, sizeof jpegEnd)) return refuse("picture cut short");
                return true;
            }
            return refuse("not a picture");
        }
        case DownloadKind::Package: {
            if (!startsWith(head, headSize, kZipLocalHeader, sizeof kZipLocalHeader))
                return refuse("not a zip archive");
            const std::size_t from = tailSize > kZipTailSearch ? tailSize - kZipTailSearch : 0;
            for (std::size_t i = tailSize >= 22 ? tailSize - 22 + 1 : 0; i-- > from;) {
                if (std::memcmp(tail + i, kZipEndRecord, sizeof kZipEndRecord) == 0) return true;
            }
            return refuse("zip archive cut short");
        }
        case DownloadKind::Firmware:
            if (looksLikeTextPage(head, std::min(headSize, kTextSearch)))
                return refuse("a text page, not a firmware image");
            return true;
    }
    return true;
}

}  // namespace

namespace downloadcheck {

bool acceptBytes(const DownloadRule& rule, const unsigned char* data, std::size_t size, std::string* why) {
    return acceptParts(rule, data, size, data, size, static_cast<std::int64_t>(size), why);
}

bool acceptFile(const DownloadRule& rule, const std::string& path, std::string* why) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        if (why) *why = "no file";
        return false;
    }
    const std::int64_t total = static_cast<std::int64_t>(in.tellg());
    if (total <= 0 || (rule.maxBytes > 0 && total > rule.maxBytes))
        return acceptParts(rule, nullptr, 0, nullptr, 0, total, why);
    const std::size_t headSize =
        static_cast<std::size_t>(std::min<std::int64_t>(total, static_cast<std::int64_t>(kTextSearch)));
    const std::size_t tailSize =
        static_cast<std::size_t>(std::min<std::int64_t>(total, static_cast<std::int64_t>(kZipTailSearch)));
    std::vector<unsigned char> head(headSize), tail(tailSize);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(headSize));
    in.seekg(total - static_cast<std::int64_t>(tailSize));
    in.read(reinterpret_cast<char*>(tail.data()), static_cast<std::streamsize>(tailSize));
    if (!in) {
        if (why) *why = "cannot read the download";
        return false;
    }
    return acceptParts(rule, head.data(), headSize, tail.data(), tailSize, total, why);
}

namespace {

struct Checked {
    DownloadRule rule;
    std::string path;
    Success success;
    Failure failure;
    Progress progress;
    std::function<void()> abandon;
    bool ended = false;  // refused while running: later reports are ignored
};

engine::DownloadTask finalTask(const engine::DownloadTask& task, const std::string& path) {
    engine::DownloadTask out = task;
    out.storagePath = path;
    return out;
}

}  // namespace

void start(engine::Downloader& downloader, const DownloadRule& rule, const std::string& url,
           const std::string& path, const std::string& identifier, Success success, Failure failure,
           Progress progress, std::function<void()> abandon) {
    auto state = std::make_shared<Checked>();
    state->rule = rule;
    state->path = path;
    state->success = std::move(success);
    state->failure = std::move(failure);
    state->progress = std::move(progress);
    state->abandon = std::move(abandon);
    // Named as the app's temporary files are, so a launch removes one that a kill left.
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string staging = folder + "." + path.substr(folder.size()) + ".tmp-verify";

    downloader.onTaskProgress = [state, staging](const engine::DownloadTask& task, std::int64_t received,
                                                 std::int64_t expected) {
        if (state->ended) return;
        const std::int64_t cap = state->rule.maxBytes;
        if (cap > 0 && (received > cap || expected > cap)) {
            state->ended = true;
            const Failure failure = state->failure;
            const engine::DownloadTask reported = finalTask(task, state->path);
            // Ending the downloader drops its temporary file; a transfer that had already
            // finished when this report came has left its staging file, which goes too.
            if (state->abandon) state->abandon();
            engine::FileUtils::getInstance()->removeFile(staging);
            engine::log("download refused: larger than %lld bytes", static_cast<long long>(cap));
            if (failure)
                failure(reported, kRefused, 0, "download larger than " + std::to_string(cap) + " bytes");
            return;
        }
        if (state->progress) state->progress(finalTask(task, state->path), received, expected);
    };
    downloader.onTaskError = [state](const engine::DownloadTask& task, int code, int internal,
                                     const std::string& text) {
        if (state->ended) return;
        state->ended = true;
        if (state->failure) state->failure(finalTask(task, state->path), code, internal, text);
    };
    downloader.onFileTaskSuccess = [state, staging](const engine::DownloadTask& task) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        if (state->ended) {
            files->removeFile(staging);
            return;
        }
        state->ended = true;
        const engine::DownloadTask reported = finalTask(task, state->path);
        std::string why;
        if (!acceptFile(state->rule, staging, &why)) {
            files->removeFile(staging);
            engine::log("download refused: %s", why.c_str());
            if (state->failure) state->failure(reported, kRefused, 0, why);
            return;
        }
        if (std::rename(staging.c_str(), state->path.c_str()) != 0) {
            files->removeFile(staging);
            if (state->failure)
                state->failure(reported, engine::Downloader::ERROR_FILE, 0,
                               "cannot move the download into place");
            return;
        }
        if (state->success) state->success(reported);
    };
    downloader.createDownloadFileTask(url, staging, identifier);
}

}  // namespace downloadcheck
