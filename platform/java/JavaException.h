#pragma once
// A Java exception that came out of a native method called through
// callNative(): the exception was cleared and is reported to C++ instead.
#include <stdexcept>
#include <string>

namespace javapart {

class JavaException : public std::runtime_error {
public:
    JavaException(std::string className, std::string message)
        : std::runtime_error(className + ": " + message),
          className_(std::move(className)),
          message_(std::move(message)) {}

    const std::string& className() const { return className_; }
    const std::string& javaMessage() const { return message_; }

private:
    std::string className_;
    std::string message_;
};

}  // namespace javapart
