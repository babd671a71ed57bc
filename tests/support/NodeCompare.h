/*
 * Walks two trees in step: expectSameTree compares a pair of nodes through expectSameNode and
 * expectSameKind, then their children by index. Renderers, labels and sprites are nodes too, so
 * their comparisons begin with expectSameNode again. The EXPECT checks report and go on; an ASSERT
 * leaves only the function it stands in, so the caller still continues with its next comparison.
 * One run can therefore report many differences, and the trace set in expectSameTree tells which
 * node each belongs to.
 */
#pragma once
// Compares two node trees property by property (each failure names the node's
// path): what the screens and the drawing read of a node, its widget state,
// its touch listener's registration, its components and what it owns
// (renderers, labels, sprites). For checking that a copied tree is what
// building the tree again gives.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <typeinfo>

#include "engine/ComExtensionData.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace testsupport {

namespace nodecompare {

// EXPECT_FLOAT_EQ allows a difference of 4 units in the last place, so 1.0f and 1.0000001f count
// as equal. `what` names the property in the failure, since the expressions printed here are just
// a.x and b.x.
inline void expectSameVec(const engine::Vec2& a, const engine::Vec2& b, const char* what) {
    EXPECT_FLOAT_EQ(a.x, b.x) << what;
    EXPECT_FLOAT_EQ(a.y, b.y) << what;
}

inline void expectSameSize(const engine::Size& a, const engine::Size& b, const char* what) {
    EXPECT_FLOAT_EQ(a.width, b.width) << what;
    EXPECT_FLOAT_EQ(a.height, b.height) << what;
}

inline void expectSameRect(const engine::Rect& a, const engine::Rect& b, const char* what) {
    expectSameVec(a.origin, b.origin, what);
    expectSameSize(a.size, b.size, what);
}

inline void expectSameColor(const engine::Color3B& a, const engine::Color3B& b, const char* what) {
    EXPECT_EQ(a.r, b.r) << what;
    EXPECT_EQ(a.g, b.g) << what;
    EXPECT_EQ(a.b, b.b) << what;
}

// Building Color3B values selects the other overload for red, green and blue, which leaves only
// alpha to compare here.
inline void expectSameColor(const engine::Color4B& a, const engine::Color4B& b, const char* what) {
    expectSameColor(engine::Color3B(a.r, a.g, a.b), engine::Color3B(b.r, b.g, b.b), what);
    EXPECT_EQ(a.a, b.a) << what;
}

// The node's own state, without children.
inline void expectSameNode(const engine::Node& a, const engine::Node& b) {
    // typeid on a reference gives the type of the actual object, so a Button and a plain Node
    // differ even though both arrive as Node. The names become strings because EXPECT_EQ on two
    // char pointers would compare addresses.
    EXPECT_EQ(std::string(typeid(a).name()), std::string(typeid(b).name()));
    EXPECT_EQ(a.getDescription(), b.getDescription());
    EXPECT_EQ(a.getName(), b.getName());
    EXPECT_EQ(a.getTag(), b.getTag());
    expectSameVec(a.getPosition(), b.getPosition(), "position");
    expectSameVec(a.getAnchorPoint(), b.getAnchorPoint(), "anchor");
    EXPECT_EQ(a.isIgnoreAnchorPointForPosition(), b.isIgnoreAnchorPointForPosition());
    expectSameSize(a.getContentSize(), b.getContentSize(), "content size");
    EXPECT_FLOAT_EQ(a.getScaleX(), b.getScaleX());
    EXPECT_FLOAT_EQ(a.getScaleY(), b.getScaleY());
    EXPECT_FLOAT_EQ(a.getRotation(), b.getRotation());
    EXPECT_EQ(a.isVisible(), b.isVisible());
    expectSameColor(a.getColor(), b.getColor(), "color");
    // The displayed values are checked beside the node's own ones, since with cascading they can
    // differ from what was set on the node itself.
    expectSameColor(a.getDisplayedColor(), b.getDisplayedColor(), "displayed color");
    EXPECT_EQ(a.getOpacity(), b.getOpacity());
    EXPECT_EQ(a.getDisplayedOpacity(), b.getDisplayedOpacity());
    EXPECT_EQ(a.isCascadeOpacityEnabled(), b.isCascadeOpacityEnabled());
    EXPECT_EQ(a.isCascadeColorEnabled(), b.isCascadeColorEnabled());
    EXPECT_EQ(a.getLocalZOrder(), b.getLocalZOrder());
    EXPECT_EQ(a.getShaderKind(), b.getShaderKind());
    EXPECT_TRUE(a.getBlendFunc() == b.getBlendFunc());
    EXPECT_EQ(a.isRunning(), b.isRunning());
    // Neither node may carry a user object: two nodes that both have one fail here, even if it is
    // the same one.
    EXPECT_EQ(a.getUserObject(), nullptr);
    EXPECT_EQ(b.getUserObject(), nullptr);
    EXPECT_EQ(a.getUserData(), b.getUserData());
    EXPECT_EQ(a.getDebugText(), b.getDebugText());
    // The cast gives null both for a node without the component and for a component of another
    // type.
    auto* dataA =
        dynamic_cast<engine::ComExtensionData*>(a.getComponent(engine::ComExtensionData::COMPONENT_NAME));
    auto* dataB =
        dynamic_cast<engine::ComExtensionData*>(b.getComponent(engine::ComExtensionData::COMPONENT_NAME));
    // Past this line both components exist or neither does, so testing dataA covers the two. A
    // mismatch ends the function, and the listener count below is then not compared.
    ASSERT_EQ(dataA == nullptr, dataB == nullptr) << "custom-property component";
    if (dataA) {
        EXPECT_EQ(dataA->getCustomProperty(), dataB->getCustomProperty());
        // Each component must point at its own node. If b's component were copied with its owner
        // unchanged, it would still name a and fail on the next line.
        EXPECT_EQ(dataA->getOwner(), &a);
        EXPECT_EQ(dataB->getOwner(), &b);
        EXPECT_NE(dataA, dataB) << "a component is never shared";
    }
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Only the number of listeners is compared here; the settings of a widget's touch listener are
    // checked in expectSameWidget.
    EXPECT_EQ(dispatcher->getListenerCountForTarget(&a), dispatcher->getListenerCountForTarget(&b));
}

// Two null pointers count as the same, and exactly one null is a failure. After the first two
// lines both pointers can be used. The nine-slice and label comparisons start the same way.
inline void expectSameSprite(const engine::Sprite* a, const engine::Sprite* b) {
    ASSERT_EQ(a == nullptr, b == nullptr) << "sprite";
    if (!a) return;
    expectSameNode(*a, *b);
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_EQ(a->getTextureName(), b->getTextureName());
    EXPECT_EQ(a->getSpriteFrameName(), b->getSpriteFrameName());
    expectSameRect(a->getTextureRect(), b->getTextureRect(), "texture rect");
    EXPECT_EQ(a->isTextureRectRotated(), b->isTextureRectRotated());
    EXPECT_EQ(a->isFlippedX(), b->isFlippedX());
    EXPECT_EQ(a->isFlippedY(), b->isFlippedY());
}

inline void expectSameScale9(const engine::Scale9Sprite* a, const engine::Scale9Sprite* b) {
    ASSERT_EQ(a == nullptr, b == nullptr) << "nine-slice renderer";
    if (!a) return;
    // One renderer standing in both trees would match itself in every property below, so identity
    // has to be ruled out first.
    ASSERT_NE(a, b) << "a renderer is never shared";
    expectSameNode(*a, *b);
    EXPECT_EQ(a->hasPicture(), b->hasPicture());
    EXPECT_EQ(a->getTextureName(), b->getTextureName());
    expectSameSize(a->getOriginalSize(), b->getOriginalSize(), "original size");
    expectSameSize(a->getPreferredSize(), b->getPreferredSize(), "preferred size");
    expectSameRect(a->getCapInsets(), b->getCapInsets(), "cap insets");
    EXPECT_EQ(a->isScale9Enabled(), b->isScale9Enabled());
    // The sprite inside gets the full sprite comparison, including its own node state; it may be
    // null in both.
    expectSameSprite(a->getSprite(), b->getSprite());
}

inline void expectSameLabel(const engine::Label* a, const engine::Label* b) {
    ASSERT_EQ(a == nullptr, b == nullptr) << "label";
    if (!a) return;
    ASSERT_NE(a, b) << "a label is never shared";
    expectSameNode(*a, *b);
    EXPECT_EQ(a->getString(), b->getString());
    EXPECT_EQ(a->getLabelType(), b->getLabelType());
    EXPECT_EQ(a->getFontName(), b->getFontName());
    EXPECT_FLOAT_EQ(a->getFontSize(), b->getFontSize());
    expectSameColor(a->getTextColor(), b->getTextColor(), "text color");
    expectSameSize(a->getDimensions(), b->getDimensions(), "dimensions");
    EXPECT_FLOAT_EQ(a->getMaxLineWidth(), b->getMaxLineWidth());
    EXPECT_EQ(a->getHorizontalAlignment(), b->getHorizontalAlignment());
    EXPECT_EQ(a->getVerticalAlignment(), b->getVerticalAlignment());
    // The number of lines comes from laying the text out, so this checks a result and not only the
    // settings that lead to it.
    EXPECT_EQ(a->getStringNumLines(), b->getStringNumLines());
}

// Covers the state that widgets add to a node; expectSameTree has already run expectSameNode on
// the same pair.
inline void expectSameWidget(const engine::ui::Widget& a, const engine::ui::Widget& b) {
    EXPECT_EQ(a.isEnabled(), b.isEnabled());
    EXPECT_EQ(a.isBright(), b.isBright());
    EXPECT_EQ(a.getBrightStyle(), b.getBrightStyle());
    EXPECT_EQ(a.isHighlighted(), b.isHighlighted());
    EXPECT_EQ(a.isTouchEnabled(), b.isTouchEnabled());
    EXPECT_EQ(a.isSwallowTouches(), b.isSwallowTouches());
    EXPECT_EQ(a.isPropagateTouchEvents(), b.isPropagateTouchEvents());
    EXPECT_EQ(a.isIgnoreContentAdaptWithSize(), b.isIgnoreContentAdaptWithSize());
    expectSameSize(a.getCustomSize(), b.getCustomSize(), "custom size");
    expectSameSize(a.getNaturalSize(), b.getNaturalSize(), "natural size");
    engine::EventListenerTouchOneByOne* la = a.getTouchListener();
    engine::EventListenerTouchOneByOne* lb = b.getTouchListener();
    // A widget may have no touch listener, as long as its counterpart has none either. With none
    // on both sides the comparison ends at the next line.
    ASSERT_EQ(la == nullptr, lb == nullptr) << "touch listener";
    if (!la) return;
    EXPECT_NE(la, lb) << "a touch listener is never shared";
    EXPECT_EQ(la->isRegistered(), lb->isRegistered());
    EXPECT_EQ(la->isPaused(), lb->isPaused());
    EXPECT_EQ(la->isEnabled(), lb->isEnabled());
    EXPECT_EQ(la->isSwallowTouches(), lb->isSwallowTouches());
    EXPECT_EQ(la->getFixedPriority(), lb->getFixedPriority());
    // The associated nodes cannot be compared directly, as they belong to different trees. The
    // check asks instead whether each listener is bound to its own widget: if b's listener still
    // pointed at a, the sides would be true and false, and the test would fail.
    EXPECT_EQ(la->getAssociatedNode() == &a, lb->getAssociatedNode() == &b)
        << "listener bound to its own widget";
}

// The type of a decides which blocks run, and the blocks do not exclude each other: an object that
// is both a Widget and a Button goes through both. A node of none of these types adds no checks
// here.
inline void expectSameKind(const engine::Node& a, const engine::Node& b) {
    namespace ui = engine::ui;
    if (auto* wa = dynamic_cast<const ui::Widget*>(&a)) {
        auto* wb = dynamic_cast<const ui::Widget*>(&b);
        // The type check in expectSameNode reports a difference but does not stop, so b can still
        // be of another type here. Without this line the dereference below would use a null
        // pointer.
        ASSERT_NE(wb, nullptr);
        expectSameWidget(*wa, *wb);
    }
    if (auto* ia = dynamic_cast<const ui::ImageView*>(&a)) {
        auto* ib = dynamic_cast<const ui::ImageView*>(&b);
        ASSERT_NE(ib, nullptr);
        EXPECT_EQ(ia->getRenderFile(), ib->getRenderFile());
        EXPECT_EQ(ia->isTextureLoaded(), ib->isTextureLoaded());
        EXPECT_EQ(ia->isScale9Enabled(), ib->isScale9Enabled());
        expectSameRect(ia->getCapInsets(), ib->getCapInsets(), "cap insets");
        // The const_cast is there to call getRenderer on a const view; the comparison only reads
        // from the renderer.
        expectSameScale9(const_cast<ui::ImageView*>(ia)->getRenderer(),
                         const_cast<ui::ImageView*>(ib)->getRenderer());
    }
    if (auto* ta = dynamic_cast<const ui::Text*>(&a)) {
        auto* tb = dynamic_cast<const ui::Text*>(&b);
        ASSERT_NE(tb, nullptr);
        EXPECT_EQ(ta->getString(), tb->getString());
        EXPECT_EQ(ta->getFontName(), tb->getFontName());
        EXPECT_FLOAT_EQ(ta->getFontSize(), tb->getFontSize());
        EXPECT_EQ(ta->getType(), tb->getType());
        expectSameColor(ta->getTextColor(), tb->getTextColor(), "text color");
        expectSameSize(ta->getTextAreaSize(), tb->getTextAreaSize(), "text area");
        EXPECT_EQ(ta->getTextHorizontalAlignment(), tb->getTextHorizontalAlignment());
        EXPECT_EQ(ta->getTextVerticalAlignment(), tb->getTextVerticalAlignment());
        // The label that draws the text is compared as well as the widget's values above, so a
        // copy whose widget says one thing and whose label shows another is found.
        expectSameLabel(ta->getLabel(), tb->getLabel());
    }
    if (auto* ba = dynamic_cast<const ui::Button*>(&a)) {
        auto* bb = dynamic_cast<const ui::Button*>(&b);
        ASSERT_NE(bb, nullptr);
        EXPECT_EQ(ba->getNormalFile(), bb->getNormalFile());
        EXPECT_EQ(ba->getPressedFile(), bb->getPressedFile());
        EXPECT_EQ(ba->getDisabledFile(), bb->getDisabledFile());
        EXPECT_EQ(ba->isNormalTextureLoaded(), bb->isNormalTextureLoaded());
        EXPECT_EQ(ba->isPressedTextureLoaded(), bb->isPressedTextureLoaded());
        EXPECT_EQ(ba->isDisabledTextureLoaded(), bb->isDisabledTextureLoaded());
        EXPECT_EQ(ba->isScale9Enabled(), bb->isScale9Enabled());
        EXPECT_EQ(ba->isPressedActionEnabled(), bb->isPressedActionEnabled());
        EXPECT_FLOAT_EQ(ba->getZoomScale(), bb->getZoomScale());
        expectSameRect(ba->getCapInsetsNormalRenderer(), bb->getCapInsetsNormalRenderer(), "normal insets");
        expectSameRect(ba->getCapInsetsPressedRenderer(), bb->getCapInsetsPressedRenderer(),
                       "pressed insets");
        expectSameRect(ba->getCapInsetsDisabledRenderer(), bb->getCapInsetsDisabledRenderer(),
                       "disabled insets");
        EXPECT_EQ(ba->getTitleText(), bb->getTitleText());
        // All three renderers are compared, whichever is showing, so a difference in the pressed
        // or disabled picture is found while the button is at rest.
        expectSameScale9(ba->getRendererNormal(), bb->getRendererNormal());
        expectSameScale9(ba->getRendererPressed(), bb->getRendererPressed());
        expectSameScale9(ba->getRendererDisabled(), bb->getRendererDisabled());
        expectSameLabel(ba->getTitleRenderer(), bb->getTitleRenderer());
        EXPECT_EQ(ba->getTitleFontName(), bb->getTitleFontName());
        EXPECT_FLOAT_EQ(ba->getTitleFontSize(), bb->getTitleFontSize());
        expectSameColor(ba->getTitleColor(), bb->getTitleColor(), "title color");
        // The renderers of the two buttons are different objects, so the question put to each is
        // whether its current renderer is its normal one. If a shows its normal renderer and b its
        // pressed one, the sides are true and false, and the check fails.
        EXPECT_EQ(const_cast<ui::Button*>(ba)->getRenderer() == ba->getRendererNormal(),
                  const_cast<ui::Button*>(bb)->getRenderer() == bb->getRendererNormal());
    }
}

// True when child i arrived before child j, for every pair of both lists alike.
inline void expectSameArrivalOrder(const engine::Node& a, const engine::Node& b) {
    // The arrival numbers themselves may differ between the trees; only their order within each
    // list counts. Arrivals 5, 9, 7 match 105, 109, 107, but against 105, 107, 109 the pair 1 and
    // 2 fails, as 9 < 7 is false and 107 < 109 is true. Four children make six pairs. The loops
    // take their bounds from a's list alone, so b must have at least as many children;
    // expectSameTree makes sure of that before the call.
    const auto& ca = a.getChildren();
    const auto& cb = b.getChildren();
    for (std::size_t i = 0; i < ca.size(); ++i) {
        for (std::size_t j = i + 1; j < ca.size(); ++j) {
            EXPECT_EQ(ca[i]->getOrderOfArrival() < ca[j]->getOrderOfArrival(),
                      cb[i]->getOrderOfArrival() < cb[j]->getOrderOfArrival())
                << "arrival of children " << i << " and " << j;
        }
    }
}

}  // namespace nodecompare

