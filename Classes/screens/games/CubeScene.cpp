/*
 * Collects six photos of a cube, one face after another, uploads them and passes the returned
 * moves to the robot. Camera and upload answers come back through global hooks, which reach the
 * screen through CubeCrossPlatform. Each saved photo is copied, recorded and shown, then unlocks
 * the next face; the sixth unlocks the upload. An ownership flag, set when an upload is accepted
 * and cleared on the first answer or on leaving, decides whether an answer still counts. The photo
 * folder is removed after success, on a restart and on leaving.
 */
#include "screens/games/CubeScene.h"

#include <cstdio>

#include "app/AudioCache.h"
#include "app/CubeCrossPlatform.h"
#include "app/GameSceneManager.h"
#include "link/titlebar/QVBaseLayer.h"
#include "config/ConfigDataManager.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "link/BlueService.h"
#include "net/LoginService.h"
#include "net/uploadFile.h"

namespace {

// Runs for each new cube scene and overwrites the hooks with equal ones. The upload hooks capture
// no screen but look up the registered one when they fire, so they hold no pointer to a screen
// that is gone.
void installHooks() {
    CubeCrossPlatform::Hooks& relay = CubeCrossPlatform::hooks();
    relay.photoSaved = [](CubeScene* scene, int code, std::string path) {
        scene->AfterSaveStates(code, std::move(path));
    };
    relay.photoCancelled = [](CubeScene* scene, int code) { scene->cancelInitBtn(code); };
    uploadFile::Hooks& upload = uploadFile::hooks();
    // The result belongs to the screen that started the upload; another cube screen on
    // screen by then never takes it.
    upload.succeeded = [](std::string solution) {
        CubeScene* scene = CubeCrossPlatform::getInstance()->getCubescene();
        if (scene && scene->takeUploadResult()) scene->uploadSuccss(std::move(solution));
    };
    upload.failed = []() {
        CubeScene* scene = CubeCrossPlatform::getInstance()->getCubescene();
        if (scene && scene->takeUploadResult()) scene->uploadeFail();
    };
}

}  // namespace

std::string CubeScene::photoFolder() {
    // The parts are joined without a separator, so the writable path has to end in one. The result
    // carries no trailing slash; AfterSaveStates adds it before the file name.
    return engine::FileUtils::getInstance()->getWritablePath() + kPhotoFolder;
}

engine::Scene* CubeScene::createScene() {
    installHooks();
    engine::Scene* scene = engine::Scene::create();
    CubeScene* layer = CubeScene::create();
    if (QVBaseLayer* bar = QVBaseLayer::create()) {
        bar->initTitle(text("Sweep the cube"));
        scene->addChild(bar, 2);
    }
    if (layer) {
        scene->addChild(layer, 0);
        CubeCrossPlatform::getInstance()->setCubescene(layer);
    }
    return scene;
}

CubeScene::~CubeScene() {
    CubeCrossPlatform* relay = CubeCrossPlatform::getInstance();
    // Another cube screen may have registered itself before this one is destroyed, so the entry is
    // cleared only if it still points here.
    if (relay->getCubescene() == this) relay->setCubescene(nullptr);
}

bool CubeScene::init() {
    if (!engine::Layer::init()) return false;
    initUI();
    return true;
}

// Face 3 looks up "FileNode_3". The result is null without a root or a matching child, and the
// callers rely on that to skip faces the layout lacks.
engine::Node* CubeScene::faceNode(int face) const {
    char name[16];
    std::snprintf(name, sizeof name, "FileNode_%d", face);
    return m_root ? m_root->getChildByName(name) : nullptr;
}

engine::ui::Button* CubeScene::photoButton(int face) const {
    engine::Node* node = faceNode(face);
    return node ? dynamic_cast<engine::ui::Button*>(node->getChildByName("Button_1")) : nullptr;
}

engine::Node* CubeScene::photoOf(int face) const {
    engine::Node* node = faceNode(face);
    return node ? node->getChildByName("Image_1") : nullptr;
}

