// Transfer files cut into data frames, file sizes and checksums, dotted version
// comparisons and the end-of-update dialogs.
#include "link/BlueService.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "link/commands/QVFileCommand.h"
#include "link/commands/QVFileDataCommand.h"

namespace {

constexpr int kShortFileBytes = 14;
constexpr int kLongFileBytes = 194;
constexpr int kLongChecksumIndex = BlueService::kLongFrameSize - 2;
constexpr float kPopDelay = 0.01f;
constexpr int kUpdateEndZOrder = 100;

std::vector<long> versionParts(const std::string& text) {
    std::vector<std::string> pieces;
    BlueService::split(text, ".", pieces);
    std::vector<long> parts;
    for (const std::string& piece : pieces) parts.push_back(std::strtol(piece.c_str(), nullptr, 10));
    return parts;
}

long partAt(const std::vector<long>& parts, std::size_t i) { return i < parts.size() ? parts[i] : 0; }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

}  // namespace

void BlueService::getFileBinaryDataContent(const std::string& name) {
    m_FileContent.clear();
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + name;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::log("error: the transfer file %s cannot be read", name.c_str());
        return;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    int frameSize;
    int fileBytes;
    if (m_eUpdateFirmSendType == UpdateFirmFrames20) {
        frameSize = kFrameSize;
        fileBytes = kShortFileBytes;
    } else if (m_eUpdateFirmSendType == UpdateFirmFrames200) {
        frameSize = kLongFrameSize;
        fileBytes = kLongFileBytes;
    } else {
        return;
    }
    const QVFrame header = QVFileDataCommand().toFrame();
    m_FileContent.reserve((bytes.size() + static_cast<std::size_t>(fileBytes) - 1) /
                          static_cast<std::size_t>(fileBytes));
    for (std::size_t at = 0; at < bytes.size(); at += static_cast<std::size_t>(fileBytes)) {
        ByteArray frame(static_cast<std::size_t>(frameSize), 0);
        std::copy(header.begin(), header.begin() + 4, frame.begin());
        const std::size_t n = std::min(bytes.size() - at, static_cast<std::size_t>(fileBytes));
        std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                  bytes.begin() + static_cast<std::ptrdiff_t>(at + n), frame.begin() + 4);
        frame[static_cast<std::size_t>(frameSize - 2)] =
            QVCommand::xorOf(frame.data(), static_cast<std::size_t>(frameSize - 2));
        frame[static_cast<std::size_t>(frameSize - 1)] = QVCommand::kEndByte;
        m_FileContent.push_back(std::move(frame));
    }
    static_assert(kLongChecksumIndex == 198, "XOR of bytes 0-197 in byte 198");
}

long BlueService::getFileByteSizess(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        engine::log("error: %s cannot be opened", path.c_str());
        return -1;
    }
    return static_cast<long>(in.tellg());
}

long BlueService::file_size(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        engine::log("error: %s cannot be opened", path.c_str());
        return -1;
    }
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fclose(file);
    return size;
}

int BlueService::getZuFromFiless(const std::string& path) {
    const long size = getFileByteSizess(path);
    if (size < 0) return 1;
    return static_cast<int>(size / kShortFileBytes + (size % kShortFileBytes != 0 ? 1 : 0));
}

unsigned char* BlueService::getHexFun(const std::string& text) {
    auto* bytes = new unsigned char[kFrameSize]();
    const std::size_t digits = std::min<std::size_t>(text.size(), 2 * kFrameSize);
    for (std::size_t i = 0; i < digits; i += 2) {
        const int high = hexDigit(text[i]);
        const int low = i + 1 < digits ? hexDigit(text[i + 1]) : 0;
        bytes[i / 2] = static_cast<unsigned char>(((high < 0 ? 0 : high) << 4) | (low < 0 ? 0 : low));
    }
    std::string line;
    char piece[8];
    for (int i = 0; i < kFrameSize; ++i) {
        std::snprintf(piece, sizeof piece, "0x%02X ", bytes[i]);
        line += piece;
    }
    std::printf("%s\n", line.c_str());
    return bytes;
}

bool BlueService::checkHexfromByte(const unsigned char* frame) {
    return frame && frame[QVCommand::kChecksumIndex] == QVCommand::checksumOf(frame);
}

bool BlueService::copyFile(const std::string& name) {
    if (!QVFileCommand::staysInFolder(name)) {
        engine::log("copyFile: %s would leave the writable folder; nothing copied", name.c_str());
        return false;
    }
    auto* files = engine::FileUtils::getInstance();
    const std::string source = files->fullPathForFilename(name);
    const std::vector<unsigned char> bytes =
        source.empty() ? std::vector<unsigned char>() : files->getDataFromFile(source);
    if (bytes.empty()) return false;
    const std::string target = files->getWritablePath() + name;
    files->createDirectory(target.substr(0, target.rfind('/')));
    return files->writeDataToFile(bytes, target);
}

bool BlueService::isUpdateCompareV(const std::string& current, const std::string& other) {
    const std::vector<long> a = versionParts(current);
    const std::vector<long> b = versionParts(other);
    for (std::size_t i = 0; i < 3; ++i) {
        if (partAt(b, i) != partAt(a, i)) return partAt(b, i) > partAt(a, i);
    }
    return false;
}

bool BlueService::isEqualCompareV(const std::string& a, const std::string& b) {
    const std::vector<long> x = versionParts(a);
    const std::vector<long> y = versionParts(b);
    for (std::size_t i = 0; i < 3; ++i) {
        if (partAt(x, i) != partAt(y, i)) return false;
    }
    return true;
}

bool BlueService::addDataByVersion(const std::string& a, const std::string& b) {
    const std::vector<long> x = a.empty() ? std::vector<long>() : versionParts(a);
    const std::vector<long> y = versionParts(b);
    if (x.empty() || x.size() != y.size()) return true;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i] != y[i]) return x[i] > y[i];
    }
    return true;
}

void BlueService::firmWarePopCallFun(int kind, int target) { firmwarePop(kind, target); }

void BlueService::firmwarePop(int kind, int target) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    auto show = engine::CallFunc::create([kind, target] {
        AudioCache::getInstance()->playEffect("warn.wav", false);
        auto* texts = CultrureService::getInstance();
        std::string content;
        std::string confirm;
        std::string cancel;
        int state = -1;
        switch (kind) {
            case FirmwarePopDisconnected:
                content = "Bluetooth disconnected";
                confirm = "Re-connect";
                cancel = texts->getString("Cancel");
                state = StateBlueAutoConnectLayer;
                break;
            case FirmwarePopCompleted:
                content = "updating completed";
                confirm = "OK";
                state = StateAllUpdateLayer;
                break;
            case FirmwarePopDataError:
                content = "Update Data error";
                confirm = "OK";
                if (target == 2) state = StateSoundUpdateScene;
                if (target == 1) state = StateFirmwareUpdateScene;
                break;
            default:
                return;
        }
        if (!hooks().showPrompt) return;
        LinkPrompt prompt;
        prompt.content = texts->getString(content);
        prompt.confirmText = texts->getString(confirm);
        prompt.cancelText = std::move(cancel);
        prompt.zOrder = kUpdateEndZOrder;
        if (state >= 0) {
            prompt.onConfirm = [state] {
                GameSceneManager::getInstance()->changeCurScene(static_cast<eGameState>(state), 0);
            };
        }
        hooks().showPrompt(std::move(prompt));
    });
    scene->runAction(engine::Sequence::create(engine::DelayTime::create(kPopDelay), show));
}
