#include "link/commands/QVFileCommand.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "link/commands/QVEndDataCommand.h"
#include "link/commands/QVFileDataCommand.h"
#include "link/commands/QVStartDataCommand.h"

namespace {

constexpr int kFileBytes = 14;

}  // namespace

QVFileCommand::QVFileCommand(std::string name) { copyFile(std::move(name)); }

QVFileCommand::~QVFileCommand() {
    for (QVCommand* frame : m_frames) frame->release();
    m_frames.clear();
}

bool QVFileCommand::staysInFolder(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t slash = name.find('/', start);
        const std::string part =
            name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (unsigned char c : part) {
            if (c < 0x20 || c == 0x7F || c == '\\') return false;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

bool QVFileCommand::copyFile(std::string name) {
    auto* files = engine::FileUtils::getInstance();
    if (!staysInFolder(name)) {
        engine::log("QVFileCommand: %s would leave the writable folder; nothing copied", name.c_str());
        m_copyPath.clear();
        return false;
    }
    const std::string source = files->fullPathForFilename(name);
    const std::vector<unsigned char> bytes =
        source.empty() ? std::vector<unsigned char>() : files->getDataFromFile(source);
    m_copyPath = files->getWritablePath() + name;
    const std::size_t slash = m_copyPath.rfind('/');
    if (slash != std::string::npos) files->createDirectory(m_copyPath.substr(0, slash));
    std::ofstream out(m_copyPath, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return out.good() && !bytes.empty();
}

long QVFileCommand::getFileByteSize() {
    if (m_copyPath.empty()) return 0;
    std::ifstream in(m_copyPath, std::ios::binary | std::ios::ate);
    return in ? static_cast<long>(in.tellg()) : 0;
}

std::vector<unsigned char> QVFileCommand::getFileBinaryData() {
    if (m_copyPath.empty()) return {};
    std::ifstream in(m_copyPath, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int QVFileCommand::getZuFromFile() {
    const long size = getFileByteSize();
    return static_cast<int>(size / kFileBytes + (size % kFileBytes != 0 ? 1 : 0));
}

QVCommand* QVFileCommand::dataFrame(const std::vector<unsigned char>& bytes, int n) {
    auto* frame = new QVFileDataCommand();
    if (n < 1) return frame;
    const std::size_t from = static_cast<std::size_t>(n - 1) * kFileBytes;
    unsigned char* buffer = frame->getMESSY();
    for (std::size_t i = 0; i < static_cast<std::size_t>(kFileBytes) && from + i < bytes.size(); ++i) {
        buffer[4 + i] = bytes[from + i];
    }
    return frame;
}

QVCommand* QVFileCommand::getOneMessage(int n) { return dataFrame(getFileBinaryData(), n); }

std::vector<QVCommand*> QVFileCommand::toVectorCommands(int a, int b, int c, int d, int count) {
    const std::vector<unsigned char> bytes = getFileBinaryData();
    const int frames = static_cast<int>(bytes.size() / kFileBytes + (bytes.size() % kFileBytes != 0 ? 1 : 0));
    m_frames.push_back(new QVStartDataCommand(a, b, c, d, count));
    for (int n = 1; n <= frames; ++n) m_frames.push_back(dataFrame(bytes, n));
    m_frames.push_back(new QVEndDataCommand(a, b, c, d, count));
    std::vector<QVCommand*> copy = m_frames;
    for (QVCommand* frame : copy) frame->retain();
    return copy;
}
