/*
 * Handles the number fields and dials of the programming cards, with m_index choosing each card's
 * rules. For a field, the begin callback saves the starting text in m_lastValidText, each change
 * replaces it only if the entry is acceptable, and the end callback raises alerts and writes the
 * saved text back. Dials skip that state: their value is converted by carddials, shown on the
 * button beside them and stored through the setters.
 */
#include "cards/BaseProgrammingActor.h"

#include <cstdint>

#include "app/ColorEdit.h"
#include "app/base/CultrureService.h"
#include "app/PopMenu.h"
#include "cards/CardDials.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlPotentiometer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>

namespace {

// Compared with > throughout, so 30000 itself is still accepted.
constexpr float kLargest = 30000;

// Tests the characters, not the form: "1-2" passes, and leadingFloat() then reads it as 1. Empty
// text fails.
bool numberText(const std::string& text) {
    static const std::regex pattern("^[0-9\\.\\-]+$", std::regex::extended);
    return std::regex_match(text, pattern);
}

bool wholeText(const std::string& text) {
    static const std::regex pattern("^[0-9]+$", std::regex::extended);
    return std::regex_match(text, pattern);
}

// Reading stops at the first character that does not fit; empty reads 0.
float leadingFloat(const std::string& text) { return static_cast<float>(std::strtod(text.c_str(), nullptr)); }
long leadingInt(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }

// Cuts a saved text to its whole part and replaces zero: "12.7" gives "12", "0.5" and "" give "1",
// while "-3" stays "-3".
std::string wholeOrOne(const std::string& saved) {
    const long value = leadingInt(saved);
    return value == 0 ? std::string("1") : std::to_string(value);
}

}  // namespace

// The message must already be translated. Without a running scene no alert appears and the caller
// is not told.
void BaseProgrammingActor::addAlertLayer(const std::string& message) {
    PopMenu* dialog = PopMenu::create("", message, text("OK"), "", 1, nullptr, nullptr);
    engine::Scene* host = engine::Director::getInstance()->getRunningScene();
    if (dialog == nullptr || host == nullptr) return;
    dialog->setPosition(engine::Vec2(0, -40));
    host->addChild(dialog, 0);
}

// The starting text is saved unchecked, so leaving the field without an acceptable change restores
// it.
void BaseProgrammingActor::colorEditEditingDidBegin(ColorEdit* field) { m_lastValidText = field->getText(); }

// Never touches the field itself; it only decides what the field falls back to. Returning without
// an assignment keeps the previous accepted text.
void BaseProgrammingActor::colorEditTextChanged(ColorEdit* field) {
    const std::string& entry = field->getText();
    const float f = leadingFloat(entry);
    switch (m_index) {
        case 14:
        case 17:
        case 19:
            // These cards take negative numbers, so the limit applies to the magnitude: -30000 to
            // 30000.
            if (std::fabs(f) > kLargest) return;
            break;
        case 7:
        case 11:
            if (f > kLargest) return;
            // A cleared field or a lone "-" reads as 0 and so makes "1" the fallback.
            if (f <= 0) {
                m_lastValidText = "1";
                return;
            }
            break;
        case 27:
            // Typing "181" passes through "1" and "18", so "18" remains the fallback. Zero is
            // accepted here.
            if (f > 180) return;
            if (f < 0) {
                m_lastValidText = "1";
                return;
            }
            break;
        default:
            if (f > kLargest) return;
            if (f < 0) {
                m_lastValidText = "0";
                return;
            }
            break;
    }
    // The range check sees only the leading number: "12a" reads as 12, but fails here and leaves
    // "12" saved.
    if (numberText(entry)) m_lastValidText = entry;
}

void BaseProgrammingActor::colorEditReturn(ColorEdit* field) {
    const std::string entry = field->getText();
    if (entry.empty()) return;
    char formatted[64];
    if (entry.find('.') != std::string::npos) {
        // "2.5" becomes "2.50", or stays "2.5" on card 12; without a point, "007" becomes "7".
        std::snprintf(formatted, sizeof formatted, m_index == 12 ? "%.1f" : "%.2f", leadingFloat(entry));
    } else {
        std::snprintf(formatted, sizeof formatted, "%d", static_cast<int>(leadingInt(entry)));
    }
    field->setText(formatted);
}

