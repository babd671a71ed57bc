/*
 * Maps picture names to loaded textures and records each request. Requests pass through resolve,
 * mostly by way of load and nameEntry; it notes the request, then reuses the remembered texture,
 * finds one by full path or reads the file. textures_ owns the textures while Name::texture is a
 * plain pointer, so code that erases from textures_ must also clear the names that point there.
 * Entries of names_ are never erased, because namesByNumber_ and the request record refer to them.
 */
#include "engine/TextureCache.h"

#include <cstddef>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

// The static is built once even if several threads arrive together. The release store pairs with
// the acquire load in getInstance, so a thread that sees the pointer also sees a finished cache.
TextureCache* TextureCache::makeInstance() {
    static TextureCache instance;
    instance_.store(&instance, std::memory_order_release);
    return &instance;
}

Texture2D* TextureCache::addImage(const std::string& filename) { return load(filename, true); }

Texture2D* TextureCache::addImage(const std::string& filename, SharedString& sharedName) {
    return load(filename, true, nullptr, &sharedName);
}

Texture2D* TextureCache::addImageQuietly(const std::string& filename) { return load(filename, false); }

Texture2D* TextureCache::addImageQuietly(const std::string& filename, std::uint32_t& number) {
    return load(filename, false, &number);
}

Texture2D* TextureCache::addImageQuietly(const SharedString& filename, std::uint32_t& number) {
    // The caller's number is just a hint, so its range and then the shared text are checked before
    // it is used. If either fails, load finds the entry by its text and corrects the number.
    if (number < namesByNumber_.size()) {
        Name& name = namesByNumber_[number]->second;
        if (name.text.sharesTextWith(filename)) return resolve(name, filename, false);
    }
    return load(filename, false, &number);
}

Texture2D* TextureCache::load(const std::string& filename, bool logFailure, std::uint32_t* number,
                              SharedString* sharedName) {
    Name& name = nameEntry(filename, number);
    if (sharedName) *sharedName = name.text;
    return resolve(name, filename, logFailure);
}

Texture2D* TextureCache::resolve(Name& name, const std::string& filename, bool logFailure) {
    // Recorded before anything can fail, so empty names and missing pictures appear in the record
    // too.
    recordRequest(name.number);
    if (filename.empty()) return nullptr;
    // Resolved every time: a name can mean another file after the search
    // paths change (a new skin). While the file lookups remember their
    // answers, the one found last time is still the answer.
    FileUtils* files = FileUtils::getInstance();
    const std::uint64_t generation = files->getLookupGeneration();
    if (name.texture && name.lookupGeneration == generation) return name.texture;
    std::string fullPath = files->fullPathForFilename(filename);
    // The full path is the key, so two names that lead to one file share one texture.
    auto found = fullPath.empty() ? textures_.end() : textures_.find(fullPath);
    if (found != textures_.end()) {
        name.fullPath = fullPath;
        name.lookupGeneration = generation;
        name.texture = found->second.get();
        return name.texture;
    }
    // A failure is not remembered: the next request for the name looks for the file again.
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
    // textures_ takes hold of the texture before the name keeps its plain pointer to it.
    textures_[fullPath] = texture;
    name.fullPath = fullPath;
    name.lookupGeneration = generation;
    name.texture = texture;
    return texture;
}

TextureCache::Name& TextureCache::nameEntry(const std::string& name, std::uint32_t* number) {
    if (number && *number < namesByNumber_.size() && namesByNumber_[*number]->first == name)
        return namesByNumber_[*number]->second;
    auto found = names_.find(name);
    if (found == names_.end()) {
        found = names_.emplace(name, Name{}).first;
        // The number is the entry's index in namesByNumber_, so it must be taken before the
        // push_back.
        found->second.number = static_cast<std::uint32_t>(namesByNumber_.size());
        found->second.text = name;
        // Growing an unordered_map does not move its elements, so this pointer stays good as more
        // names arrive.
        namesByNumber_.push_back(&*found);
    }
    if (number) *number = found->second.number;
    return found->second;
}

void TextureCache::recordRequestMakingRoom(std::uint32_t number) {
    // At 65536 requests the older 32768 go and are added to requestsDropped_, so getRequestedCount
    // does not change by the trimming.
    if (requested_.size() == kRequestsKept) {
        // The older half goes at once: one move per request kept, no reallocation.
        const std::size_t dropped = kRequestsKept / 2;
        requested_.erase(requested_.begin(), requested_.begin() + static_cast<std::ptrdiff_t>(dropped));
        requestsDropped_ += dropped;
    }
    // The inline recordRequest needs the full capacity, so the first request comes through here
    // and reserves it once.
    if (requested_.capacity() < kRequestsKept) requested_.reserve(kRequestsKept);
    requested_.push_back(number);
}

void TextureCache::forgetRequestedNamesAfter(std::size_t count) {
    if (count >= getRequestedCount()) return;
    if (count < requestsDropped_) {
        // Those to keep were dropped already.
        requested_.clear();
        // Counting them all as dropped makes getRequestedCount return exactly count, though no
        // names are left to list.
        requestsDropped_ = count;
        return;
    }
    // count includes the dropped requests: with 10 dropped, a count of 15 keeps the first 5 still
    // held.
    requested_.resize(count - requestsDropped_);
}

std::vector<std::string> TextureCache::getRequestedNames() const {
    std::vector<std::string> names;
    names.reserve(requested_.size());
    for (std::uint32_t number : requested_) names.push_back(namesByNumber_[number]->first);
    return names;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    // Tried as a full path first, then as a name through the path it last resolved to. No file is
    // looked up and no request is recorded.
    auto direct = textures_.find(key);
    if (direct != textures_.end()) return direct->second.get();
    auto name = names_.find(key);
    if (name == names_.end() || name->second.fullPath.empty()) return nullptr;
    auto found = textures_.find(name->second.fullPath);
    return found != textures_.end() ? found->second.get() : nullptr;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    // A copy, because the loop below clears the entry's own fullPath while still comparing against
    // this one. A key that is not a resolved name is taken as a full path.
    std::string fullPath = key;
    auto name = names_.find(key);
    if (name != names_.end() && !name->second.fullPath.empty()) fullPath = name->second.fullPath;
    textures_.erase(fullPath);
    ++drops_;
    // Several names can mean the same file, and each would otherwise keep a pointer to a texture
    // no longer held here.
    for (auto& entry : names_) {
        if (entry.second.fullPath == fullPath) {
            entry.second.fullPath.clear();
            entry.second.texture = nullptr;
        }
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    ++drops_;
    // The names and their numbers stay, since the request record still refers to them.
    for (auto& entry : names_) {
        entry.second.fullPath.clear();
        entry.second.texture = nullptr;
    }
}

}  // namespace engine
