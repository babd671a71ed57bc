#pragma once
// The hall's program page (state 38): the program's page of the maker's web site, with a
// button that downloads the program into the saved programs and, once it is there, opens
// the saved-program list instead. The button's name is its state.
#include "config/ArchiveDataBase.h"
#include "engine/Layer.h"
#include "net/HallDataManager.h"

namespace engine {
class Ref;
class Scene;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

class ProgramDownloadScene : public engine::Layer, public HallProgramView {
public:
    static constexpr const char* kLayout = "ProgramHallDetailLayer";
    static constexpr const char* kDownload = "DOWNDATA";
    static constexpr const char* kRead = "READDATA";
    static constexpr const char* kBack = "BACKHOME";
    static constexpr int kLayerTag = 100;
    static constexpr float kToastSeconds = 3.2f;
    static constexpr const char* kPagePath = "/ProgramHall/category?id=%d&time=%s&token=%s";

    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(ProgramDownloadScene)
    ProgramDownloadScene() = default;
    ~ProgramDownloadScene() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void initByControlData(int serviceId);
    void loadWebView(int serviceId);
    void buttonCallfun(engine::Ref* sender);
    void insertDatabase(ArchiveDataBase record) override;
    void copyDataBase(ArchiveDataBase record);

    engine::ui::Button* getDownButton() const { return m_downButton; }
    engine::ui::Button* getBackButton() const { return m_backButton; }
    const ArchiveDataBase& getArchive() const { return m_archive; }

private:
    void showStored();

    engine::ui::Button* m_downButton = nullptr;
    engine::ui::Button* m_backButton = nullptr;
    ArchiveDataBase m_archive;
    engine::Node* m_root = nullptr;
};