void BaseProgrammingActor::ColorEditEditingDidEnd(ColorEdit* field) {
    const std::string entry = field->getText();
    // An empty field gets "1" on every card and skips the restore at the end.
    if (entry.empty()) {
        addAlertLayer(text("Empty"));
        field->setText("1");
        return;
    }
    if (!numberText(entry)) addAlertLayer(text("EditBoxNumberFormat"));
    const float f = leadingFloat(entry);
    // These limits must agree with colorEditTextChanged(); otherwise an entry could be dropped
    // without an alert, or be kept despite one.
    switch (m_index) {
        case 7:
            if (!wholeText(entry)) {
                addAlertLayer(text("EditBoxNumberFormat"));
                field->setText(wholeOrOne(m_lastValidText));
            } else if (f > kLargest) {
                addAlertLayer(text("EditBoxBigger"));
            }
            break;
        case 11:
            if (f <= 0) {
                addAlertLayer(text("EditBoxBigger"));
                field->setText("1");
            } else if (f > kLargest) {
                addAlertLayer(text("EditBoxBigger"));
            }
            break;
        case 14:
        case 17:
        case 19:
            if (std::fabs(f) > kLargest) addAlertLayer(text("EditBoxBigger"));
            break;
        case 27:
            if (!numberText(entry)) {
                addAlertLayer(text("EditBoxNumberFormat"));
                field->setText(wholeOrOne(m_lastValidText));
            } else if (f < 0 || f > 180) {
                addAlertLayer(text("EditBoxBigger"));
            }
            break;
        default:
            if (f < 0 || f > kLargest) addAlertLayer(text("EditBoxBigger"));
            break;
    }
    // Whichever case ran, the field ends on the last accepted text: typing 40000 on a default card
    // stops at 4000, so 4000 returns after the alert.
    field->setText(m_lastValidText);
}

// Reads lower-case hexadecimal: "1f" gives (1 << 4) | 15 = 31, and "" gives 0. Null, a capital "F"
// or a "0x" prefix gives -1, which a caller cannot tell from a valid "ffffffff".
int BaseProgrammingActor::StrToNum16(const char* text) {
    if (text == nullptr) {
        return -1;
    }
    // Four bits a digit into a 32-bit value: "80000000" is the lowest int, "ffffffff" -1,
    // and digits before the last eight shift out.
    std::uint32_t value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        std::uint32_t digit;
        if (*c >= '0' && *c <= '9') {
            digit = static_cast<std::uint32_t>(*c - '0');
        } else if (*c >= 'a' && *c <= 'f') {
            digit = static_cast<std::uint32_t>(*c - 'a' + 10);
        } else {
            return -1;
        }
        value = (value << 4) | digit;
    }
    return static_cast<std::int32_t>(value);
}

void BaseProgrammingActor::potentiometerValueChanged(engine::Ref* sender, engine::ui::Control::EventType) {
    auto* dial = dynamic_cast<engine::ui::ControlPotentiometer*>(sender);
    if (dial == nullptr || dial->getParent() == nullptr) return;
    engine::Node* holder = dial->getParent();
    auto* title = holder->getChildByName<engine::ui::Button*>("Button_1");
    const std::string& name = holder->getName();
    const float value = dial->getValue();

    // The holder's node name tells the dials apart; cards 30 and 31 use both an angle and a speed
    // dial. A missing title button does not stop the value from being stored.
    if (name == "FileNodeAngle") {
        if (m_index != 20 && m_index != 30 && m_index != 31) return;
        const int degrees = carddials::angleOf(m_index, value);
        if (title != nullptr) title->setTitleText(std::to_string(degrees));
        setAngle(degrees);
        return;
    }
    // Card 29 has two speeds: "FileNodeSpeed" sets the first, and a holder with another name, the
    // angle one aside, sets the second.
    const bool second = m_index == 29 && name != "FileNodeSpeed";
    if (name != "FileNodeSpeed" && !second) return;
    const carddials::SpeedReading reading = carddials::speedOf(m_index, value);
    if (title != nullptr) {
        title->setTitleText(CultrureService::fillNumber(
            CultrureService::getInstance()->getString(reading.key), reading.percent));
    }
    // Returning here keeps the second dial from overwriting the first speed.
    if (second) {
        setSpeed2(reading.speed);
        return;
    }
    setSpeed(reading.speed);
    if (m_index == 2 || m_index == 30 || m_index == 31) setSpeedValue(reading.speedValue);
}
