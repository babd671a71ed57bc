#pragma once
// The engine's Java activity, the base of AppActivity: it hides the soft
// keyboard ("setHide").
#include <memory>

#include "java/standins/StandInClass.h"

namespace javapart {

class EngineActivity : public StandInClass {
public:
    explicit EngineActivity(std::shared_ptr<JavaThread> thread);

    void showKeyboard();
    bool keyboardShown() const;

private:
    bool keyboardShown_ = false;
};

}  // namespace javapart
