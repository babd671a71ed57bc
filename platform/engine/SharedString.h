#pragma once
// An immutable text that copies share. The names and picture paths of a
// layout are copied into every node built from it; held this way a copy costs
// a count instead of an allocation. The count is a plain one, like a Ref's:
// the nodes that hold these texts belong to the engine thread.
#include <cstddef>
#include <string>

namespace engine {

class SharedString {
public:
    SharedString() = default;
    SharedString(const std::string& text) { assign(text); }  // NOLINT: stands in for a string
    SharedString(const SharedString& other) : text_(other.text_) {
        if (text_) ++text_->holders;
    }
    SharedString(SharedString&& other) noexcept : text_(other.text_) { other.text_ = nullptr; }
    ~SharedString() { drop(); }

    SharedString& operator=(const SharedString& other) {
        if (other.text_) ++other.text_->holders;
        drop();
        text_ = other.text_;
        return *this;
    }
    SharedString& operator=(SharedString&& other) noexcept {
        if (this != &other) {
            drop();
            text_ = other.text_;
            other.text_ = nullptr;
        }
        return *this;
    }
    SharedString& operator=(const std::string& text) {
        assign(text);
        return *this;
    }

    const std::string& str() const { return text_ ? text_->text : none(); }
    operator const std::string&() const { return str(); }  // NOLINT: reads as a string
    bool empty() const { return !text_; }
    // True when both hold the same copy of a text (then the texts are equal).
    bool sharesTextWith(const SharedString& other) const { return text_ && text_ == other.text_; }

    friend bool operator==(const SharedString& a, const std::string& b) { return a.str() == b; }

private:
    struct Text {
        explicit Text(const std::string& from) : text(from) {}
        std::size_t holders = 1;
        const std::string text;
    };

    static const std::string& none() {
        // Never destroyed: nodes may outlive the statics at exit.
        static const std::string* empty = new std::string();
        return *empty;
    }
    void drop() {
        if (text_ && --text_->holders == 0) delete text_;
        text_ = nullptr;
    }
    void assign(const std::string& text) {
        if (text.empty()) {
            drop();
        } else if (!text_ || text_->text != text) {
            Text* fresh = new Text(text);
            drop();
            text_ = fresh;
        }
    }

    Text* text_ = nullptr;
};

}  // namespace engine
