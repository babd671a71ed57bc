#pragma once
// The pictures loaded so far, by full path. The stand-in reads only the
// picture's size and records every name that was asked for, so tests can see
// what a screen showed.
#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Ref.h"
#include "engine/SharedString.h"
#include "engine/Texture2D.h"

namespace engine {

class TextureCache {
public:
    // Every copied picture asks for it: the made cache is read without a call.
    static TextureCache* getInstance() {
        TextureCache* cache = instance_.load(std::memory_order_acquire);
        return cache ? cache : makeInstance();
    }

    // Resolves the name through the search paths and loads it once. Null, with
    // a log line, when the file is missing or is not a PNG or JPEG picture.
    Texture2D* addImage(const std::string& filename);
    // Same, and gives the name as one text that every picture shown by it shares.
    Texture2D* addImage(const std::string& filename, SharedString& sharedName);
    // Same without the log line, for a caller that falls back to a path that logs.
    Texture2D* addImageQuietly(const std::string& filename);
    // Same, with the number the caller was given for this name last time (any
    // value at first; set on return): a name asked for again and again, such as
    // a picture of every copied block face, is then found without a lookup.
    Texture2D* addImageQuietly(const std::string& filename, std::uint32_t& number);
    // Same for a name this cache gave (addImage with a shared name): the number
    // is then checked by the text it shares, without comparing the texts.
    Texture2D* addImageQuietly(const SharedString& filename, std::uint32_t& number);
    // Null when it was never loaded. Takes the name as given or the full path.
    Texture2D* getTextureForKey(const std::string& key) const;
    bool hasTexture(const std::string& key) const { return getTextureForKey(key) != nullptr; }
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();

    // Every name given to addImage since the last clear, in order, loaded or
    // not. Only the latest kRequestsKept are kept: block faces alone ask by
    // the thousand, and a session of many programs must not grow without end.
    static constexpr std::size_t kRequestsKept = 65536;
    std::vector<std::string> getRequestedNames() const;
    // Requests since the last clear, those no longer kept included.
    std::size_t getRequestedCount() const { return requestsDropped_ + requested_.size(); }
    void clearRequestedNames() {
        requested_.clear();
        requestsDropped_ = 0;
    }
    // Drops the names asked for after the first `count`.
    void forgetRequestedNamesAfter(std::size_t count);
    std::size_t getTextureCount() const { return textures_.size(); }
    // Raised whenever a texture is dropped: a name resolved before may mean a
    // new texture now. (The file lookups' generation shows search path changes.)
    std::uint64_t getDropGeneration() const { return drops_; }
    // Records a request for the name this cache numbered `number`, as asking
    // for it does, for a caller that knows what the name means now.
    void recordRequestFor(std::uint32_t number) { recordRequest(number); }

private:
    static TextureCache* makeInstance();
    inline static std::atomic<TextureCache*> instance_{nullptr};
    TextureCache() = default;
    Texture2D* load(const std::string& filename, bool logFailure, std::uint32_t* number = nullptr,
                    SharedString* sharedName = nullptr);
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;  // by full path
    // Every name asked for: its number in the record and, once it was loaded,
    // the full path it meant. The record keeps a number per request: block
    // faces ask for their pictures by the thousand, always the same few names.
    struct Name {
        std::uint32_t number = 0;
        std::string fullPath;                // "" when it names no loaded texture
        std::uint64_t lookupGeneration = 0;  // the file lookups' generation it was resolved in
        // The texture of fullPath (held by textures_), so a name asked for again costs one
        // lookup instead of two; null whenever fullPath is empty.
        Texture2D* texture = nullptr;
        // The name itself, for the sprites that show it.
        SharedString text;
    };
    Name& nameEntry(const std::string& name, std::uint32_t* number);
    // The request for the entry's name, recorded, and the picture it means now.
    Texture2D* resolve(Name& name, const std::string& filename, bool logFailure);
    std::unordered_map<std::string, Name> names_;
    std::vector<std::pair<const std::string, Name>*> namesByNumber_;  // entries of names_
    // The numbers of the names asked for, oldest first, after the
    // requestsDropped_ older ones that are no longer kept.
    std::vector<std::uint32_t> requested_;
    std::size_t requestsDropped_ = 0;
    std::uint64_t drops_ = 0;
    // Every copied picture records its request: the common case, room in the
    // record, stays inline.
    void recordRequest(std::uint32_t number) {
        if (requested_.size() < kRequestsKept && requested_.capacity() >= kRequestsKept) {
            requested_.push_back(number);
            return;
        }
        recordRequestMakingRoom(number);
    }
    void recordRequestMakingRoom(std::uint32_t number);
};

}  // namespace engine
