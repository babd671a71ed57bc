/*
 * Maps a design resolution in points onto a frame in pixels. Each accepted change of frame or
 * design size runs updateDesignResolution(), which derives design size, scales and viewport
 * together, and the visible-area and conversion methods only read those results. The context
 * attributes belong to no view: they sit in one shared value.
 */
#include "engine/GLView.h"

#include <algorithm>

namespace engine {

namespace {
// Built on first use, so attributes can be stored before a view exists.
GLContextAttrs& contextAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}
}  // namespace

GLView* GLView::create(const std::string& viewName) {
    return createAndInit<GLView>(viewName, Size(DEFAULT_FRAME_WIDTH, DEFAULT_FRAME_HEIGHT));
}

GLView* GLView::createWithRect(const std::string& viewName, const Rect& rect) {
    // Only the size of the rectangle counts; its origin is ignored.
    return createAndInit<GLView>(viewName, rect.size);
}

bool GLView::init(const std::string& viewName, const Size& frameSize) {
    // A zero side could give a scale of 0, by which getVisibleSize() and convertFramePointToGL()
    // divide.
    if (frameSize.width <= 0.0f || frameSize.height <= 0.0f) return false;
    viewName_ = viewName;
    frameSize_ = frameSize;
    updateDesignResolution();
    return true;
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) { contextAttrs() = attrs; }

GLContextAttrs GLView::getGLContextAttrs() { return contextAttrs(); }

void GLView::setFrameSize(float width, float height) {
    if (width <= 0.0f || height <= 0.0f) return;
    frameSize_ = Size(width, height);
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0.0f || height <= 0.0f || policy == ResolutionPolicy::UNKNOWN) return;
    requestedDesignSize_ = Size(width, height);
    policy_ = policy;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    if (requestedDesignSize_.width <= 0.0f || requestedDesignSize_.height <= 0.0f) {
        designSize_ = frameSize_;
        scaleX_ = scaleY_ = 1.0f;
        viewPort_ = Rect(Vec2::ZERO, frameSize_);
        return;
    }
    const float sx = frameSize_.width / requestedDesignSize_.width;
    const float sy = frameSize_.height / requestedDesignSize_.height;
    // Starts again from the requested size, because the FIXED policies overwrite one side and
    // repeated resizes would otherwise build on each other.
    designSize_ = requestedDesignSize_;
    switch (policy_) {
        case ResolutionPolicy::EXACT_FIT:
            scaleX_ = sx;
            scaleY_ = sy;
            break;
        case ResolutionPolicy::SHOW_ALL:
            scaleX_ = scaleY_ = std::min(sx, sy);
            break;
        case ResolutionPolicy::NO_BORDER:
            scaleX_ = scaleY_ = std::max(sx, sy);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            scaleX_ = scaleY_ = sy;
            // For a 1920x1080 frame and a requested 800x540, sy is 2 and the width becomes 960.
            designSize_.width = frameSize_.width / sy;
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            scaleX_ = scaleY_ = sx;
            designSize_.height = frameSize_.height / sx;
            break;
        case ResolutionPolicy::UNKNOWN:
            scaleX_ = scaleY_ = 1.0f;
            break;
    }
    const float w = designSize_.width * scaleX_;
    const float h = designSize_.height * scaleY_;
    // Centres the design. With NO_BORDER the origin can be negative: 960x640 in a 1920x1080 frame
    // scales by 2, is 1280 high and starts at y = -100.
    viewPort_ = Rect((frameSize_.width - w) / 2.0f, (frameSize_.height - h) / 2.0f, w, h);
}

Size GLView::getVisibleSize() const {
    if (policy_ == ResolutionPolicy::NO_BORDER) {
        return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
    }
    return designSize_;
}

Vec2 GLView::getVisibleOrigin() const {
    if (policy_ == ResolutionPolicy::NO_BORDER) {
        Size visible = getVisibleSize();
        return Vec2((designSize_.width - visible.width) / 2.0f, (designSize_.height - visible.height) / 2.0f);
    }
    return Vec2::ZERO;
}

Vec2 GLView::convertFramePointToGL(const Vec2& framePoint) const {
    const float x = (framePoint.x - viewPort_.origin.x) / scaleX_;
    // Flips y before removing the viewport offset. In that NO_BORDER case the frame's bottom edge,
    // y = 1080, gives (0 + 100) / 2 = 50, the visible origin's y.
    const float y = (frameSize_.height - framePoint.y - viewPort_.origin.y) / scaleY_;
    return Vec2(x, y);
}

void GLView::end() { ended_ = true; }

}  // namespace engine
