#pragma once
// The network check every server-facing screen asks first, the photo relay of
// the cube solver (take a photo through the Java part, hand the result to the
// registered cube screen) and a folder remover. One instance for the run.
// Engine thread only: the photo results are posted here by the natives.
#include <functional>
#include <string>

#include "bridge/plugin/BluePlugin.h"
#include "engine/Ref.h"

class CubeScene;

class CubeCrossPlatform : public engine::Ref {
public:
    // How a photo result reaches the registered cube screen; the cube screen sets these.
    struct Hooks {
        std::function<void(CubeScene* scene, int code, std::string path)> photoSaved;
        std::function<void(CubeScene* scene, int code)> photoCancelled;
    };
    static Hooks& hooks();

    static CubeCrossPlatform* getInstance();
    // Ends the instance; the next getInstance makes a fresh one (tests start each case afresh).
    static void destroyInstance();

    ~CubeCrossPlatform() override;
    // Creates and keeps a fresh platform plug-in.
    virtual bool init();
    virtual CubeScene* getCubescene() const { return m_cubeScene; }
    virtual void setCubescene(CubeScene* scene) { m_cubeScene = scene; }

    // The phone's network type; -1 means no network (0 also when the Java
    // side is missing, which counts as a network).
    int isNetWorkReach();
    // The result comes back through saveSccess or cancelInitBtn.
    void takePhoto(int kind);
    void saveSccess(int code, std::string path);
    void cancelInitBtn(int code);
    // Removes an existing folder with everything in it; false when there is none.
    bool deleteLocalDir(std::string path);
    // There is no view controller on this platform.
    void* getViewController() const { return nullptr; }

    BluePlugin* getPlugin() const { return m_plugin.get(); }

private:
    CubeCrossPlatform() = default;

    engine::RefPtr<BluePlugin> m_plugin;
    CubeScene* m_cubeScene = nullptr;
};
