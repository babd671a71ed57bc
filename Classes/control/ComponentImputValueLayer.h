#pragma once
// The small picker the two component settings pop-ups open to choose one value of the binding
// they edit: a motor's turning direction, a direction, a controller servo or a wireless module.
// It writes the choice into the edited binding (the opener's user object), has the opener
// redraw and, for some kinds, closes at once.
#include <vector>

#include "engine/Layer.h"

namespace engine {
namespace ui {
class CheckBox;
class ListView;
}  // namespace ui
}  // namespace engine

enum InputLayerType : int {
    InputMarchineTurn = 0,
    InputDirButtonFour = 1,
    InputDirButtonHor = 2,
    InputDirButtonVer = 3,
    InputRudderSelect = 4,
    InputMortorDevice = 5,
    InputRudderDevice = 6,
};

class ComponentImputValueLayer : public engine::Layer {
public:
    static constexpr int kNoModule = 999;

    static ComponentImputValueLayer* create(InputLayerType kind, engine::Node* opener);
    bool init(InputLayerType kind, engine::Node* opener);
    void updateUI();

    engine::Node* getRoot() const { return mRoot; }
    engine::ui::ListView* getList() const { return mList; }
    const std::vector<int>& getMortorValues() const { return mMortorVec; }
    const std::vector<int>& getRudderValues() const { return mRudderVec; }

private:
    bool buildTurn();
    bool buildDirections();
    bool buildList();
    void fit();
    void close();
    void refreshOpener(bool classic, bool car);
    engine::ui::CheckBox* box(const char* name) const;
    // The selected direction of the pop-up held as the opener's user object; -1 without one.
    int selectedDirection() const;
    void setSelectedDirection(int dir);

    InputLayerType mKind = InputMarchineTurn;
    engine::Node* mOpener = nullptr;  // not retained: it stays under the picker
    engine::Node* mRoot = nullptr;
    engine::Node* mPanel = nullptr;
    engine::ui::ListView* mList = nullptr;
    std::vector<int> mMortorVec;
    std::vector<int> mRudderVec;
};
