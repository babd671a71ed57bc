/*
 * Sets up the shared dot-matrix editor as an 8 by 8 grid without packing; 8 steps of 36 points
 * span 288.
 */
#include "screens/DisplayScene.h"

const DotMatrixEditor::Kind& DisplayScene::kind() {
    static const Kind table{
        8, 36.0f, "ui_robotshow_fourgray.png", "bg_fourrobotshow.png", "ui_robotshow_fouryellow.png", false};
    return table;
}

engine::Scene* DisplayScene::createScene() { return sceneWith(create()); }

DisplayScene* DisplayScene::create() {
    auto* editor = new DisplayScene();
    if (editor->init()) {
        editor->autorelease();
        return editor;
    }
    delete editor;
    return nullptr;
}
