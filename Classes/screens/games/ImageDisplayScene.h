#pragma once
// The 32 x 32 dot-matrix editor: the picture goes out four cells to a value.
#include "screens/games/DotMatrixEditor.h"

class ImageDisplayScene : public DotMatrixEditor {
public:
    static const Kind& kind();
    static engine::Scene* createScene();
    static ImageDisplayScene* create();
    bool init() override { return initEditor(); }

private:
    ImageDisplayScene() : DotMatrixEditor(kind()) {}
};
