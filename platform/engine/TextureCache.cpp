#include "engine/TextureCache.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache instance;
    return &instance;
}

Texture2D* TextureCache::addImage(const std::string& filename) { return load(filename, true); }

Texture2D* TextureCache::addImageQuietly(const std::string& filename) { return load(filename, false); }

Texture2D* TextureCache::load(const std::string& filename, bool logFailure) {
    requested_.push_back(filename);
    if (filename.empty()) return nullptr;
    // Resolved every time: a name can mean another file after the search
    // paths change (a new skin). While the file lookups remember their
    // answers, the one found last time is still the answer.
    FileUtils* files = FileUtils::getInstance();
    const std::uint64_t generation = files->getLookupGeneration();
    auto alias = aliases_.find(filename);
    if (alias != aliases_.end() && alias->second.lookupGeneration == generation) {
        auto found = textures_.find(alias->second.fullPath);
        if (found != textures_.end()) return found->second.get();
    }
    std::string fullPath = files->fullPathForFilename(filename);
    auto found = fullPath.empty() ? textures_.end() : textures_.find(fullPath);
    if (found != textures_.end()) {
        aliases_[filename] = Alias{fullPath, generation};
        return found->second.get();
    }
    if (fullPath.empty() || !files->isFileExist(fullPath)) {
        if (logFailure) log("TextureCache: picture not found: %s", filename.c_str());
        return nullptr;
    }
    std::vector<unsigned char> bytes = files->getDataFromFile(fullPath);
    Texture2D* texture = Texture2D::createFromData(fullPath, bytes.data(), bytes.size());
    if (!texture) {
        if (logFailure) log("TextureCache: not a PNG or JPEG picture: %s", filename.c_str());
        return nullptr;
    }
    textures_[fullPath] = texture;
    aliases_[filename] = Alias{fullPath, generation};
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto direct = textures_.find(key);
    if (direct != textures_.end()) return direct->second.get();
    auto alias = aliases_.find(key);
    if (alias == aliases_.end()) return nullptr;
    auto found = textures_.find(alias->second.fullPath);
    return found != textures_.end() ? found->second.get() : nullptr;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    std::string fullPath = key;
    auto alias = aliases_.find(key);
    if (alias != aliases_.end()) fullPath = alias->second.fullPath;
    textures_.erase(fullPath);
    for (auto it = aliases_.begin(); it != aliases_.end();) {
        if (it->second.fullPath == fullPath) {
            it = aliases_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    aliases_.clear();
}

}  // namespace engine
