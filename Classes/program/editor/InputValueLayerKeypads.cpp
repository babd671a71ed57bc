// Parameter popup: the number pad, the loop keypad and the symbol and function pickers.
#include <cctype>
#include <cstdlib>

#include "app/GlobalFunction.h"
#include "config/ConfigDataManager.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "program/DataKeyName.h"
#include "program/ProgrammingData.h"
#include "program/blocks/ElementData.h"
#include "program/editor/InputValueLayer.h"

namespace {

constexpr int kPointKey = 10;
constexpr int kSignKey = 11;
constexpr int kDeleteKey = 12;
// A number holds at most this many characters besides its minus sign.
constexpr std::size_t kNumberLength = 7;
// Loop numbers take digits while shorter than this.
constexpr std::size_t kLoopDigits = 6;

// A mode name serves three ways: as the prefix of the held value before its "_", as the suffix of
// a tab button's name after "btn_", and as the text key of the title. All three have to change
// together.
constexpr const char* kLoopTime = "LoopTime";
constexpr const char* kLoopCount = "LoopCount";
constexpr const char* kLoopInfinite = "LoopInfinite";

constexpr const char* kFunctionNormal = "Texture/CustomPonentScene/new_ui_image_null.png";
constexpr const char* kFunctionSelected = "Texture/CustomPonentScene/new_ui_image_select.png";
constexpr const char* kFont = "fonts/LanTing_Regular.ttf";
// buildGeneralFun spaces its buttons with literal thirds and sixths of the panel, so another
// column count also needs a new position formula there.
constexpr int kFunctionColumns = 3;
constexpr float kFunctionScale = 1.5f;
constexpr float kFunctionFontSize = 20.0f;
const engine::Color4B kGrey(148, 148, 148, 255);

bool isDigitKey(int tag) { return tag >= 0 && tag <= 9; }

// The leading decimal number of a display text; "-", "." and "-0." read as 0.
double leadingNumber(const std::string& text) {
    std::size_t i = 0;
    bool negative = false;
    // The sign is kept aside and applied at the end, so the fraction moves the value away from
    // zero: "-1.5" is built as 1, then 1.5, then -1.5.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    double value = 0.0;
    // The cast matters because std::isdigit is undefined for negative char values.
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        value = value * 10 + (text[i++] - '0');
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, scale /= 10) {
            value += (text[i] - '0') * scale;
        }
    }
    return negative ? -value : value;
}

std::string skin(const char* name) { return ConfigDataManager::getInstance()->fullPathForSkin(name); }

}  // namespace

// ---- Key logic ----

std::string InputValueLayer::numberAfterKey(const std::string& current, int tag, int min, int max) {
    std::string t = current;
    const std::size_t n = t.size();
    const bool hasMinus = t.find('-') != std::string::npos;
    // A full number ignores digits and the point but still takes sign and delete. "1234567" is
    // full at seven characters, while "-123456" has the same length and takes one more because its
    // minus is not counted.
    if ((n > kNumberLength || (n == kNumberLength && !hasMinus)) && tag != kSignKey && tag != kDeleteKey) {
        return t;
    }
    if (tag == kDeleteKey) {
        // Deleting the last character leaves "0" instead of an empty display, and an already empty
        // text stays empty.
        if (n == 1) {
            t = "0";
        } else if (n > 1) {
            t.pop_back();
            // A minus left alone is no number, so deleting from "-5" goes through "-" to "0".
            if (t == "-") t = "0";
        }
    } else if (tag == kSignKey) {
        // Dropping the first character relies on the minus being in front, which is where this
        // branch puts it. "0" becomes "-0", so the sign can be typed before the digits.
        t = hasMinus ? t.substr(1) : "-" + t;
    } else if (tag == kPointKey) {
        if (t.empty()) {
            t = ".";
        } else if (t == "-") {
            // A zero is put between a lone minus and the point. A text that already has a point is
            // left as it is, so there is at most one typed point.
            t = "-0.";
        } else if (t.find('.') == std::string::npos) {
            t += ".";
        }
    } else if (isDigitKey(tag)) {
        const char digit = static_cast<char>('0' + tag);
        // A lone zero is replaced, not extended: "0" then 5 gives "5", and "-0" then 5 gives "-5".
        // "0." matches neither test, so "0.5" can still be typed.
        if (t == "-0") {
            t = std::string("-") + digit;
        } else if (t == "0") {
            t = std::string(1, digit);
        } else {
            t += digit;
        }
    } else {
        // An unknown tag returns before the clamp, so it leaves the text exactly as it was.
        return t;
    }
    // The bounds apply after each accepted key, not just at confirmation. With a maximum of 100,
    // "12" then 5 makes 125 and shows "100". With a minimum of 0, "-0" still passes because it
    // reads as zero, but a following 5 makes -5 and shows "0". Text within the bounds keeps its
    // typed form, such as "1.".
    if (leadingNumber(t) < min) t = std::to_string(min);
    if (leadingNumber(t) > max) t = std::to_string(max);
    return t;
}

