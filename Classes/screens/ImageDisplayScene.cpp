/*
 * Sets up the shared dot-matrix editor as a 32 by 32 grid with packing on, so 1024 cells become
 * 256 values.
 */
#include "screens/ImageDisplayScene.h"

const DotMatrixEditor::Kind& ImageDisplayScene::kind() {
    static const Kind table{32,  9.0f, "bg_robotshow.png", "ui_robotshow_gray.png", "ui_robotshow_yellow.png",
                            true};
    return table;
}

engine::Scene* ImageDisplayScene::createScene() { return sceneWith(create()); }

ImageDisplayScene* ImageDisplayScene::create() {
    auto* editor = new ImageDisplayScene();
    if (editor->init()) {
        editor->autorelease();
        return editor;
    }
    delete editor;
    return nullptr;
}