// Also called by takePhotoAgain for a freshly loaded layout, so everything set on the nodes must
// be set here and not only once in init.
void CubeScene::initUI() {
    m_root = loadLayout(kLayout);
    addChild(m_root);
    if (auto* back = dynamic_cast<engine::ui::Button*>(m_root->getChildByName("Button_1"))) {
        back->addClickEventListener([this](engine::Ref*) { leave(); });
    }
    if (auto* prompt = dynamic_cast<engine::ui::Text*>(m_root->getChildByName("Text_1")))
        prompt->setString(text("cube Prompt"));
    m_upload = dynamic_cast<engine::ui::Button*>(m_root->getChildByName("Button_2"));
    if (m_upload) {
        m_upload->setTag(1);
        m_upload->setTitleText(text("upload"));
        m_upload->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED) uploadCallback(sender);
        });
        // Stays disabled until AfterSaveStates has handled the sixth face.
        m_upload->setEnabled(false);
    }
    for (int face = 1; face <= kFaces; ++face) {
        engine::Node* node = faceNode(face);
        if (!node) continue;
        if (auto* number = dynamic_cast<engine::ui::Text*>(node->getChildByName("Text_2")))
            number->setString(std::to_string(face));
        if (engine::ui::Button* button = photoButton(face)) {
            // The tag carries the face number, 1 to 6, to takePhotoBtnCallback, which hands it to
            // the camera call.
            button->setTag(face);
            button->addTouchEventListener(
                [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                    if (type == engine::ui::Widget::TouchEventType::ENDED) takePhotoBtnCallback(sender);
                });
        }
        if (engine::Node* photo = photoOf(face)) photo->setVisible(false);
    }
    OnEnterStates();
}

// Starts the record afresh and opens face 1. The paths and the face flags are cleared together,
// since the upload checks the flags but sends the paths.
void CubeScene::OnEnterStates() {
    m_photoPaths.clear();
    for (bool& saved : m_faces) saved = false;
    configNodeStates(1);
}

// Opens one face for shooting by swapping its number for the photo button. A face without a node,
// such as one past the sixth, is ignored.
void CubeScene::configNodeStates(int face) {
    engine::Node* node = faceNode(face);
    if (!node) return;
    if (engine::Node* number = node->getChildByName("Text_2")) number->setVisible(false);
    if (engine::ui::Button* button = photoButton(face)) {
        button->setVisible(true);
        button->setTouchEnabled(true);
    }
}

void CubeScene::takePhotoBtnCallback(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    CubeCrossPlatform::getInstance()->takePhoto(button->getTag());
}

void CubeScene::AfterSaveStates(int face, std::string path) {
    if (face < 1 || face > kFaces) return;
    // The photo is kept as a copy in the app's own folder; the camera's file and folder are
    // the user's and stay untouched.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string folder = photoFolder();
    // The camera's own path is the fallback: if reading, creating the folder or writing fails, the
    // photo is still shown and uploaded from there. A successful copy of face 3 ends in
    // "CubePhotos/face_3.png", and a new photo of that face overwrites it.
    std::string kept = path;
    const std::vector<unsigned char> bytes = files->getDataFromFile(path);
    if (!bytes.empty() && (files->isDirectoryExist(folder) || files->createDirectory(folder))) {
        const std::string copy = folder + "/face_" + std::to_string(face) + ".png";
        if (files->writeDataToFile(bytes, copy)) {
            kept = copy;
            // Set only once a copy exists, so deleteDir has nothing to remove when no photo was
            // copied.
            m_folder = folder;
        }
    }
    afterDelay(kDialogDelay, [this, face, kept]() {
        // Paths are appended, not stored by face number; their order is face order because each
        // face is unlocked by the one before it.
        m_photoPaths.push_back(kept);
        m_faces[face - 1] = true;
        if (auto* photo = dynamic_cast<engine::ui::ImageView*>(photoOf(face))) {
            photo->loadTexture(kept);
            photo->setVisible(true);
        } else if (engine::Node* node = photoOf(face)) {
            node->setVisible(true);
        }
        if (engine::ui::Button* button = photoButton(face)) button->setTouchEnabled(false);
        // Sent after every saved photo, the sixth included, before the next face is opened.
        BlueService::getInstance()->CubeRotateCallfunc(1, 255, 270);
        if (face < kFaces) {
            configNodeStates(face + 1);
        } else if (m_upload) {
            m_upload->setEnabled(true);
        }
    });
}

