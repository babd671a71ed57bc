/*
 * Builds a manual's thumbnail path, putting both the raw type and the finished file name through
 * the file-name check first.
 */
#include "config/manual.h"

#include "config/ConfigDataManager.h"
#include "engine/FileUtils.h"

std::string manual::thumbnailPathForType(const std::string& type) {
    const std::string file = "manual_" + type + ".png";
    if (!ConfigDataManager::isSafeFileName(type) || !ConfigDataManager::isSafeFileName(file)) {
        return std::string();
    }
    return engine::FileUtils::getInstance()->getWritablePath() + "BuildManual_Pelfin/" + file;
}
