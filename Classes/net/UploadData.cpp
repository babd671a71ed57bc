#include "net/UploadData.h"

#include <cstdlib>

#include "app/Base64.h"
#include "config/DataBaseManage.h"
#include "config/UpDataType.h"
#include "engine/Log.h"

namespace {

UploadData* s_uploadData = nullptr;

}  // namespace

UploadData* UploadData::getInstance() {
    if (!s_uploadData) s_uploadData = new UploadData();
    return s_uploadData;
}

UploadData::~UploadData() = default;

void UploadData::upArchives() {
    DataBaseManage::getInstance()->queryArchive();
    engine::log("UploadData::upArchives: no server client in this build, nothing uploaded");
}

void UploadData::askArchives2(UpDataType* task) {
    if (task) {
        engine::log("UploadData::askArchives2: no server client in this build, task of kind %d released",
                    static_cast<int>(task->type));
    }
    delete task;
}

std::string UploadData::orl_decode(const std::string& text, const std::string& /*key*/) {
    unsigned char* bytes = nullptr;
    const int length = orl_base64Decode(text.data(), static_cast<unsigned int>(text.size()), &bytes);
    std::string out;
    if (bytes) out.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
    std::free(bytes);
    return out;
}

std::string UploadData::orl_encode(const std::string& text, const std::string& /*key*/) {
    char* digits = nullptr;
    orl_base64Encode(text.data(), static_cast<unsigned int>(text.size()), &digits);
    std::string out = digits ? std::string(digits) : std::string();
    std::free(digits);
    return out;
}
