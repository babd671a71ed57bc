/*
 * Builds a scene as large as the director's window or of a given size, with the anchor settings
 * made in the constructor so that both ways share them.
 */
#include "engine/Scene.h"

#include "engine/Director.h"

namespace engine {

Scene* Scene::create() { return createAndInit<Scene>(); }

Scene* Scene::createWithSize(const Size& size) {
    // Follows the steps of createAndInit(), which could only call init() and so the window's size.
    auto* scene = new (std::nothrow) Scene();
    if (scene && scene->initWithSize(size)) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

Scene::Scene() {
    ignoreAnchorPointForPosition_ = true;
    anchorPoint_ = Vec2::ANCHOR_MIDDLE;
}

bool Scene::init() { return initWithSize(Director::getInstance()->getWinSize()); }

bool Scene::initWithSize(const Size& size) {
    setContentSize(size);
    return true;
}

std::string Scene::getDescription() const { return "Scene"; }

}  // namespace engine
