#pragma once
// The voice-library update list: the files unpacked into "sound/", queried one by one on
// "Updates"; the twin of the controller firmware list.
#include "update/UpdateListScene.h"

class soundUpdateScene : public UpdateListScene {
public:
    static constexpr int kFollowUpCount = 12;

    static soundUpdateScene* create();
    // A scene with the title bar "Voice Data Update" at z-order 2 and a new screen at 0.
    static engine::Scene* createScene();

    soundUpdateScene() : UpdateListScene(UpdateListKind::voiceLibrary()) {}

    // Ids "1" to "12", each with the version of the last listed file: the files the link
    // only asks about.
    static std::vector<firmWare> followUpList(const std::vector<firmWare>& list);

protected:
    std::vector<firmWare> files() const override;
    void eraseFirst() override;
    void queryFiles(const std::vector<firmWare>& list) override;
    void showNotes(const firmWare& entry) override;
    void goBack() override;
};
