#pragma once
// The build-manual page viewer (state 34): the manual's page pictures side by side on a
// strip, one page filling the screen. A swipe turns the page, two fingers or a double
// tap zoom it, a single tap brings in the top bar. Only three pages around the current
// one show their own picture; the others show the shared placeholder. The page shown is
// kept per manual in the key-value settings.
#include <string>
#include <vector>

#include "engine/EventKeyboard.h"
#include "engine/Geometry.h"
#include "engine/Layer.h"

namespace engine {
class Event;
class Label;
class Ref;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

// The viewer's touch mode; kept for callers, no viewer logic reads it.
enum touchMachine : int { touchMachineNone = 0, touchMachineSingle = 1, touchMachineMulti = 2 };

class ManualPageLayer : public engine::Layer {
public:
    static constexpr const char* kLayout = "helpInterface/manualPageLayer";
    static constexpr const char* kPlaceholder = "bg_ManualPageLayer.png";
    static constexpr const char* kIntroducedKey = "manualAlreadyIntroduce";
    static constexpr int kCoverCount = 16;
    static constexpr int kBodyCount = 512;
    static constexpr int kBottomCount = 16;
    static constexpr float kBarHidden = 104.0f;
    static constexpr float kBarSeconds = 0.15f;
    static constexpr float kTapSeconds = 0.25f;
    static constexpr float kSwipeThreshold = 100.0f;
    static constexpr float kTapSlop = 5.0f;
    static constexpr double kMaxScale = 3.0;
    static constexpr double kPinchOffset = 128.0;
    static constexpr int kBackTag = 32;
    static constexpr int kUpTag = 64;
    static constexpr int kNextTag = 128;
    static constexpr int kDirectoryTag = 1024;
    static constexpr int kDialogZOrder = 100;

    // The page pictures of a manual folder, in page order: covers, body pages, closing pages.
    static std::vector<std::string> pageFiles(const std::string& folder);
    // The centre of the three-page window for a page of n (1 at the start, n-2 at the end).
    static int windowCentre(int page, int count);
    // A pinch's scale: base x (d + 128) / (d0 + 128), kept within 1 to 3.
    static double pinchScale(double base, double startDistance, double distance);
    // The manual's own "manualDirector.json", else the app's directory of manual 1 or 2
    // when the folder is that manual's, else "".
    static std::string directoryFile(const std::string& folder);
    // One chapter of a manual's directory file.
    struct DirectoryChapter {
        int page = 0;
        std::string picture;  // as the file names it
        bool safe = true;     // false for a picture name that would leave its folder
        std::string title;    // in the language asked for
    };
    // The manual's folder name and its chapters (at most "totalSubDir"), from a directory
    // file's text; false when the text is not a usable directory.
    static bool readDirectory(const std::string& text, bool english, std::string& name,
                              std::vector<DirectoryChapter>& chapters);

    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(ManualPageLayer)
    ManualPageLayer() = default;
    ~ManualPageLayer() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    virtual touchMachine getCurMachine() const { return m_CurMachine; }
    virtual void setCurMachine(touchMachine machine) { m_CurMachine = machine; }
    virtual std::vector<std::string> getFileNameVector() const { return m_FileNameVector; }
    virtual void setFileNameVector(std::vector<std::string> names) { m_FileNameVector = std::move(names); }
    // The page shown, counted from 0.
    virtual int getCurtagCount() const { return m_CurtagCount; }
    virtual void setCurtagCount(int page) { m_CurtagCount = page; }

    // Stores the page under the server client's manual type ("manual_<id>").
    void saveCurPage();
    engine::Node* getHideNode() const { return m_topBar; }
    void btncallback(engine::Ref* sender);
    void pushFilename();
    void setSpritePosition(int page);
    void updateNodePosition(int page, bool animated);
    void loadSprite(int page);
    void removeSpriteByIndex(int centre);
    void addBuildDirectoy();
    void updateOnce(float dt);
    // Offers the server's newer version of the manual; confirming has the list download it again.
    void getVersion_manual();

    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onKeyPressed(engine::EventKeyboard::KeyCode, engine::Event*) {}
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    int getPageCount() const { return static_cast<int>(m_sprites.size()); }
    float getNodeMinPositionX() const;
    float getNodeMaxPositionX() const { return 0.0f; }
    engine::Vec2 getCurSpriteStartPosition() const;
    engine::Vec2 getCurNodeStartPosition() const;
    bool isPageComplete() const;
    void setManualScale(float scale);
    std::string getStoragePath() const { return m_StoragePath; }
    void setStoragePath(std::string path) { m_StoragePath = std::move(path); }

    double getScale() const { return m_scale; }
    engine::Node* getPageStrip() const { return m_pageNode; }
    engine::Sprite* getPageSprite(int page) const;
    // Whether the page's sprite shows its own picture (not the placeholder).
    bool isPageLoaded(int page) const;
    const std::string& getPlaceholderPath() const { return m_placeholder; }
    const engine::Rect& getTouchArea() const { return m_touchArea; }
    engine::Label* getTitleLabel() const { return m_titleLabel; }
    // The icon path of each directory chapter, in order.
    const std::vector<std::string>& getDirectoryImages() const { return m_directoryImages; }
    std::string getDescription() const override { return "ManualPageLayer"; }

private:
    void showImage(int page, const std::string& path);
    void toggleTopBar();
    void doubleTap();
    engine::Node* directoryButton() const;

    touchMachine m_CurMachine = touchMachineNone;
    bool m_moving = false;
    double m_startDistance = 0.0;
    double m_scale = 1.0;
    double m_baseScale = 1.0;
    bool m_swiping = false;
    std::string m_StoragePath;
    engine::Label* m_titleLabel = nullptr;
    std::string m_title;
    engine::Node* m_topBar = nullptr;
    bool m_tapCandidate = false;
    bool m_tapPending = false;
    bool m_singleAllowed = true;
    std::vector<std::string> m_FileNameVector;
    std::vector<engine::Sprite*> m_sprites;  // children of the strip
    std::vector<std::string> m_shown;        // picture each sprite shows
    std::vector<float> m_fit;                // scale that fits each page to the screen
    std::vector<std::string> m_directoryImages;
    int m_CurtagCount = 0;
    engine::Sprite* m_curSprite = nullptr;
    engine::Node* m_pageNode = nullptr;
    float m_dragDistance = 0.0f;
    std::size_t m_lastBeginCount = 0;
    engine::Vec2 m_tapPosition;
    std::string m_placeholder;
    engine::Rect m_touchArea;
    int m_previousPage = 0;
    int m_loadCount = 0;
    std::string m_localVersion;
    float m_W = 0.0f;
    engine::Vec2 m_centre;
};
