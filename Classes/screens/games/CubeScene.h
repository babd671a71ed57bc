#pragma once
// The cube solver (screen state 36): the user photographs the six faces of the cube the
// robot holds, the photos go to the server, and the solution it returns is replayed by
// the robot move by move. The photos are copied into a folder of the app's own, which is
// the only folder this screen ever removes.
#include <string>
#include <vector>

#include "link/cubestr.h"
#include "screens/RobotModeScreen.h"

namespace engine {
class Scene;
namespace ui {
class Button;
}
}  // namespace engine

class CubeScene : public RobotModeScreen {
public:
    static constexpr const char* kLayout = "CubeLayer";
    static constexpr const char* kPhotoFolder = "CubePhotos";
    static constexpr int kFaces = 6;

    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(CubeScene)
    ~CubeScene() override;

    bool init() override;
    void initUI();
    void OnEnterStates();
    void configNodeStates(int face);
    void deleteDir();
    void strHandle(std::string text);
    // A solution text cut into moves of two characters (an odd last one stands alone).
    static std::vector<cubestr> movesOf(const std::string& text);
    void takePhotoBtnCallback(engine::Ref* sender);
    void uploadCallback(engine::Ref* sender);
    void takePhotoAgain();

    void AfterSaveStates(int face, std::string path);
    void cancelInitBtn(int face);
    void uploadSuccss(std::string solution);
    void uploadeFail();
    // True once, for the screen whose upload has answered; false on any other screen.
    bool takeUploadResult();

    void onEnter() override;
    void onExit() override;
    // The screen has no back-key handling; its back button is the only way out.
    void leave() override;

    // The folder the photos are kept in: the app's own, under its writable folder.
    static std::string photoFolder();
    bool faceSaved(int face) const { return face >= 1 && face <= kFaces && m_faces[face - 1]; }
    const std::vector<std::string>& getPhotoPaths() const { return m_photoPaths; }
    const std::vector<cubestr>& getSolution() const { return m_solution; }
    engine::Node* faceNode(int face) const;
    engine::ui::Button* photoButton(int face) const;
    engine::Node* photoOf(int face) const;
    engine::ui::Button* getUploadButton() const { return m_upload; }

private:
    void showMessage(const std::string& title, const std::string& content);

    engine::Node* m_root = nullptr;
    bool m_faces[kFaces] = {false, false, false, false, false, false};
    engine::ui::Button* m_upload = nullptr;
    std::vector<std::string> m_photoPaths;
    std::string m_folder;
    std::vector<cubestr> m_solution;
    // Set while an upload this screen started runs; cleared when it answers or the screen is left.
    bool m_uploadOwned = false;
};
