#pragma once
// An off-screen picture nodes can be drawn into. The stand-in records every
// request (begin, clear, the nodes visited, end) and offers a sprite of the
// resulting texture, sized like the render texture. The pixels are drawn by a
// painter where one is installed (the renderer, engine/render, installs its
// own when it is linked); without one the texture stays blank.
#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {

class Sprite;
class Texture2D;

class RenderTexture : public Node {
public:
    struct Request {
        enum class Kind { BEGIN, CLEAR, VISIT, END };
        Kind kind = Kind::BEGIN;
        Color4F clearColor;
        const Node* node = nullptr;  // identity only, never followed afterwards
        std::string nodeDescription;
        std::string nodeName;
    };

    // Draws into the texture as a phone's GPU does, at the moment of each request:
    // a clear fills it with a colour, a visited node is drawn with its children where
    // it stands on the screen (the texture covers the screen's points from its lower
    // left). Rows are kept bottom first, so a sprite of the texture shows it upside down.
    class Painter {
    public:
        virtual ~Painter() = default;
        virtual void clear(RenderTexture& target, const Color4F& color) = 0;
        virtual void draw(RenderTexture& target, Node& node) = 0;
    };
    // Not owned; null for none.
    static void setPainter(Painter* painter);
    static Painter* getPainter();

    // Size in points; null for an empty size.
    static RenderTexture* create(int width, int height);
    bool init(int width, int height);
    ~RenderTexture() override;

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void clear(float r, float g, float b, float a);
    void end();
    bool isRecording() const { return recording_; }

    // The render texture between begin() and end(), or null.
    static RenderTexture* getCurrentTarget();
    void recordVisit(Node* node);

    const std::vector<Request>& getRequests() const { return requests_; }
    // Nodes visited since the last begin.
    std::vector<const Node*> getVisitedNodes() const;

    Sprite* getSprite() const { return sprite_; }
    Texture2D* getTexture() const { return texture_; }

    std::string getDescription() const override;

private:
    using Node::init;
    std::vector<Request> requests_;
    std::size_t lastBegin_ = 0;
    bool recording_ = false;
    RenderTexture* previousTarget_ = nullptr;
    Texture2D* texture_ = nullptr;  // retained
    Sprite* sprite_ = nullptr;      // retained
};

}  // namespace engine