std::string InputValueLayer::loopNumberAfterKey(const std::string& mode, const std::string& current,
                                                int tag) {
    const bool time = mode == kLoopTime;
    // Only time and count have a number to edit; for "LoopInfinite" or an unknown mode the text
    // comes back unchanged.
    if (!time && mode != kLoopCount) return current;
    std::string t = current;
    if (isDigitKey(tag)) {
        // The length includes the point, so "1234.5" is full and takes no further digit.
        if (t.size() >= kLoopDigits) return t;
        const char digit = static_cast<char>('0' + tag);
        if (t == "0") {
            t = std::string(1, digit);
        } else {
            t += digit;
        }
    } else if (tag == kPointKey) {
        // Only times may have a fraction; a count ignores the point key and so stays a whole
        // number.
        if (time && t.find('.') == std::string::npos) t += ".";
    } else if (tag == kDeleteKey) {
        // Below two characters the result is "0", so deleting never leaves the number empty. The
        // sign key has no branch here and does nothing.
        if (t.size() < 2) {
            t = "0";
        } else {
            t.pop_back();
        }
    }
    return t;
}

std::string InputValueLayer::symbolOf(const std::string& name) {
    // The split is at the first underscore, so "btn_LoopTime" gives "LoopTime" and any later
    // underscore stays part of the symbol.
    const std::size_t split = name.find('_');
    return split == std::string::npos ? name : name.substr(split + 1);
}

int InputValueLayer::leadingInt(const std::string& text) { return std::atoi(text.c_str()); }

// ---- Number pad (kinds 0 and 1) ----

void InputValueLayer::buildNumber() {
    if (engine::Node* keys = panelChild("Panel_number")) {
        // Each child of the panel becomes a key, and its tag alone decides what it does. A new key
        // in the layout therefore needs a tag that numberAfterKey knows.
        for (engine::Node* key : keys->getChildren()) wire(key, &InputValueLayer::onTouchNumber);
    }
    m_txtNumber = panelText("Image_2", "txt_number");
    if (m_txtNumber) m_txtNumber->setString(holderValue());
}

void InputValueLayer::onTouchNumber(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    auto* key = dynamic_cast<engine::Node*>(sender);
    if (!ended(type) || !key || !m_txtNumber) return;
    // The label itself holds the number being edited, with no copy in a member. Anything added to
    // its text, such as a unit, would be fed back into numberAfterKey on the next key.
    m_txtNumber->setString(
        numberAfterKey(m_txtNumber->getString(), key->getTag(), m_inputNumMin, m_inputNumMax));
}

// ---- Loop popup (kind 6) ----

void InputValueLayer::buildLoop() {
    m_loopTitle = dynamic_cast<engine::ui::Text*>(panelChild("txt_title"));
    m_txtLoopInput = panelText("img_loopInputF", "txt_LoopInput");
    m_panelTimeAndCount = panelChild("Panel_timeAndCount");
    m_panelInfinite = panelChild("Panel_infinite");

    const std::string value = holderValue();
    // "LoopTime_2.5" splits into the mode "LoopTime" and the number "2.5". A plain "LoopInfinite"
    // has no underscore, so both parts are the whole text, and the infinite branch below does not
    // read the number.
    const std::size_t split = value.find('_');
    const std::string mode = split == std::string::npos ? value : value.substr(0, split);
    const std::string number = split == std::string::npos ? value : value.substr(split + 1);

    const struct {
        const char* name;
        const char* title;
    } tabs[] = {{"btn_LoopTime", "valueMotorType3"},
                {"btn_LoopCount", "LoopTabCount"},
                {"btn_LoopInfinite", "Infinite"}};
    for (const auto& tab : tabs) {
        auto* button = dynamic_cast<engine::ui::Button*>(panelChild(tab.name));
        if (!button) continue;
        // The three tabs share one handler, which gets the mode back from the button's name, so
        // renaming a tab in the layout changes the mode it selects.
        wire(button, &InputValueLayer::onTouchLoopTap);
        button->setTitleText(text(tab.title));
    }
    if (m_panelInfinite) {
        engine::Node* frame = m_panelInfinite->getChildByName("Image_3");
        if (auto* label =
                frame ? dynamic_cast<engine::ui::Text*>(frame->getChildByName("Text_3")) : nullptr) {
            label->setString(text(kLoopInfinite));
            GlobalFunction::setScaleByWidth(label, 200.0f);
        }
    }
    const std::string title = text(mode);
    if (m_loopTitle) m_loopTitle->setString(title);
    engine::log("m_loopTitle string = %s", title.c_str());

    const char* activeTab = nullptr;
    // The panels are switched before the input text is set. For an unknown mode this changes
    // nothing and no tab is chosen, so number keys are ignored until the user taps a tab.
    showLoopPanels(mode);
    if (mode == kLoopTime) {
        // The member keeps the bare number and the "s" goes on the label only; otherwise the next
        // key would append its digit after the unit.
        m_loopTimeStr = number;
        if (m_txtLoopInput) m_txtLoopInput->setString(number + "s");
        activeTab = "btn_LoopTime";
    } else if (mode == kLoopCount) {
        m_loopCountStr = number;
        if (m_txtLoopInput) m_txtLoopInput->setString(number);
        activeTab = "btn_LoopCount";
    } else if (mode == kLoopInfinite) {
        activeTab = "btn_LoopInfinite";
    }
    if (activeTab) choose(m_selectLoopTab, dynamic_cast<engine::ui::Button*>(panelChild(activeTab)));

    if (m_panelTimeAndCount) {
        for (engine::Node* key : m_panelTimeAndCount->getChildren()) {
            // The OK button sits among the keys of this panel, so it is told apart by name and
            // gets the confirmation handler instead of the key handler. The infinite panel has its
            // own OK button, wired below to the same handler.
            wire(key, key->getName() == "btn_ok" ? &InputValueLayer::onTouchLoopOK
                                                 : &InputValueLayer::onTouchLoopNumber);
        }
    }
    if (m_panelInfinite) wire(m_panelInfinite->getChildByName("btn_ok"), &InputValueLayer::onTouchLoopOK);
    refreshInputNameSize(m_txtLoopInput);
}

