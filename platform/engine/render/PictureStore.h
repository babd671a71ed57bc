#pragma once
// The decoded pictures the renderer draws, by full path, with their grey,
// inverted and tinted variants. A picture that cannot be decoded is logged
// once by name and drawn as a placeholder box.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "engine/Geometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace engine {
namespace render {

enum class ShaderKind { NORMAL, GREY, INVERTED };

// The shader a node recorded, by program name.
ShaderKind shaderKindOf(const std::string& name);

// A new copy of a picture with a colour shader and a tint applied; the caller owns it.
cairo_surface_t* shadedCopy(cairo_surface_t* base, ShaderKind kind, const Color3B& tint);

class PictureStore {
public:
    static PictureStore* getInstance();

    // Null when the file cannot be decoded (logged once per name).
    cairo_surface_t* picture(const std::string& path, ShaderKind kind = ShaderKind::NORMAL,
                             const Color3B& tint = Color3B::WHITE);
    // Logs a picture the scene asked for but never got, once per name.
    void reportMissing(const std::string& name);
    // Every name reported missing so far.
    const std::set<std::string>& missingNames() const { return missing_; }
    void clear();

private:
    PictureStore() = default;
    ~PictureStore();
    using Key = std::tuple<std::string, int, std::uint32_t>;
    std::map<Key, cairo_surface_t*> surfaces_;  // owned; null for pictures that failed
    std::set<std::string> missing_;
};

}  // namespace render
}  // namespace engine
