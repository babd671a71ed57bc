#pragma once
// The 8 x 8 dot-matrix editor: one value per cell, 1 lit, 0 dark.
#include "screens/games/DotMatrixEditor.h"

class DisplayScene : public DotMatrixEditor {
public:
    static const Kind& kind();
    static engine::Scene* createScene();
    static DisplayScene* create();
    bool init() override { return initEditor(); }

private:
    DisplayScene() : DotMatrixEditor(kind()) {}
};
