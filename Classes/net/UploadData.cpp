#include "net/UploadData.h"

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
