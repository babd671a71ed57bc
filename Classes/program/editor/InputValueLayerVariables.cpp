// Parameter popup: the variable picker (kind 2).
#include "app/GlobalFunction.h"
#include "app/InputBoxLayer.h"
#include "config/ConfigDataManager.h"
#include "engine/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "program/ProgrammingData.h"
#include "program/editor/InputValueLayer.h"

namespace {

constexpr const char* kNormal = "Texture/ProgrammingUI/circleN_bg.png";
constexpr const char* kSelected = "Texture/ProgrammingUI/circleS_bg.png";
constexpr const char* kFont = "fonts/LanTing_Regular.ttf";
// The column step in initShowVar uses 0.25, which is one over kColumns - 1, so the two must change
// together.
constexpr int kColumns = 5;
constexpr float kButtonScale = 1.5f;
constexpr float kFontSize = 25.0f;
constexpr float kNameMargin = 5.0f;
constexpr const char* kAddLabel = "+";
constexpr const char* kNewName = "var";
// A new name has 1 to 4 characters (code points, not bytes).
constexpr std::size_t kMaxNameLength = 4;
constexpr float kMeasureFontSize = 20.0f;
const engine::Color4B kGrey(148, 148, 148, 255);

std::string skin(const char* name) { return ConfigDataManager::getInstance()->fullPathForSkin(name); }

// The message for a name the registry would not add.
const char* refusalKey(ProgrammingData::VariableRefusal why) {
    // Duplicate and None share the last message, so a refusal that gives no reason is also
    // reported as a duplicate name.
    switch (why) {
        case ProgrammingData::VariableRefusal::NoRegisterLeft:
            return "VarNumBeyond";
        case ProgrammingData::VariableRefusal::NotSaved:
            return "VariableSaveFailed";
        case ProgrammingData::VariableRefusal::Duplicate:
        case ProgrammingData::VariableRefusal::None:
            break;
    }
    return "NameDuplicate";
}

}  // namespace

// Opens with the held value as the chosen name and jump set, so that its row is scrolled into
// view.
void InputValueLayer::buildVariable() {
    wire(panelChild("btn_ac"), &InputValueLayer::onTouchRemoveVar);
    m_selectVarBtn = nullptr;
    initShowVar(holderValue(), true);
}

// Rebuilds the whole grid from the registry's names and marks the button whose name equals the
// given one. If no name matches, the text field still shows the given name but no button is
// chosen. With jump the chosen row is scrolled into view, otherwise the old scroll position is put
// back.
void InputValueLayer::initShowVar(const std::string& name, bool jump) {
    // The grid is rebuilt, so no earlier button can stay chosen.
    m_selectVarBtn = nullptr;
    if (!m_mainUI) return;
    engine::Node* panel = m_mainUI->getChildByName("img_inputVariableBg");
    if (!panel) return;
    if (engine::Node* box = panel->getChildByName("img_input")) {
        m_txtVar = dynamic_cast<engine::ui::Text*>(box->getChildByName("txt_var"));
    }
    if (m_txtVar) m_txtVar->setString(name);
    refreshInputNameSize(m_txtVar);

    auto* list = dynamic_cast<engine::ui::ListView*>(panel->getChildByName("lv_variable"));
    if (!list) return;
    // Read before the rows are removed, because the deferred step at the end needs the position
    // the user had.
    const float innerY = list->getInnerContainerPosition().y;
    list->removeAllItems();
    const engine::Size size = list->getContentSize();

    const std::vector<std::string> names = ProgrammingData::getInstance()->getVecLocalVar();
    const std::size_t n = names.size();
    engine::ui::Layout* row = nullptr;
    int chosenRow = -1;
    // The loop runs one step past the last name to place the "+" button. With 12 names there are
    // 13 cells in three rows, and "+" has index 12, the third cell of the last row. With no names
    // the grid is a single "+".
    for (std::size_t i = 0; i <= n; ++i) {
        if (i % kColumns == 0) {
            row = engine::ui::Layout::create();
            // A third of the list's height, so three rows fill the view.
            row->setContentSize(engine::Size(size.width, size.height / 3.0f));
            list->pushBackCustomItem(row);
        }
        auto* button = engine::ui::Button::create(skin(kNormal), skin(kSelected), skin(kSelected));
        button->setScale(kButtonScale);
        // The content size leaves out the node's own scale, so the drawn width has to be worked
        // out here.
        const float b = button->getContentSize().width * kButtonScale;
        const float width = row->getContentSize().width;
        const float column = static_cast<float>(i % kColumns);
        button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // Spreads the buttons so that the first touches the row's left edge and the fifth its
        // right edge. For a row 500 wide and a drawn button width of 100, the centres are at 50,
        // 150, 250, 350 and 450.
        button->setPosition(
            engine::Vec2(b / 2.0f + (width - b) * 0.25f * column, row->getContentSize().height / 2.0f));
        auto* label = engine::ui::Text::create("", skin(kFont), kFontSize);
        label->setTextColor(kGrey);
        label->setTextHorizontalAlignment(engine::TextHAlignment::CENTER);
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        const engine::Size face = button->getContentSize();
        // The label is a child of the button, so it is centred in the unscaled face and grows with
        // the button's scale.
        label->setPosition(engine::Vec2(face.width / 2.0f, face.height / 2.0f));
        button->addChild(label);
        if (i < n) {
            GlobalFunction::setTextScaleByBgWidth(label, names[i], kNameMargin);
            // onTouchVariable reads the variable back from this node name.
            button->setName(names[i]);
            wire(button, &InputValueLayer::onTouchVariable);
            if (names[i] == name) {
                m_selectVarBtn = button;
                // Disabled, the button shows its third picture, which is the selected one, and
                // cannot be pressed again.
                button->setEnabled(false);
                // The current row is already in the list, so its index is the item count less one.
                // Name index 7 is met when two rows are in, which gives row 1.
                chosenRow = static_cast<int>(list->getItems().size()) - 1;
            }
        } else {
            GlobalFunction::setTextScaleByBgWidth(label, kAddLabel, kNameMargin);
            wire(button, &InputValueLayer::onTouchAddVariable);
        }
        row->addChild(button);
    }

    if (jump) {
        if (chosenRow >= 0) scrollVariableList(chosenRow);
    } else {
        // A rebuild keeps the scroll position once the list has laid itself out.
        scheduleOnce(
            [this, innerY](float) {
                // The list is looked up again when the step runs instead of being captured, so a
                // panel or list that is not found just ends the step.
                engine::Node* bg = m_mainUI ? m_mainUI->getChildByName("img_inputVariableBg") : nullptr;
                auto* view =
                    bg ? dynamic_cast<engine::ui::ListView*>(bg->getChildByName("lv_variable")) : nullptr;
                if (view)
                    view->setInnerContainerPosition(
                        engine::Vec2(view->getInnerContainerPosition().x, innerY));
            },
            0.0f, kScrollKey);
    }
}

