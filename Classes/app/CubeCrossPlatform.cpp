/*
 * Passes network and photo requests to one platform plug-in and routes photo results back to the
 * cube screen. takePhoto returns at once with no result; saveSccess or cancelInitBtn delivers it
 * later through the hooks, provided a screen and the matching hook are set.
 */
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
    // The other methods use m_plugin without a null check, so this has to run before them;
    // getInstance sees to that.
    m_plugin = BluePlugin::create();
    return true;
}

int CubeCrossPlatform::isNetWorkReach() { return m_plugin->isNetWorkReach(); }

void CubeCrossPlatform::takePhoto(int kind) {
    m_plugin->takePhoto(kind, static_cast<int>(ConfigDataManager::getInstance()->getLanguageType()));
}

// Kept apart from the instance, so the hooks can be set before it exists.
CubeCrossPlatform::Hooks& CubeCrossPlatform::hooks() {
    static Hooks hooks;
    return hooks;
}

// A result without a registered screen is dropped.
void CubeCrossPlatform::saveSccess(int code, std::string path) {
    if (!m_cubeScene || !hooks().photoSaved) {
        engine::log("CubeCrossPlatform::saveSccess %d %s: no cube screen, photo result dropped", code,
                    path.c_str());
        return;
    }
    hooks().photoSaved(m_cubeScene, code, std::move(path));
}

void CubeCrossPlatform::cancelInitBtn(int code) {
    if (!m_cubeScene || !hooks().photoCancelled) {
        engine::log("CubeCrossPlatform::cancelInitBtn %d: no cube screen, photo result dropped", code);
        return;
    }
    // The screen is held by plain pointer: it must be unregistered with setCubescene(nullptr)
    // before it is freed.
    hooks().photoCancelled(m_cubeScene, code);
}

bool CubeCrossPlatform::deleteLocalDir(std::string path) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The empty test also protects back() below, which is undefined on an empty string.
    if (path.empty() || !files->isDirectoryExist(path)) return false;
    if (path.back() != '/') path += "/";
    return files->removeDirectory(path);
}
