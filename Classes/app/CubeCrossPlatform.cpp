#include "app/CubeCrossPlatform.h"

#include "config/ConfigDataManager.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

CubeCrossPlatform* s_cubeCrossPlatform = nullptr;

}  // namespace

CubeCrossPlatform* CubeCrossPlatform::getInstance() {
    if (!s_cubeCrossPlatform) {
        s_cubeCrossPlatform = new CubeCrossPlatform();
        s_cubeCrossPlatform->init();
    }
    return s_cubeCrossPlatform;
}

CubeCrossPlatform::~CubeCrossPlatform() = default;

bool CubeCrossPlatform::init() {
    m_plugin = BluePlugin::create();
    return true;
}

int CubeCrossPlatform::isNetWorkReach() { return m_plugin->isNetWorkReach(); }

void CubeCrossPlatform::takePhoto(int kind) {
    m_plugin->takePhoto(kind, static_cast<int>(ConfigDataManager::getInstance()->getLanguageType()));
}

// The hand-over to CubeScene::AfterSaveStates and CubeScene::cancelInitBtn
// comes with the cube screen; until it exists no screen can register, and a
// result without a registered screen is dropped.
void CubeCrossPlatform::saveSccess(int code, std::string path) {
    engine::log("CubeCrossPlatform::saveSccess %d %s: no cube screen, photo result dropped", code,
                path.c_str());
}

void CubeCrossPlatform::cancelInitBtn(int code) {
    engine::log("CubeCrossPlatform::cancelInitBtn %d: no cube screen, photo result dropped", code);
}

bool CubeCrossPlatform::deleteLocalDir(std::string path) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (path.empty() || !files->isDirectoryExist(path)) return false;
    if (path.back() != '/') path += "/";
    return files->removeDirectory(path);
}
