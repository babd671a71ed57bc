#include "net/uploadFile.h"

#include <curl/curl.h>
#include <dirent.h>
#include <sys/stat.h>

#include <ctime>

#include <rapidjson/document.h>

#include "app/base/JsonRead.h"
#include "app/base/Md5.h"
#include "config/ConfigDataManager.h"
#include "engine/Log.h"
#include "engine/RunQueue.h"
#include "net/NetRequest.h"
#include "net/NetSettings.h"

uploadFile* uploadFile::m_inst = nullptr;

namespace {

// The reply is a short solution text.
constexpr std::size_t kReplyCap = NetRequest::kSmallReplyCap;

std::string md5Hex(const std::string& text) {
    char out[33] = {0};
    lutil_md5_data(reinterpret_cast<const unsigned char*>(text.data()),
                   static_cast<unsigned int>(text.size()), out);
    return out;
}

}  // namespace

uploadFile::Hooks& uploadFile::hooks() {
    static Hooks hooks;
    return hooks;
}

uploadFile* uploadFile::GetInst() {
    if (!m_inst) m_inst = new uploadFile();
    return m_inst;
}

void uploadFile::destroyInstance() {
    delete m_inst;
    m_inst = nullptr;
}

uploadFile::~uploadFile() {
    if (m_thread.joinable()) m_thread.join();
}

std::vector<uploadFile::Part> uploadFile::formParts(const std::vector<std::string>& paths,
                                                    const std::string& userId, long long time) {
    const std::string timeText = std::to_string(time);
    std::vector<Part> parts = {
        {"con", "Rubik"},
        {"act", "rubikRecover"},
        {"time", timeText},
        {"auth_code", md5Hex(std::string("Rubik") + "rubikRecover" + timeText + kServerSigningWord)},
        {"uuid", userId},
    };
    for (int n = 0; n < kPhotoCount && n < static_cast<int>(paths.size()); ++n)
        parts.push_back({"picture" + std::to_string(n + 1), paths[n], true});
    return parts;
}

bool uploadFile::isUploading() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_uploading;
}

bool uploadFile::UpLoadFile(const std::vector<std::string>& paths, const std::string& userId) {
    if (paths.size() < static_cast<std::size_t>(kPhotoCount)) {
        engine::log("uploadFile: %zu photos, six are needed", paths.size());
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_uploading) return false;
        m_uploading = true;
    }
    if (m_thread.joinable()) m_thread.join();
    std::vector<Part> parts = formParts(paths, userId, static_cast<long long>(std::time(nullptr)));
    std::string url = QVbotFormalUrl2 ? QVbotFormalUrl2 : "";
    // Its outcome is owed to the engine thread until the thread ends.
    m_thread = std::thread([this, parts = std::move(parts), url = std::move(url),
                            answer = engine::engineRunQueue().expect()]() mutable {
        transfer(std::move(parts), std::move(url));
    });
    return true;
}

std::size_t uploadFile::write_data(void* data, std::size_t size, std::size_t count, void* user) {
    const std::size_t bytes = size * count;
    auto* reply = static_cast<std::string*>(user);
    if (!reply) return bytes;
    // Past the cap the transfer is given up (libcurl ends it with a write error).
    if (bytes > kReplyCap || reply->size() > kReplyCap - bytes) return 0;
    reply->append(static_cast<const char*>(data), bytes);
    return bytes;
}

bool uploadFile::readReply(const std::string& body, std::string* solution) {
    rapidjson::Document doc;
    if (!jsonread::readJson(doc, body) || !doc.IsObject()) return false;
    const auto error = doc.FindMember("error");
    if (error == doc.MemberEnd() || !error->value.IsInt() || error->value.GetInt() != 0) return false;
    // Without a solution text the user keeps the photos and is told. An empty text is one:
    // the cube is solved already.
    const auto info = doc.FindMember("info");
    if (info == doc.MemberEnd() || !info->value.IsString()) return false;
    if (solution) *solution = info->value.GetString();
    return true;
}

void uploadFile::transfer(std::vector<Part> parts, std::string url) {
    std::string reply;
    bool delivered = false;
    if (CURL* curl = curl_easy_init()) {
        curl_mime* form = curl_mime_init(curl);
        for (const Part& part : parts) {
            curl_mimepart* field = curl_mime_addpart(form);
            curl_mime_name(field, part.name.c_str());
            if (part.file) {
                curl_mime_filedata(field, part.value.c_str());
                curl_mime_type(field, "image/png");
            } else {
                curl_mime_data(field, part.value.c_str(), CURL_ZERO_TERMINATED);
            }
        }
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTimeoutSeconds);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_MIMEPOST, form);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &uploadFile::write_data);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
        const CURLcode code = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        delivered = code == CURLE_OK && status == 200;
        if (!delivered)
            engine::log("uploadFile: transfer failed (%d, HTTP %ld)", static_cast<int>(code), status);
        curl_mime_free(form);
        curl_easy_cleanup(curl);
    }
    std::string solution;
    const bool solved = delivered && readReply(reply, &solution);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_uploading = false;
    }
    engine::engineRunQueue().post([solved, solution]() {
        Hooks& h = hooks();
        if (solved) {
            if (h.succeeded) h.succeeded(solution);
        } else if (h.failed) {
            h.failed();
        }
    });
}

int uploadFile::DirContainsFileNum(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return 0;
    int count = 0;
    while (dirent* entry = readdir(dir)) {
        const std::string path = folder + (folder.empty() || folder.back() == '/' ? "" : "/") + entry->d_name;
        struct stat info {};
        if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ++count;
    }
    closedir(dir);
    return count;
}
