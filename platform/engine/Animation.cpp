/*
 * Builds and copies frame animations. The create functions return autoreleased objects, so a
 * caller who keeps one must retain it, while the frames are held by the animation through RefPtr.
 */
#include "engine/Animation.h"

#include "engine/Log.h"
#include "engine/TextureCache.h"

namespace engine {

Animation* Animation::create() { return createAndInit<Animation>(); }

Animation* Animation::create(const std::vector<AnimationFrame*>& frames, float delayPerUnit,
                             unsigned int loops) {
    Animation* animation = new Animation();
    if (animation->init(frames, delayPerUnit, loops)) {
        animation->autorelease();
        return animation;
    }
    delete animation;
    return nullptr;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay,
                                             unsigned int loops) {
    Animation* animation = create();
    // Each frame gets one unit, so delay is the seconds per frame: 8 frames at 0.1 last 0.8
    // seconds.
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    animation->setDelayPerUnit(delay);
    animation->setLoops(loops);
    return animation;
}

bool Animation::init(const std::vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops) {
    setFrames(frames);
    delayPerUnit_ = delayPerUnit;
    loops_ = loops;
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    // If no AnimationFrame comes back, nothing is added and later frames move up one index.
    if (AnimationFrame* animationFrame = AnimationFrame::create(frame, 1.0f)) {
        frames_.emplace_back(animationFrame);
    }
}

bool Animation::addSpriteFrameWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        log("Animation: frame picture missing: %s", filename.c_str());
        return false;
    }
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
    // The file name becomes the name of the frame.
    frame->setName(filename);
    addSpriteFrame(frame);
    return true;
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

void Animation::setFrames(const std::vector<AnimationFrame*>& frames) {
    frames_.clear();
    for (AnimationFrame* frame : frames) {
        // Null entries are dropped, so the list can end up shorter than the one given.
        if (frame) frames_.emplace_back(frame);
    }
}

// Summed anew on each call, so getDuration follows added frames without any update step.
float Animation::getTotalDelayUnits() const {
    float units = 0.0f;
    for (const auto& frame : frames_) units += frame->getDelayUnits();
    return units;
}

Animation* Animation::clone() const {
    std::vector<AnimationFrame*> copies;
    // The frames are cloned too, so the copy has its own AnimationFrame objects.
    for (const auto& frame : frames_) copies.push_back(frame->clone());
    Animation* animation = create(copies, delayPerUnit_, loops_);
    // create has no parameter for this flag, so it is carried over separately.
    animation->setRestoreOriginalFrame(restoreOriginalFrame_);
    return animation;
}

}  // namespace engine
