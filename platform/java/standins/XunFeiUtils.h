#pragma once
// Speech output: "XunFeiStart" speaks a text. The stand-in keeps what it
// spoke; when speaking is set to fail it reports "errorHecheng".
#include <memory>
#include <string>
#include <vector>

#include "java/standins/StandInClass.h"

namespace javapart {

class XunFeiUtils : public StandInClass {
public:
    explicit XunFeiUtils(std::shared_ptr<JavaThread> thread);

    std::vector<std::string> spoken() const;
    void setSpeakingFails(bool fails);
    // Reports a speech-output error now.
    void failSpeaking();

private:
    std::vector<std::string> spoken_;
    bool fails_ = false;
};

}  // namespace javapart
