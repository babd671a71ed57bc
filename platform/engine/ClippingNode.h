#pragma once
// Shows its children only where the stencil node is drawn (or, inverted,
// only where it is not). The stand-in keeps the settings for tests.
#include "engine/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;
    bool init(Node* stencil);
    ~ClippingNode() override;

    // Retained; it enters and exits with the clipping node.
    Node* getStencil() const { return stencil_; }
    void setStencil(Node* stencil);
    // Stencil pixels with alpha above the threshold count; 1 means the
    // stencil's whole shape counts.
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    bool isInverted() const { return inverted_; }
    void setInverted(bool inverted) { inverted_ = inverted; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

    std::string getDescription() const override;

private:
    Node* stencil_ = nullptr;
    float alphaThreshold_ = 1.0f;
    bool inverted_ = false;
};

}  // namespace engine
