#pragma once
// Whether the phone's screen has a notch ("isHaveNotch"); none at first.
#include <memory>

#include "java/standins/StandInClass.h"

namespace javapart {

class HaveNotch : public StandInClass {
public:
    explicit HaveNotch(std::shared_ptr<JavaThread> thread);

    void setHasNotch(bool notch);

private:
    bool notch_ = false;
};

}  // namespace javapart
