#pragma once
// The root of a screen. Fills the window; its position names its lower-left corner.
#include "engine/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    static Scene* createWithSize(const Size& size);

    Scene();
    bool init() override;
    bool initWithSize(const Size& size);

    std::string getDescription() const override;
};

}  // namespace engine
