#pragma once
// Groups particle systems that share one texture; the stand-in keeps the
// texture file and capacity.
#include <string>

#include "engine/Node.h"

namespace engine {

class ParticleBatchNode : public Node {
public:
    static ParticleBatchNode* create(const std::string& textureFile, int capacity = 500);
    bool init(const std::string& textureFile, int capacity);

    const std::string& getTextureFile() const { return textureFile_; }
    int getCapacity() const { return capacity_; }

    std::string getDescription() const override;

private:
    using Node::init;
    std::string textureFile_;
    int capacity_ = 0;
};

}  // namespace engine
