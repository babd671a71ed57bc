#pragma once
// Sprite frames by name, added one by one or from a sprite-sheet property
// list ("frames" dictionary plus "metadata"/"textureFileName").
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Ref.h"
#include "engine/SpriteFrame.h"
#include "engine/Value.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // A frame of the same name is replaced.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Reads the sheet; the picture is the metadata's textureFileName (next to
    // the list) or the list's name with ".png". False, with a log line, when
    // the list or the picture is missing or holds no frames.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    // Null, with a log line, for an unknown name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }
    std::size_t getSpriteFrameCount() const { return frames_.size(); }

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();

    // "{{x,y},{w,h}}" and "{x,y}" as sheets write them; false when malformed.
    static bool parseRect(const std::string& text, Rect* rect);
    static bool parseVec2(const std::string& text, Vec2* point);

private:
    SpriteFrameCache() = default;
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    bool addFrames(const ValueMap& dictionary, const std::string& plist, const std::string& textureFile);

    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::unordered_map<std::string, std::vector<std::string>> framesOfFile_;
};

}  // namespace engine
