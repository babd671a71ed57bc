#pragma once
// A frame animation: frames with delay units, the seconds per unit, the
// number of loops and whether the sprite gets its frame back at the end.
#include <string>
#include <vector>

#include "engine/AnimationFrame.h"
#include "engine/Ref.h"
#include "engine/SpriteFrame.h"

namespace engine {

class Animation : public Ref {
public:
    static Animation* create();
    static Animation* create(const std::vector<AnimationFrame*>& frames, float delayPerUnit,
                             unsigned int loops = 1);
    // Each frame one unit long.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay = 0.0f,
                                             unsigned int loops = 1);

    Animation() = default;
    ~Animation() override = default;
    bool init() { return true; }
    bool init(const std::vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops);

    void addSpriteFrame(SpriteFrame* frame);
    // The whole picture as one frame; false, with a log line, when it is missing.
    bool addSpriteFrameWithFile(const std::string& filename);
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);

    const std::vector<RefPtr<AnimationFrame>>& getFrames() const { return frames_; }
    void setFrames(const std::vector<AnimationFrame*>& frames);

    float getDelayPerUnit() const { return delayPerUnit_; }
    void setDelayPerUnit(float delay) { delayPerUnit_ = delay; }
    float getTotalDelayUnits() const;
    // One loop, in seconds.
    float getDuration() const { return getTotalDelayUnits() * delayPerUnit_; }
    unsigned int getLoops() const { return loops_; }
    void setLoops(unsigned int loops) { loops_ = loops; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }

    Animation* clone() const;

private:
    std::vector<RefPtr<AnimationFrame>> frames_;
    float delayPerUnit_ = 0.0f;
    unsigned int loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace engine
