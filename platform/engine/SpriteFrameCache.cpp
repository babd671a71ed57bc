/*
 * Turns sprite-sheet lists into named frames and hands them out by name. Both
 * addSpriteFramesWithFile overloads read the list and pass it to addFrames, which loads the
 * picture once and makes a frame of it for each well-formed entry. frames_ holds the frames
 * themselves, while framesOfFile_ remembers which names each list brought in, so that a whole
 * sheet can be removed by its list's path.
 */
#include "engine/SpriteFrameCache.h"

#include <cstdlib>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

// Reads the numbers of a "{...}" text in order.
bool readNumbers(const std::string& text, std::vector<float>* out) {
    // Braces, commas and spaces merely separate numbers and nesting is not checked:
    // "{{1,2},{3,4}}" gives 1, 2, 3, 4. Callers judge the text by how many numbers come back.
    out->clear();
    const char* p = text.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float value = std::strtof(p, &end);
            // strtof leaves end at p when no number starts there, as for a lone "-". Without this
            // return the loop would stay on that character for good.
            if (end == p) return false;
            out->push_back(value);
            p = end;
        } else if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
            ++p;
        } else {
            return false;
        }
    }
    return true;
}

const Value* find(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    // The pointer leads into the map itself, so it is good only while the map lives and the entry
    // stays in it.
    return it == map.end() ? nullptr : &it->second;
}

std::string folderOf(const std::string& path) {
    // The slash stays on, so a file name can be appended directly: "ui/a.plist" gives "ui/", and
    // "a.plist" gives "".
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return &instance;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    // A frame that already has a name keeps it, so getName can differ from the key it is stored
    // under here.
    if (frame->getName().empty()) frame->setName(name);
    frames_[name] = frame;
}

bool SpriteFrameCache::parseRect(const std::string& text, Rect* rect) {
    std::vector<float> numbers;
    if (!readNumbers(text, &numbers) || numbers.size() != 4) return false;
    *rect = Rect(numbers[0], numbers[1], numbers[2], numbers[3]);
    return true;
}

bool SpriteFrameCache::parseVec2(const std::string& text, Vec2* point) {
    std::vector<float> numbers;
    // On failure the target keeps its old value. addFrames relies on this: a malformed offset
    // leaves the default, and a malformed source size leaves the rectangle's size.
    if (!readNumbers(text, &numbers) || numbers.size() != 2) return false;
    *point = Vec2(numbers[0], numbers[1]);
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    ValueMap dictionary = FileUtils::getInstance()->getValueMapFromFile(plist);
    if (dictionary.empty()) {
        log("SpriteFrameCache: sheet missing or malformed: %s", plist.c_str());
        return false;
    }
    std::string textureFile;
    if (const Value* metadata = find(dictionary, "metadata")) {
        if (const Value* name = find(metadata->asValueMap(), "textureFileName")) {
            textureFile = folderOf(plist) + name->asString();
        }
    }
    // Equal to the folder alone means that textureFileName was there but empty. Both cases fall
    // back to the list's own name: "ui/a.plist" gives "ui/a.png".
    if (textureFile.empty() || textureFile == folderOf(plist)) {
        std::size_t dot = plist.find_last_of('.');
        textureFile = (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
    }
    return addFrames(dictionary, plist, textureFile);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    ValueMap dictionary = FileUtils::getInstance()->getValueMapFromFile(plist);
    if (dictionary.empty()) {
        log("SpriteFrameCache: sheet missing or malformed: %s", plist.c_str());
        return false;
    }
    return addFrames(dictionary, plist, textureFile);
}

bool SpriteFrameCache::addFrames(const ValueMap& dictionary, const std::string& plist,
                                 const std::string& textureFile) {
    const Value* framesValue = find(dictionary, "frames");
    // The type is checked before asValueMap is used on the value below.
    if (!framesValue || framesValue->getType() != Value::Type::MAP) {
        log("SpriteFrameCache: sheet has no frames: %s", plist.c_str());
        return false;
    }
    // The picture comes before the framesOfFile_ entry, so a sheet whose picture cannot be loaded
    // leaves no trace in either map.
    Texture2D* texture = TextureCache::getInstance()->addImage(textureFile);
    if (!texture) {
        log("SpriteFrameCache: sheet picture missing: %s", textureFile.c_str());
        return false;
    }
    // This makes the entry even if no frame turns out usable, which is why
    // isSpriteFramesWithFileLoaded also asks for a list that is not empty.
    std::vector<std::string>& names = framesOfFile_[plist];
    std::size_t added = 0;
    for (const auto& entry : framesValue->asValueMap()) {
        const ValueMap& data = entry.second.asValueMap();
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size original;
        bool ok = false;
        // The layout is chosen for each entry by the keys it holds; a format number in the
        // metadata is not consulted.
        if (const Value* frame = find(data, "frame")) {  // formats 1 and 2
            ok = parseRect(frame->asString(), &rect);
            if (const Value* r = find(data, "rotated")) rotated = r->asBool();
            if (const Value* o = find(data, "offset")) parseVec2(o->asString(), &offset);
            // The untrimmed size starts as the rectangle's size and is replaced only by a readable
            // sourceSize. It is a Vec2 because parseVec2 writes one.
            Vec2 source(rect.size.width, rect.size.height);
            if (const Value* s = find(data, "sourceSize")) parseVec2(s->asString(), &source);
            original = Size(source.x, source.y);
        } else if (const Value* textureRect = find(data, "textureRect")) {  // format 3
            ok = parseRect(textureRect->asString(), &rect);
            if (const Value* r = find(data, "textureRotated")) rotated = r->asBool();
            if (const Value* o = find(data, "spriteOffset")) parseVec2(o->asString(), &offset);
            Vec2 source(rect.size.width, rect.size.height);
            if (const Value* s = find(data, "spriteSourceSize")) parseVec2(s->asString(), &source);
            original = Size(source.x, source.y);
        } else if (find(data, "width") && find(data, "height")) {  // format 0
            const Value* x = find(data, "x");
            const Value* y = find(data, "y");
            // A missing x or y counts as 0. This layout is read without rotation or offset, so the
            // original size is the rectangle's.
            rect = Rect(x ? x->asFloat() : 0.0f, y ? y->asFloat() : 0.0f, find(data, "width")->asFloat(),
                        find(data, "height")->asFloat());
            original = rect.size;
            ok = true;
        }
        // A bad entry costs only itself, and the rest of the sheet still loads. Zero width or
        // height passes; negative values do not.
        if (!ok || rect.size.width < 0.0f || rect.size.height < 0.0f) {
            log("SpriteFrameCache: frame %s of %s is malformed, skipped", entry.first.c_str(), plist.c_str());
            continue;
        }
        if (SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rect, rotated, offset, original)) {
            frame->setName(entry.first);
            // A frame already stored under this name, from whatever source, is replaced.
            frames_[entry.first] = frame;
            names.push_back(entry.first);
            ++added;
        }
    }
    // One good frame is enough: a sheet of five entries with two malformed adds three and returns
    // true.
    return added > 0;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    auto it = framesOfFile_.find(plist);
    return it != framesOfFile_.end() && !it->second.empty();
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        log("SpriteFrameCache: no frame named %s", name.c_str());
        return nullptr;
    }
    return it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = framesOfFile_.find(plist);
    if (it == framesOfFile_.end()) return;
    // Erasing a name that is already gone does nothing, so frames removed one by one beforehand do
    // no harm. The names live in the entry behind it, so that entry must go last.
    for (const std::string& name : it->second) frames_.erase(name);
    framesOfFile_.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    framesOfFile_.clear();
}

}  // namespace engine