// The whole trees, children in order. `path` names the roots in failures.
inline void expectSameTree(const engine::Node* a, const engine::Node* b, const std::string& path = "root") {
    // The trace lasts until this call returns and is added to each failure below it, including
    // those from the helpers. Deeper calls add their own, so a failure lists the path of every
    // level above it.
    SCOPED_TRACE(path);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // A tree compared with itself would agree on nearly everything and prove nothing about a copy.
    ASSERT_NE(a, b) << "two trees, not one";
    nodecompare::expectSameNode(*a, *b);
    nodecompare::expectSameKind(*a, *b);
    // Both the arrival check and the loop below index b's children with a's count. When the counts
    // differ, this subtree is left here, while the caller goes on to the next sibling.
    ASSERT_EQ(a->getChildrenCount(), b->getChildrenCount());
    nodecompare::expectSameArrivalOrder(*a, *b);
    for (std::size_t i = 0; i < a->getChildrenCount(); ++i) {
        const engine::Node* childA = a->getChildren()[i];
        const engine::Node* childB = b->getChildren()[i];
        // Catches a child that sits in one node's list but still names another node as its parent.
        EXPECT_EQ(childA->getParent(), a);
        EXPECT_EQ(childB->getParent(), b);
        // The index keeps siblings of the same name apart: the third child of the root, named
        // icon, becomes root/icon[2]. The name is taken from a's side.
        expectSameTree(childA, childB, path + "/" + childA->getName() + "[" + std::to_string(i) + "]");
    }
}

}  // namespace testsupport
