/*
 * Creates the node through init, which stores the texture name and capacity without loading
 * anything; a negative capacity fails before either field changes, while zero passes.
 */
#include "engine/ParticleBatchNode.h"

namespace engine {

ParticleBatchNode* ParticleBatchNode::create(const std::string& textureFile, int capacity) {
    return createAndInit<ParticleBatchNode>(textureFile, capacity);
}

bool ParticleBatchNode::init(const std::string& textureFile, int capacity) {
    if (capacity < 0) return false;
    textureFile_ = textureFile;
    capacity_ = capacity;
    return true;
}

std::string ParticleBatchNode::getDescription() const { return "ParticleBatchNode"; }

}  // namespace engine