// Puts the face back to unsaved and lets its button be pressed again. The list of paths is left
// alone, since a cancelled shot added nothing to it.
void CubeScene::cancelInitBtn(int face) {
    if (face < 1 || face > kFaces) return;
    m_faces[face - 1] = false;
    if (engine::ui::Button* button = photoButton(face)) button->setTouchEnabled(true);
    if (engine::Node* photo = photoOf(face)) photo->setVisible(false);
}

void CubeScene::showMessage(const std::string& title, const std::string& content) {
    afterDelay(kDialogDelay, [this, title, content]() {
        AudioCache::getInstance()->playEffect(kWarnSound);
        showPop(title, content, text("OK"), "", 1, nullptr, 100);
    });
}

void CubeScene::uploadCallback(engine::Ref*) {
    const int network = CubeCrossPlatform::getInstance()->isNetWorkReach();
    if (network == -1) {
        showMessage(text("prompt"), text("check network states"));
        return;
    }
    // Only 0 and 1 go on to the upload; -1 was reported above, and other values end here without a
    // message.
    if (network != 0 && network != 1) return;
    for (bool saved : m_faces) {
        if (!saved) {
            showMessage("", text("Less than 6"));
            return;
        }
    }
    if (uploadFile::GetInst()->UpLoadFile(m_photoPaths, LoginService::getInstance()->getUser_login_uuid())) {
        // Ownership is taken only when the uploader accepts the job. After a refusal the running
        // upload's answer must not be credited to this press.
        m_uploadOwned = true;
        return;
    }
    // An earlier upload, perhaps from a cube screen already left, has not answered yet.
    showMessage("", text("upload busy"));
}

// Reads and clears in one step, so a second answer to the same upload finds false and is dropped.
bool CubeScene::takeUploadResult() {
    const bool owned = m_uploadOwned;
    m_uploadOwned = false;
    return owned;
}

void CubeScene::deleteDir() {
    // Only the app's own photo folder is ever removed.
    if (m_folder.empty() || m_folder != photoFolder()) return;
    CubeCrossPlatform::getInstance()->deleteLocalDir(m_folder);
    m_folder.clear();
}

std::vector<cubestr> CubeScene::movesOf(const std::string& text) {
    std::vector<cubestr> moves;
    // substr stops at the end of the text, so an odd length needs no special case: "abcde" gives
    // "ab", "cd" and "e". An empty text gives no moves.
    for (std::size_t i = 0; i < text.size(); i += 2) moves.push_back(cubestr::fromMove(text.substr(i, 2)));
    return moves;
}

void CubeScene::strHandle(std::string text) { m_solution = movesOf(text); }

// The record is reset and the copies are deleted before the moves are sent, as the photos are no
// longer needed. An empty solution is stored but not sent to the robot.
void CubeScene::uploadSuccss(std::string solution) {
    OnEnterStates();
    deleteDir();
    strHandle(std::move(solution));
    if (!m_solution.empty()) BlueService::getInstance()->CubeReduction(m_solution);
}

// Flags, paths and files are kept, so the same photos can be uploaded again without being retaken.
void CubeScene::uploadeFail() { showMessage("", text("upload failed")); }

void CubeScene::takePhotoAgain() {
    if (m_root) m_root->removeFromParent();
    // Cleared before the rebuild, because faceNode searches under m_root and must not see the
    // removed layout.
    m_root = nullptr;
    initUI();
    deleteDir();
}

void CubeScene::leave() {
    // An upload still running answers no one: its solution must not turn the cube later.
    m_uploadOwned = false;
    deleteDir();
    GameSceneManager::getInstance()->home();
    AudioCache::getInstance()->playEffect(kBackSound);
}

void CubeScene::onEnter() {
    RobotModeScreen::onEnter();
    BlueService::getInstance()->chooseMachine(1);
}

void CubeScene::onExit() {
    // Undoes the chooseMachine(1) of onEnter with the configured mode type, so the choice made for
    // the cube does not outlast this screen.
    BlueService::getInstance()->chooseMachine(ConfigDataManager::getInstance()->getModeType());
    RobotModeScreen::onExit();
}
