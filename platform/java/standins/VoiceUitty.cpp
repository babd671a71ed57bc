/*
 * Plays a speech recogniser from a queue of prepared outcomes. Stopping a listening takes one
 * outcome from the front and posts it as a result or an error, while recognise() and
 * failRecognition() post directly and touch neither the queue nor the listening state.
 * Transcription is separate: it looks texts up in a table, splitting them by UTF-8 sequence when
 * needed.
 */
#include "java/standins/VoiceUitty.h"

namespace javapart {

namespace {

// Bytes of the UTF-8 sequence starting at s[i]; a stray byte counts alone.
std::size_t sequenceLength(const std::string& s, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The top bits of the first byte give the length: 0xE4 >> 4 is 0xE, so 3 bytes. A continuation
    // byte such as 0x80 fits no pattern and gives 1.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off by the end of the text, or broken by a wrong byte below, also counts as
    // 1. The result is therefore at least 1, which keeps the loop in pinyinOf moving.
    if (i + n > s.size()) return 1;
    for (std::size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    }
    return n;
}

}  // namespace

VoiceUitty::VoiceUitty(std::shared_ptr<JavaThread> thread) : StandInClass("VoiceUitty", std::move(thread)) {
    method("onClickVioce", "()V", [this](const MethodCall&) {
        std::lock_guard<std::mutex> lock(mutex_);
        listening_ = true;
        return JavaValue();
    });
    method("stopListen", "()V", [this](const MethodCall&) {
        std::lock_guard<std::mutex> lock(mutex_);
        // A stop without a start reports nothing and leaves the queue alone.
        if (!listening_) return JavaValue();
        listening_ = false;
        // Stays empty both when nothing is queued and when the queued entry is an error, so both
        // cases end in errorVoice.
        std::optional<std::string> heard;
        if (!heard_.empty()) {
            heard = heard_.front();
            heard_.pop_front();
        }
        if (heard)
            callBack("VoiceUitty", "printResult", *heard);
        else
            callBack("VoiceUitty", "errorVoice");
        return JavaValue();
    });
    method("cancelListen", "()V", [this](const MethodCall&) {
        std::lock_guard<std::mutex> lock(mutex_);
        // The queue is kept, so an outcome meant for the cancelled listening goes to the next one
        // that is stopped.
        listening_ = false;
        return JavaValue();
    });
    method("language", "(I)V", [this](const MethodCall& c) {
        std::lock_guard<std::mutex> lock(mutex_);
        language_ = c.intArg(0);
        return JavaValue();
    });
    // Takes no lock here because pinyinOf locks mutex_ itself, and a std::mutex must not be locked
    // twice by one thread.
    method("resultPinyin", "(Ljava/lang/String;)Ljava/lang/String;",
           [this](const MethodCall& c) { return JavaValue(pinyinOf(textArg(c, 0))); });
}

void VoiceUitty::queueRecognition(std::string text) {
    std::lock_guard<std::mutex> lock(mutex_);
    heard_.emplace_back(std::move(text));
}

void VoiceUitty::queueRecognitionError() {
    std::lock_guard<std::mutex> lock(mutex_);
    heard_.emplace_back(std::nullopt);
}

void VoiceUitty::recognise(const std::string& text) { callBack("VoiceUitty", "printResult", text); }

void VoiceUitty::failRecognition() { callBack("VoiceUitty", "errorVoice"); }

void VoiceUitty::setPinyin(const std::string& text, const std::string& pinyin) {
    std::lock_guard<std::mutex> lock(mutex_);
    pinyin_[text] = pinyin;
}

std::string VoiceUitty::pinyinOf(const std::string& text) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto whole = pinyin_.find(text);
    if (whole != pinyin_.end()) return whole->second;
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = sequenceLength(text, i);
        const std::string one = text.substr(i, n);
        auto found = pinyin_.find(one);
        // Pieces are joined without separators: with only "a" mapped to "x", "aba" becomes "xbx".
        // A key of several characters matches only as the whole text, never inside a longer one.
        out += found != pinyin_.end() ? found->second : one;
        i += n;
    }
    return out;
}

bool VoiceUitty::listening() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return listening_;
}

int VoiceUitty::language() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return language_;
}

}  // namespace javapart
