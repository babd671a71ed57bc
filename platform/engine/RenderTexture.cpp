/*
 * Records what is drawn into an off-screen texture as a list of requests, and passes clears and
 * visited nodes to the installed painter as they come. begin() makes the texture the current
 * target and remembers the one before it; end() puts that one back, so recordings can nest.
 * Requests pile up across recordings, with lastBegin_ marking where the newest one starts.
 */
#include "engine/RenderTexture.h"

#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

namespace engine {

namespace {
RenderTexture*& currentTarget() {
    static RenderTexture* target = nullptr;
    return target;
}
RenderTexture::Painter*& painter() {
    static RenderTexture::Painter* installed = nullptr;
    return installed;
}
}  // namespace

void RenderTexture::setPainter(Painter* p) { painter() = p; }

RenderTexture::Painter* RenderTexture::getPainter() { return painter(); }

RenderTexture* RenderTexture::create(int width, int height) {
    return createAndInit<RenderTexture>(width, height);
}

bool RenderTexture::init(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    const float scale = Director::getInstance()->getContentScaleFactor();
    static unsigned long serial = 0;
    const std::string name = "render-texture-" + std::to_string(++serial);
    // The casts cut off fractions: 101 points at a scale of 1.5 give 151 pixels, not 152.
    texture_ = Texture2D::create(name, static_cast<int>(width * scale), static_cast<int>(height * scale));
    if (!texture_) return false;
    // A failure after this retain needs no cleanup here: createAndInit() deletes the object, and
    // the destructor releases whatever was set.
    texture_->retain();
    sprite_ = Sprite::createWithTexture(texture_);
    if (!sprite_) return false;
    sprite_->retain();
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    return true;
}

RenderTexture::~RenderTexture() {
    // A texture that dies as the current target has to step down first, or currentTarget() would
    // keep pointing at freed memory.
    if (recording_) end();
    if (sprite_) sprite_->release();
    if (texture_) texture_->release();
}

RenderTexture* RenderTexture::getCurrentTarget() { return currentTarget(); }

void RenderTexture::begin() {
    if (recording_) return;
    recording_ = true;
    previousTarget_ = currentTarget();
    currentTarget() = this;
    lastBegin_ = requests_.size();
    Request r;
    r.kind = Request::Kind::BEGIN;
    requests_.push_back(r);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTexture::clear(float r, float g, float b, float a) {
    Request req;
    req.kind = Request::Kind::CLEAR;
    req.clearColor = Color4F(r, g, b, a);
    requests_.push_back(req);
    if (painter()) painter()->clear(*this, req.clearColor);
}

void RenderTexture::end() {
    if (!recording_) return;
    recording_ = false;
    if (currentTarget() == this) currentTarget() = previousTarget_;
    previousTarget_ = nullptr;
    Request r;
    r.kind = Request::Kind::END;
    requests_.push_back(r);
}

void RenderTexture::recordVisit(Node* node) {
    if (!recording_ || !node) return;
    Request r;
    r.kind = Request::Kind::VISIT;
    r.node = node;
    // Both texts are copied now, because the node may be gone by the time the list is read.
    r.nodeDescription = node->getDescription();
    r.nodeName = node->getName();
    requests_.push_back(r);
    if (painter()) painter()->draw(*this, *node);
}

std::vector<const Node*> RenderTexture::getVisitedNodes() const {
    std::vector<const Node*> nodes;
    for (std::size_t i = lastBegin_; i < requests_.size(); ++i) {
        if (requests_[i].kind == Request::Kind::VISIT) nodes.push_back(requests_[i].node);
    }
    return nodes;
}

std::string RenderTexture::getDescription() const { return "RenderTexture"; }

}  // namespace engine