// Scrolls so that the given row sits at the bottom of the view, as far as the range allows.
// m_mainUI and its panel must exist; initShowVar has checked both before it calls.
void InputValueLayer::scrollVariableList(int row) {
    engine::Node* panel = m_mainUI->getChildByName("img_inputVariableBg");
    auto* list = dynamic_cast<engine::ui::ListView*>(panel->getChildByName("lv_variable"));
    engine::ui::Widget* item = list ? list->getItem(static_cast<std::size_t>(row)) : nullptr;
    if (!item) return;
    // The rows were only just added; their positions and the inner size used below are settled by
    // this layout.
    list->doLayout();
    // The row's bottom centre goes to the view's bottom edge, within the scroll range.
    const engine::Size& view = list->getContentSize();
    const engine::Size& inner = list->getInnerContainerSize();
    const float bottom = item->getPositionY() - item->getAnchorPoint().y * item->getContentSize().height;
    float y = -bottom;
    // With a view 300 high and five rows of 100, the inner height is 500 and the range runs from
    // -200 to 0. Row 3 has its bottom at 100 and gives -100; row 0 has its bottom at 400 and is
    // held at -200, the top of the list.
    const float lowest = view.height - inner.height;
    if (y < lowest) y = lowest;
    if (y > 0.0f) y = 0.0f;
    list->setInnerContainerPosition(engine::Vec2(list->getInnerContainerPosition().x, y));
}

void InputValueLayer::onTouchVariable(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    if (!ended(type) || !button) return;
    choose(m_selectVarBtn, button);
    if (m_txtVar) m_txtVar->setString(button->getName());
    refreshInputNameSize(m_txtVar);
}

// Removes the variable shown in the text field, not one found through the button. On success the
// grid is rebuilt with "A" shown and the scroll position kept; on refusal nothing but the alert
// changes.
void InputValueLayer::onTouchRemoveVar(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (!ended(type) || !m_txtVar) return;
    if (ProgrammingData::getInstance()->removeVariable(m_txtVar->getString())) {
        initShowVar("A", false);
    } else {
        GlobalFunction::addAlertLayer(text("DoNotRemoveVar"), this, kAlertZ);
    }
}

void InputValueLayer::onTouchAddVariable(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (!ended(type)) return;
    InputBoxLayer* dialog = InputBoxLayer::create();
    if (!dialog) return;
    addChild(dialog, kInputBoxZ);
    dialog->setInputString(kNewName);
    dialog->setTitleString(text("AddCustomVariable"));
    // The checks run from empty to too long to refused by the registry. Each failure returns with
    // the dialog still open, so the user can correct the name.
    dialog->setOKCallback([this, dialog](engine::Ref*, engine::ui::Widget::TouchEventType event) {
        if (!ended(event)) return;
        const std::string name = dialog->getInputString();
        if (name.empty()) {
            GlobalFunction::addAlertLayer(text("NameEmpty"), this, kAlertZ);
            return;
        }
        // This label is never added to a node; it only counts characters. The byte size of the
        // string would not do, as one Chinese character takes three bytes in UTF-8.
        engine::Label* measure = engine::Label::createWithTTF(name, skin(kFont), kMeasureFontSize);
        if (measure->getStringLength() > kMaxNameLength) {
            GlobalFunction::addAlertLayer(text("NameBeyondLength"), this, kAlertZ);
            return;
        }
        ProgrammingData::VariableRefusal why = ProgrammingData::VariableRefusal::None;
        if (!ProgrammingData::getInstance()->addVariable(name, &why)) {
            GlobalFunction::addAlertLayer(text(refusalKey(why)), this, kAlertZ);
            return;
        }
        // The name that was shown stays the chosen one, and the new variable merely appears in the
        // grid. The new name is used only when there is no text field.
        initShowVar(m_txtVar ? m_txtVar->getString() : name, false);
        // Done last, as nothing may use the dialog once it has been removed.
        dialog->removeFromParentAndCleanup(true);
    });
}
