/*
 * Fits a pop-up's root, corner buttons and text links to the screen or to the width of their text;
 * the functions keep no state and pass over a null node or a missing named child.
 */
#include "wireless/PopupRootFit.h"

#include "app/AdaptUIManager.h"
#include "engine/Node.h"

namespace wirelessui {

void fitPopupRoot(engine::Node* root, std::initializer_list<const char*> backgrounds) {
    if (!root) return;
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    adapt->setMinScale(root, true);
    // Multiplies the scale the fit has set, so it has to follow setMinScale: a fitted 0.8 becomes
    // 0.4.
    root->setScale(root->getScaleX() * 0.5f, root->getScaleY() * 0.5f);
    adapt->setToScreenCentor(root);
    for (const char* name : backgrounds)
        if (engine::Node* node = root->getChildByName(name)) adapt->setFillScreen(node);
}

void placeInCorner(engine::Node* button, Corner corner, bool centreAnchor) {
    if (!button) return;
    constexpr float kMargin = 55.0f;
    if (centreAnchor) button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    const engine::Vec2 centre(0.5f, 0.5f);
    button->setPosition(corner == Corner::TopLeft ? adapt->getToLTInByDis(button, kMargin, kMargin, centre)
                                                  : adapt->getToRTInByDis(button, kMargin, kMargin, centre));
}

void fitTextLink(engine::Node* link, bool hideMarks) {
    if (!link) return;
    const float width = link->getContentSize().width;
    if (engine::Node* arrow = link->getChildByName("Image_arrow")) {
        // For a text 100 wide and an arrow 20 wide, x becomes 112; with a centred anchor that
        // leaves a gap of 2.
        arrow->setPositionX(width + 2.0f + arrow->getContentSize().width / 2.0f);
        if (hideMarks) arrow->setVisible(false);
    }
    if (engine::Node* line = link->getChildByName("Image_18")) {
        line->setContentSize(engine::Size(0.975f * width, line->getContentSize().height));
        line->setPositionX(width / 2.0f);
        if (hideMarks) line->setVisible(false);
    }
}

}  // namespace wirelessui