void InputValueLayer::showLoopPanels(const std::string& mode) {
    if (mode == kLoopTime || mode == kLoopCount) {
        if (m_panelTimeAndCount) m_panelTimeAndCount->setVisible(true);
        if (m_panelInfinite) m_panelInfinite->setVisible(false);
    } else if (mode == kLoopInfinite) {
        if (m_panelTimeAndCount) m_panelTimeAndCount->setVisible(false);
        if (m_panelInfinite) m_panelInfinite->setVisible(true);
        if (m_txtLoopInput) {
            m_txtLoopInput->setVisible(true);
            // This overwrites the shown number but leaves m_loopTimeStr and m_loopCountStr alone,
            // so going back to either tab can restore what was typed.
            m_txtLoopInput->setString(text("Infinite"));
        }
    }
}

void InputValueLayer::onTouchLoopTap(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    auto* tab = dynamic_cast<engine::ui::Button*>(sender);
    if (!ended(type) || !tab) return;
    const std::string mode = symbolOf(tab->getName());
    choose(m_selectLoopTab, tab);
    if (m_loopTitle) m_loopTitle->setString(text(mode));
    showLoopPanels(mode);
    if ((mode == kLoopTime || mode == kLoopCount) && m_txtLoopInput) {
        m_txtLoopInput->setVisible(true);
        // Each mode remembers its own number. After typing 12 under time, a tap on count shows the
        // stored count, and a tap back on time shows "12s" again.
        m_txtLoopInput->setString(mode == kLoopTime ? m_loopTimeStr + "s" : m_loopCountStr);
    }
    GlobalFunction::setScaleByWidth(m_loopTitle, 200.0f);
    refreshInputNameSize(m_txtLoopInput);
}

void InputValueLayer::onTouchLoopNumber(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    auto* key = dynamic_cast<engine::Node*>(sender);
    if (!ended(type) || !key || !m_selectLoopTab) return;
    // The chosen tab is the record of the current mode, which is why keys do nothing while no tab
    // is chosen.
    const std::string mode = symbolOf(m_selectLoopTab->getName());
    if (mode == kLoopTime) {
        m_loopTimeStr = loopNumberAfterKey(mode, m_loopTimeStr, key->getTag());
        if (m_txtLoopInput) m_txtLoopInput->setString(m_loopTimeStr + "s");
    } else if (mode == kLoopCount) {
        m_loopCountStr = loopNumberAfterKey(mode, m_loopCountStr, key->getTag());
        if (m_txtLoopInput) m_txtLoopInput->setString(m_loopCountStr);
    }
    // The box is sized to its text, so it has to be fitted again after each change of the text.
    refreshInputNameSize(m_txtLoopInput);
}

// ---- Symbol pickers (kinds 7, 9 and 11) ----

