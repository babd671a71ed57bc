#pragma once
// The drawing surface: a frame size in pixels and a design resolution in
// points mapped onto it by a policy.
#include <string>

#include "engine/GLContextAttrs.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

enum class ResolutionPolicy {
    // Design size stretched to the frame; visible = design.
    EXACT_FIT,
    // Whole design shown, uniform scale, bars where the aspects differ.
    SHOW_ALL,
    // Frame filled, uniform scale, design cropped; visible is the shown part.
    NO_BORDER,
    // Design height fills the frame height; design width follows the aspect.
    FIXED_HEIGHT,
    // Design width fills the frame width; design height follows the aspect.
    FIXED_WIDTH,
    UNKNOWN,
};

class GLView : public Ref {
public:
    static constexpr float DEFAULT_FRAME_WIDTH = 1920.0f;
    static constexpr float DEFAULT_FRAME_HEIGHT = 1080.0f;

    static GLView* create(const std::string& viewName);
    static GLView* createWithRect(const std::string& viewName, const Rect& rect);
    bool init(const std::string& viewName, const Size& frameSize);

    // Recorded; applications set them before the view is created.
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    const std::string& getViewName() const { return viewName_; }
    void setViewName(const std::string& name) { viewName_ = name; }

    // Pixels. Re-applies the design resolution.
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }

    // Points. Until set, the design size equals the frame size (EXACT_FIT).
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }

    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Pixels per point.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The frame rectangle the design is drawn into, in pixels.
    const Rect& getViewPortRect() const { return viewPort_; }

    // Frame pixels (origin top left, y down) to GL points (origin lower left).
    Vec2 convertFramePointToGL(const Vec2& framePoint) const;

    bool isOpenGLReady() const { return true; }
    // Asks the frame loop to stop, as closing the window would.
    void end();
    bool isEnded() const { return ended_; }

private:
    void updateDesignResolution();

    std::string viewName_;
    Size frameSize_{DEFAULT_FRAME_WIDTH, DEFAULT_FRAME_HEIGHT};
    Size requestedDesignSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::UNKNOWN;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    Rect viewPort_;
    bool ended_ = false;
};

}  // namespace engine
