// The custom-variable card (1000) and the custom-colour card (1001): a list of the
// user's named values with an add button and a naming dialog.
#include "cards/ElementUnit.h"

#include "app/AdaptUIManager.h"
#include "app/base/CultrureService.h"
#include "app/LayerMask.h"
#include "app/PopMenu.h"
#include "cards/CardColours.h"
#include "cards/CardScene.h"
#include "cards/CardVariables.h"
#include "cards/ElementOperation.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "program/ProgrammingData.h"

#include <algorithm>

namespace {

const char kNameDialog[] = "Scene/ProgrammingGameScene/addArchiveLayer";
// Larger than the count of characters a name may have, so an over-long name can still be typed and
// gets its refusal text.
constexpr int kNameBoxLength = 15;
// Names have fewer characters than this.
constexpr std::size_t kNameCharacters = 5;
constexpr float kAlertDelay = 0.1f;

std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }

// The node the card's dialogs go to: the current card screen, else the running scene.
engine::Node* dialogHost() {
    // The host is looked up on each call, so opening and closing a dialog both depend on the
    // screen that is current at that moment.
    if (CardScene* scene = ElementOperation::getInstance()->currentScene()) {
        if (engine::Node* node = scene->getSceneNode()) return node;
    }
    return engine::Director::getInstance()->getRunningScene();
}