void InputValueLayer::buildSymbolPicker(engine::ui::Text*& shown, const char* box, const char* field,
                                        TouchHandler handler) {
    // The reference lets each picker store the label in its own member, m_txtSymbol or
    // m_txtJudgementSy. Both pickers share m_selectSymbolBtn for the chosen button.
    shown = panelText(box, field);
    const std::string value = holderValue();
    if (shown) shown->setString(value);
    if (engine::Node* symbols = panelChild("Panel_symbol")) {
        for (engine::Node* child : symbols->getChildren()) {
            wire(child, handler);
            auto* button = dynamic_cast<engine::ui::Button*>(child);
            // The match is exact between the held value and the button name after its first
            // underscore. Without a match the held value is still shown, but no button is disabled
            // as the chosen one.
            if (button && symbolOf(button->getName()) == value) {
                m_selectSymbolBtn = button;
                button->setEnabled(false);
            }
        }
    }
    refreshInputNameSize(shown);
}

void InputValueLayer::buildSymbol() {
    buildSymbolPicker(m_txtSymbol, "img_inputSymbolF", "txt_input", &InputValueLayer::onTouchSymbol);
}

void InputValueLayer::buildJudgementSy() {
    buildSymbolPicker(m_txtJudgementSy, "img_shouSymbleBg", "txt_symbolImput",
                      &InputValueLayer::onTouchJudgementSy);
}

void InputValueLayer::onTouchSymbol(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    if (!ended(type) || !button) return;
    choose(m_selectSymbolBtn, button);
    if (m_txtSymbol) m_txtSymbol->setString(symbolOf(button->getName()));
    refreshInputNameSize(m_txtSymbol);
}

void InputValueLayer::onTouchJudgementSy(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    // A tap on the symbol already chosen is ignored, so the choice and its text stay as they are.
    if (!ended(type) || !button || button == m_selectSymbolBtn) return;
    choose(m_selectSymbolBtn, button);
    if (m_txtJudgementSy) m_txtJudgementSy->setString(symbolOf(button->getName()));
    refreshInputNameSize(m_txtJudgementSy);
}

// ---- General functions (kind 10) ----

void InputValueLayer::buildGeneralFun() {
    m_txtSymbol = panelText("img_inputSymbolF", "txt_input");
    const std::map<int, DataKeyName*>& functions = ProgrammingData::getInstance()->getGeneralFunDataMap();
    const int v = leadingInt(holderValue());
    auto shown = functions.find(v);
    // An unknown key shows the name of entry 0, if there is one. The button below is still matched
    // against the held key itself, so in that case none is marked as chosen.
    if (shown == functions.end()) shown = functions.find(0);
    if (m_txtSymbol && shown != functions.end() && shown->second)
        m_txtSymbol->setString(shown->second->getShowName());

    engine::Node* grid = panelChild("Panel_symbol");
    if (grid) {
        grid->removeAllChildren();
        const engine::Size size = grid->getContentSize();
        int i = 0;
        for (const auto& [key, entry] : functions) {
            // Empty entries are skipped before the position counter moves, so they leave no gap.
            // The map iterates in ascending key order, which fixes the order of the buttons.
            if (!entry) continue;
            const int column = i % kFunctionColumns;
            const int row = i / kFunctionColumns;
            ++i;
            auto* button = engine::ui::Button::create(skin(kFunctionNormal), skin(kFunctionSelected),
                                                      skin(kFunctionSelected));
            button->setScale(kFunctionScale);
            // The tag carries the map key and the name carries the display text, which
            // onTouchDataKeyName copies into the input box.
            button->setTag(key);
            button->setName(entry->getShowName());
            button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            // Cells fill from the top left, each button centred in a ninth of the panel. For i =
            // 4, column and row are both 1, giving x = 1/3 + 1/6 = 0.5 and y = 5/6 - 1/3 = 0.5,
            // the middle. Nine entries fit; a tenth would get y = 5/6 - 1 = -1/6, below the panel.
            button->setPosition(engine::Vec2((column / 3.0f + 1.0f / 6.0f) * size.width,
                                             (5.0f / 6.0f - row / 3.0f) * size.height));
            auto* label = engine::ui::Text::create("", skin(kFont), kFunctionFontSize);
            label->setTextColor(kGrey);
            label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            const engine::Size face = button->getContentSize();
            label->setPosition(engine::Vec2(face.width * 0.5f, face.height * 0.5f));
            button->addChild(label);
            GlobalFunction::setTextScaleByBgWidth(label, entry->getShowName(), 2.0f);
            wire(button, &InputValueLayer::onTouchDataKeyName);
            if (key == v) {
                m_selectDataKeyBtn = button;
                button->setEnabled(false);
            }
            grid->addChild(button);
        }
    }
    refreshInputNameSize(m_txtSymbol);
}

void InputValueLayer::onTouchDataKeyName(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    if (!ended(type) || !button || button == m_selectDataKeyBtn) return;
    choose(m_selectDataKeyBtn, button);
    if (m_txtSymbol) m_txtSymbol->setString(button->getName());
    refreshInputNameSize(m_txtSymbol);
}
