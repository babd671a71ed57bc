#pragma once
// Speech recognition: "onClickVioce" starts listening, "stopListen" ends it
// and the recognised phrase follows through "printResult" ("errorVoice" when
// nothing was recognised), "cancelListen" ends it without a result. What the
// recogniser hears is queued by the test or the desktop app. "resultPinyin"
// transcribes from a table it is given: a whole text first, else character
// by character; a character the table lacks (ASCII among them) stays as it is.
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "java/standins/StandInClass.h"

namespace javapart {

class VoiceUitty : public StandInClass {
public:
    explicit VoiceUitty(std::shared_ptr<JavaThread> thread);

    // What the next listening hears.
    void queueRecognition(std::string text);
    void queueRecognitionError();
    // Reports now, whatever the state.
    void recognise(const std::string& text);
    void failRecognition();

    void setPinyin(const std::string& text, const std::string& pinyin);
    std::string pinyinOf(const std::string& text) const;

    bool listening() const;
    // The language number last asked for (0 at first).
    int language() const;

private:
    std::deque<std::optional<std::string>> heard_;
    std::map<std::string, std::string> pinyin_;
    bool listening_ = false;
    int language_ = 0;
};

}  // namespace javapart