// Decodes UTF-8 into code points; false for a malformed text.
bool codePoints(const std::string& name, std::vector<char32_t>& out) {
    // Earlier content is dropped; after a false return `out` holds just the code points decoded
    // before the bad byte.
    out.clear();
    for (std::size_t i = 0; i < name.size();) {
        const unsigned char lead = static_cast<unsigned char>(name[i]);
        int extra;
        char32_t point;
        if (lead < 0x80) {
            extra = 0, point = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            // The lead byte gives the number of bytes that follow and the top bits of the value.
            // Example: E4 B8 AD has extra = 2 and starts with point = 4; the next byte makes it
            // 0x138 and the last one 0x4E2D.
            extra = 1, point = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, point = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, point = lead & 0x07;
        } else {
            // A continuation byte in lead position (10xxxxxx) or a lead of 0xF8 and above ends up
            // here.
            return false;
        }
        // i + extra is the index of the character's last byte. A three-byte character at index 0
        // of a two-byte text gives 0 + 2 >= 2 and is refused before the loop reads past the end.
        if (i + static_cast<std::size_t>(extra) >= name.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(name[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            point = point << 6 | (next & 0x3F);
        }
        out.push_back(point);
        i += extra + 1;
    }
    return true;
}

// Spaces, underscores, punctuation and accented letters fall outside these ranges and make a name
// invalid.
bool nameCharacter(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           (c >= 0x4E00 && c <= 0x9FA5);
}

// The label "Text_1" is where a row keeps its name; both the duplicate check and deletion read it
// back from there. A missing row or label gives an empty string.
std::string rowName(engine::Node* row) {
    auto* label = row != nullptr ? row->getChildByName<engine::ui::Text*>("Text_1") : nullptr;
    return label != nullptr ? label->getString() : std::string();
}

}  // namespace

// The first failing check decides the text, so "ab_cdef" is reported for its format and not its
// length. The result is a string literal and needs no freeing.
const char* ElementUnit::refusalOf(const std::string& name, const std::vector<std::string>& rows) {
    if (name.empty()) return "NameEmpty";
    std::vector<char32_t> points;
    if (!codePoints(name, points) || !std::all_of(points.begin(), points.end(), nameCharacter)) {
        return "NameWrongFormat";
    }
    // Counts code points, not bytes: four Chinese characters take 12 bytes and pass, while "abcde"
    // with 5 is refused.
    if (points.size() >= kNameCharacters) return "NameBeyondLength";
    // An exact comparison, so "Abc" and "abc" count as different names.
    if (std::find(rows.begin(), rows.end(), name) != rows.end()) return "NameDuplicate";
    return nullptr;
}

// The layout must be loaded first, as m_elementNode is used without a check. Callers have to
// handle null for a layout without the list.
engine::ui::ListView* ElementUnit::getCustomList() const {
    return m_elementNode->getChildByName<engine::ui::ListView*>("ListView_1");
}

bool ElementUnit::buildCustomList() {
    const bool colours = m_index == 1001;
    if (auto* add = m_elementNode->getChildByName<engine::ui::Button*>("Button_1")) {
        add->addClickEventListener([this, colours](engine::Ref* sender) {
            if (colours) {
                onAddColorClick(sender);
            } else {
                onAddVariableClick(sender);
            }
        });
        add->setTitleText(text(colours ? "CreatNewCustomColor" : "CreatNewCustomVar"));
    }
    engine::ui::ListView* list = getCustomList();
    if (list == nullptr) return true;
    // The panel from the layout serves as the pattern for the rows. The reference taken here keeps
    // it alive once the list lets go of it, and a later build reuses it without taking a second
    // one.
    if (m_listItemTemplate == nullptr) {
        if (auto* panel = dynamic_cast<engine::ui::Widget*>(list->getChildByName("Panel_1"))) {
            m_listItemTemplate = panel;
            m_listItemTemplate->retain();
        }
    }
    list->setScrollBarEnabled(true);
    list->setScrollBarAutoHideEnabled(false);
    // Emptying the list first keeps a repeated build from showing names twice.
    list->removeAllItems();
    // If emptying the list left the panel attached, it is detached here so that it does not show
    // as a row of its own.
    if (m_listItemTemplate != nullptr && m_listItemTemplate->getParent() != nullptr) {
        m_listItemTemplate->removeFromParent();
    }

    std::vector<std::string> names;
    const cardvariables::NameFile file =
        colours ? cardvariables::readNames(cardcolours::filePath(), cardcolours::kArrayName, names)
                : cardvariables::readNames(cardvariables::filePath(), "CustomVaribaleArray", names);
    // The list is already empty at this point, so a broken file leaves the card without rows.
    if (file == cardvariables::NameFile::Broken) return false;
    for (const std::string& name : names) addCustomRow(name);
    return true;
}

// Changes the display alone; storing the name is up to the caller. Without a list or a template
// nothing happens.
void ElementUnit::addCustomRow(const std::string& name) {
    engine::ui::ListView* list = getCustomList();
    if (list == nullptr || m_listItemTemplate == nullptr) return;
    // A row is a copy of the template: a panel of its size with copies of its children.
    engine::ui::Layout* row = engine::ui::Layout::create();
    row->setName(m_listItemTemplate->getName());
    row->setContentSize(m_listItemTemplate->getContentSize());
    row->setAnchorPoint(m_listItemTemplate->getAnchorPoint());
    if (auto* panel = dynamic_cast<engine::ui::Layout*>(m_listItemTemplate)) {
        if (panel->getBackgroundColorType() != engine::ui::Layout::BackgroundColorType::NONE) {
            row->setBackgroundColor(panel->getBackgroundColor());
            row->setBackgroundColorOpacity(panel->getBackgroundColorOpacity());
        }
    }
    for (engine::Node* part : m_listItemTemplate->getChildren()) {
        if (engine::Node* copy = part->clone()) row->addChild(copy, part->getLocalZOrder());
    }
    row->setVisible(true);
    if (auto* label = row->getChildByName<engine::ui::Text*>("Text_1")) label->setString(name);
    if (auto* remove = row->getChildByName<engine::ui::Button*>("Button_1")) {
        // The handler carries no name or index: it finds its row as the parent of the clicked
        // button, so the button has to stay a direct child of the row.
        remove->addClickEventListener([this](engine::Ref* sender) { onDeleteVariableClick(sender); });
    }
    list->pushBackCustomItem(row);
}

void ElementUnit::onAddVariableClick(engine::Ref*) { openNameDialog(false); }

void ElementUnit::onAddColorClick(engine::Ref*) { openNameDialog(true); }

void ElementUnit::openNameDialog(bool colours) {
    engine::ui::ListView* list = getCustomList();
    // With 35 rows the dialog still opens and the 36th name can be added; from 36 rows on the
    // alert appears instead.
    if (list != nullptr && list->getItems().size() >= kMostCustomRows) {
        addAlertLayer(text("VarNumBeyond"));
        return;
    }
    engine::Node* host = dialogHost();
    // The tag allows one naming dialog per host, so a second click while it is open does nothing.
    if (host == nullptr || host->getChildByTag(kNameDialogTag) != nullptr) return;
    engine::Node* dialog =
        engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(kNameDialog));
    if (dialog == nullptr) return;
    host->addChild(dialog, 0, kNameDialogTag);
    dialog->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    AdaptUIManager::getInstance()->setToScreenCentor(dialog);
    // The mask covers the whole screen behind the dialog.
    LayerMask* mask = LayerMask::create();
    // The mask is a child of the dialog, so the screen origin is converted into the dialog's
    // space. This has to follow the centring above, since the conversion depends on where the
    // dialog stands.
    mask->setPosition(dialog->convertToNodeSpace(engine::Director::getInstance()->getVisibleOrigin()));
    dialog->addChild(mask, -1);
    auto* confirm = dialog->getChildByName<engine::ui::Button*>("Button_1");
    auto* cancel = dialog->getChildByName<engine::ui::Button*>("Button_2");
    if (confirm != nullptr) confirm->setTitleText(text("OK"));
    if (cancel != nullptr) cancel->setTitleText(text("Cancel"));
    if (auto* prompt = dialog->getChildByName<engine::ui::Text*>("Text_1")) {
        prompt->setString(text(colours ? "CustomColorName" : "CustomVarName"));
    }
    engine::ui::EditBox* name = engine::ui::EditBox::create(engine::Size(340, 60), nullptr);
    // The edit box takes the place, anchor and name of the layout's own field. These are read
    // before the field is removed, because removal may free it.
    if (engine::Node* field = dialog->getChildByName("TextField_1")) {
        name->setPosition(field->getPosition());
        name->setAnchorPoint(field->getAnchorPoint());
        field->removeFromParent();
    }
    name->setName("TextField_1");
    name->setFont("fonts/LanTing_Regular.ttf", 20);
    name->setFontColor(engine::Color3B(88, 88, 88));
    name->setPlaceholder(text(colours ? "AddCustomColor" : "AddCustomVariable"));
    name->setPlaceholderFontSize(20);
    name->setMaxLength(kNameBoxLength);
    name->setReturnType(engine::ui::EditBox::KeyboardReturnType::DONE);
    name->setInputMode(engine::ui::EditBox::InputMode::SINGLE_LINE);
    dialog->addChild(name, 10);
    if (confirm != nullptr) {
        // The text is read at the click, not when the dialog opens. The box pointer can be
        // captured plainly because box and button both belong to the dialog.
        confirm->addClickEventListener([this, name](engine::Ref*) { addCustomVar(name->getText()); });
    }
    if (cancel != nullptr) {
        cancel->addClickEventListener([dialog](engine::Ref*) { dialog->removeFromParent(); });
    }
}

