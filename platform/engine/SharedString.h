#pragma once
// An immutable text that copies share. The names and picture paths of a
// layout are copied into every node built from it; held this way a copy costs
// a count instead of an allocation.
#include <memory>
#include <string>

namespace engine {

class SharedString {
public:
    SharedString() = default;
    SharedString(const std::string& text) { assign(text); }  // NOLINT: stands in for a string
    SharedString& operator=(const std::string& text) {
        assign(text);
        return *this;
    }

    const std::string& str() const { return text_ ? *text_ : none(); }
    operator const std::string&() const { return str(); }  // NOLINT: reads as a string
    bool empty() const { return !text_; }

    friend bool operator==(const SharedString& a, const std::string& b) { return a.str() == b; }

private:
    static const std::string& none() {
        // Never destroyed: nodes may outlive the statics at exit.
        static const std::string* empty = new std::string();
        return *empty;
    }
    void assign(const std::string& text) {
        if (text.empty()) {
            text_.reset();
        } else if (!text_ || *text_ != text) {
            text_ = std::make_shared<const std::string>(text);
        }
    }

    std::shared_ptr<const std::string> text_;
};

}  // namespace engine
