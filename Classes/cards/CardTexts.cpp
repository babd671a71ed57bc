#include "cards/CardTexts.h"

#include "app/base/CultrureService.h"

#include <cerrno>
#include <cstdlib>

namespace {

CardTexts* g_current = nullptr;

const cardtext::LightMode* const kLightModes[] = {&cardtext::kLightOn, &cardtext::kLightBlink,
                                                  &cardtext::kLightFade, &cardtext::kLightOff};

std::string shownText(const cardtext::LightMode& mode) {
    return CultrureService::getInstance()->getString(mode.key);
}

}  // namespace

CardTexts& CardTexts::current() {
    static CardTexts none;
    if (g_current != nullptr) {
        return *g_current;
    }
    none = CardTexts();
    return none;
}

void CardTexts::setCurrent(CardTexts* texts) { g_current = texts; }

namespace cardtext {

int firstIndex(const std::vector<std::string>& list, const std::string& text) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == text) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int lastIndex(const std::vector<std::string>& list, const std::string& text) {
    int found = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == text) {
            found = static_cast<int>(i);
        }
    }
    return found;
}

std::string at(const std::vector<std::string>& list, long position) {
    if (position < 0 || static_cast<unsigned long>(position) >= list.size()) {
        return std::string();
    }
    return list[static_cast<std::size_t>(position)];
}

int storedSound(long position) {
    constexpr int kFirstStoredSound = 18;
    return position >= 0 && position <= 20 ? static_cast<int>(position) + kFirstStoredSound
                                           : kFirstStoredSound;
}

long leadingInt(const std::string& text) {
    errno = 0;
    return std::strtol(text.c_str(), nullptr, 10);
}

double leadingNumber(const std::string& text) { return std::atof(text.c_str()); }

std::string lightModeTitle(const std::string& shown) {
    for (const LightMode* mode : kLightModes) {
        if (shown == mode->title) return shown;
    }
    for (const LightMode* mode : kLightModes) {
        if (!shown.empty() && shown == shownText(*mode)) return mode->title;
    }
    return shown;
}

std::string lightModeText(const std::string& title) {
    for (const LightMode* mode : kLightModes) {
        if (title != mode->title) continue;
        const std::string text = shownText(*mode);
        return text.empty() ? title : text;
    }
    return title;
}

}  // namespace cardtext