void ElementUnit::addCustomVar(std::string name) {
    engine::ui::ListView* list = getCustomList();
    std::vector<std::string> rows;
    if (list != nullptr) {
        // Duplicates are checked against the rows on display, not against the stored file.
        for (engine::ui::Widget* row : list->getItems()) rows.push_back(rowName(row));
    }
    if (const char* refusal = refusalOf(name, rows)) {
        addAlertLayer(text(refusal));
        return;
    }
    engine::log("varName.c_str() = %s", name.c_str());
    addCustomRow(name);
    if (list != nullptr) list->jumpToBottom();
    // The card's index picks the store: 1001 writes to the colours, any other index to the
    // variables. Deletion makes the same choice, and the two must stay in step.
    if (m_index == 1001) {
        cardcolours::addColour(name);
    } else {
        ProgrammingData::getInstance()->saveCusVariData("0", name);
    }
    // Reached just for an accepted name.
    if (engine::Node* host = dialogHost()) host->removeChildByTag(kNameDialogTag);
}

void ElementUnit::onDeleteVariableClick(engine::Ref* sender) {
    engine::ui::ListView* list = getCustomList();
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (list == nullptr || list->getItems().empty() || button == nullptr) return;
    auto* row = dynamic_cast<engine::ui::Widget*>(button->getParent());
    const long at = row != nullptr ? list->getIndex(row) : -1;
    if (at < 0) return;
    // Read before the row is removed, because the name lives in the row's label.
    const std::string name = rowName(row);
    if (m_index == 1001) {
        cardcolours::deleteColour(name);
    } else {
        ProgrammingData::getInstance()->deleteVarByName(name);
    }
    list->removeItem(static_cast<std::size_t>(at));
    const std::size_t left = list->getItems().size();
    if (left == 0) return;
    // Keeps the view near the deleted row. Deleting index 4 of 5 leaves 4 rows, shown = min(4, 3)
    // = 3 and a jump to 100 percent; deleting index 1 gives 100 * 1 / 3, about 33 percent. A
    // single remaining row uses 0, which avoids dividing by zero.
    const std::size_t shown = std::min<std::size_t>(static_cast<std::size_t>(at), left - 1);
    // Lays out the remaining rows first, so that the jump works with positions that no longer
    // include the removed one.
    list->doLayout();
    list->jumpToPercentVertical(left > 1 ? 100.0f * static_cast<float>(shown) / static_cast<float>(left - 1)
                                         : 0.0f);
}

void ElementUnit::addAlertLayer(std::string message) {
    // The message is captured by copy because the parameter is gone when the delay ends. The host
    // is looked up at that later moment, so the alert goes to the screen current then.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kAlertDelay), engine::CallFunc::create([message] {
             engine::Node* host = dialogHost();
             if (host == nullptr) return;
             PopMenu* dialog = PopMenu::create("", message, text("OK"), "", 1, nullptr, nullptr);
             if (dialog == nullptr) return;
             dialog->setPosition(engine::Vec2(0, 0));
             host->addChild(dialog, 0);
         })}));
}
