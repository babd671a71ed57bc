#include "support/ScreenAudit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <typeinfo>

#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/EventDispatcher.h"
#include "engine/EventTouch.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/TextureCache.h"
#include "engine/TouchTarget.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/OffsetScrollView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace screenaudit {

const std::vector<Look>& looks() {
    static const std::vector<Look> table = {
        {"EnglishDesign", engine::Application::LanguageType::ENGLISH, "skin001/en/data.xml", 1920, 1080},
        {"ChineseDesign", engine::Application::LanguageType::CHINESE, "skin001/ch/data.xml", 1920, 1080},
        {"EnglishWidePhone", engine::Application::LanguageType::ENGLISH, "skin001/en/data.xml", 2160, 1080},
        {"ChineseWidePhone", engine::Application::LanguageType::CHINESE, "skin001/ch/data.xml", 2160, 1080},
    };
    return table;
}

void applyFrame(const Look& look) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    view->setFrameSize(look.frameWidth, look.frameHeight);
    view->setDesignResolutionSize(960.0f, 540.0f, engine::ResolutionPolicy::FIXED_HEIGHT);
}

namespace {

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::TouchTarget;
using engine::Vec2;
namespace ui = engine::ui;

// Rounding of the layouts and of text measurement.
constexpr float kSlack = 2.0f;

Rect screenRect() {
    engine::Director* director = engine::Director::getInstance();
    return Rect(director->getVisibleOrigin(), director->getVisibleSize());
}

bool inside(const Rect& inner, const Rect& outer, float slack) {
    return inner.getMinX() >= outer.getMinX() - slack && inner.getMaxX() <= outer.getMaxX() + slack &&
           inner.getMinY() >= outer.getMinY() - slack && inner.getMaxY() <= outer.getMaxY() + slack;
}

std::string describe(const Rect& r) {
    std::ostringstream out;
    out << "(" << std::lround(r.origin.x) << "," << std::lround(r.origin.y) << " " << std::lround(r.size.width)
        << "x" << std::lround(r.size.height) << ")";
    return out.str();
}

// The nearest panel above the node that scrolls its content under a finger
// (list, page and scroll views, the carousels) or clips it, or null.
const Node* movingParent(const Node* node) {
    for (const Node* n = node->getParent(); n; n = n->getParent()) {
        auto* layout = dynamic_cast<const ui::Layout*>(n);
        if ((layout && layout->isClippingEnabled()) || dynamic_cast<const ui::ScrollView*>(n) ||
            dynamic_cast<const ui::OffsetScrollView*>(n))
            return n;
    }
    return nullptr;
}

// A node scrolled out of its view's window is not seen, not a fault.
bool scrolledAway(const Node* node) {
    if (!movingParent(node)) return false;
    const Rect world = TouchTarget::worldRect(node);
    const Vec2 centre(world.getMidX(), world.getMidY());
    for (const Node* n = movingParent(node); n; n = movingParent(n)) {
        if (!TouchTarget::worldRect(n).containsPoint(centre)) return true;
    }
    if (!screenRect().containsPoint(centre)) return true;
    const Rect reach = TouchTarget::reachableRect(node);
    return world.size.width > 0.0f && world.size.height > 0.0f &&
           (reach.size.width <= 0.0f || reach.size.height <= 0.0f);
}

// The row of a list a node belongs to, or null: a row is pressed as one.
const Node* rowOf(const Node* node) {
    for (const Node* n = node; n && n->getParent(); n = n->getParent()) {
        const Node* container = n->getParent();
        if (container->getParent() && dynamic_cast<const ui::ListView*>(container->getParent())) return n;
    }
    return nullptr;
}

bool isPressed(const Node* node) {
    if (auto* widget = dynamic_cast<const ui::Widget*>(node)) return widget->isHighlighted();
    if (auto* control = dynamic_cast<const ui::Control*>(node)) return control->isHighlighted();
    return false;
}

void walk(Node* node, const std::function<void(Node*)>& visit) {
    if (!node || !node->isVisible()) return;
    visit(node);
    for (Node* child : node->getChildren()) walk(child, visit);
}

// The touchable that takes a press at the point, if any.
Node* pressedAt(Node* root, const Vec2& point) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    const std::vector<Node*> all = touchables(root);
    std::vector<bool> before;
    for (Node* n : all) before.push_back(isPressed(n));
    dispatcher->dispatchTouches(engine::EventTouch::EventCode::BEGAN, {7}, {point});
    Node* taken = nullptr;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (before[i] || !isPressed(all[i])) continue;
        auto* widget = dynamic_cast<ui::Widget*>(all[i]);
        if (!widget || widget->getTouchBeganPosition() == point) taken = all[i];
    }
    dispatcher->dispatchTouches(engine::EventTouch::EventCode::CANCELLED, {7}, {point});
    return taken;
}

bool isAncestor(const Node* maybe, const Node* of) {
    for (const Node* n = of ? of->getParent() : nullptr; n; n = n->getParent()) {
        if (n == maybe) return true;
    }
    return false;
}

// A text and the box it sits in: a button's title, or a text on a button or a picture.
struct TextBox {
    std::string text;
    Rect world;
    const Node* node = nullptr;
    const Node* box = nullptr;
    bool clipped = false;
};

Rect titleRect(const ui::Button* button) {
    engine::Label* title = button->getTitleRenderer();
    const engine::Size size = title->getContentSize();
    const float w = size.width * std::fabs(title->getScaleX());
    const float h = size.height * std::fabs(title->getScaleY());
    const Vec2 centre = title->getPosition();
    const Vec2 a = button->convertToWorldSpace(Vec2(centre.x - w / 2.0f, centre.y - h / 2.0f));
    const Vec2 b = button->convertToWorldSpace(Vec2(centre.x + w / 2.0f, centre.y + h / 2.0f));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

}  // namespace

std::string pathOf(const Node* node) {
    std::vector<std::string> parts;
    for (const Node* n = node; n; n = n->getParent()) {
        std::string part = n->getName();
        if (part.empty()) {
            std::size_t index = 0;
            if (const Node* parent = n->getParent()) {
                const auto& siblings = parent->getChildren();
                index = static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), n) - siblings.begin());
            }
            part = n->getDescription() + "#" + std::to_string(index);
        }
        parts.push_back(part);
    }
    std::string path;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) path += (path.empty() ? "" : "/") + *it;
    return path;
}

bool shownOnScreen(const Node* node) {
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return node != nullptr;
}

std::vector<Node*> touchables(Node* root) {
    std::vector<Node*> out;
    walk(root, [&out](Node* node) {
        auto* widget = dynamic_cast<ui::Widget*>(node);
        auto* control = dynamic_cast<ui::Control*>(node);
        if (widget && (!widget->isTouchEnabled() || !widget->isEnabled())) return;
        if (control && !control->isEnabled()) return;
        if (!widget && !control) return;
        for (Node* n = node->getParent(); n; n = n->getParent()) {
            auto* parent = dynamic_cast<ui::Widget*>(n);
            if (parent && !parent->isEnabled()) return;
        }
        out.push_back(node);
    });
    return out;
}

std::vector<std::string> auditTouchables(Node* root) {
    std::vector<std::string> findings;
    const Rect screen = screenRect();
    for (Node* node : touchables(root)) {
        const std::string path = pathOf(node);
        const Rect world = TouchTarget::worldRect(node);
        if (scrolledAway(node)) continue;
        if (world.size.width <= 0.0f || world.size.height <= 0.0f) {
            findings.push_back(path + ": touchable without size " + describe(world));
            continue;
        }
        // A panel as large as the screen that takes touches only to keep them from
        // what lies below is not something to press; a bar slid wholly off the
        // screen (to come back on a touch) is not seen.
        const bool screenSized = world.size.width >= screen.size.width && world.size.height >= screen.size.height;
        const bool slidAway = !world.intersectsRect(screen) ||
                              TouchTarget::reachableRect(node).size.width <= 0.0f;
        if (slidAway) continue;
        if (!movingParent(node) && !inside(world, screen, kSlack) && !screenSized) {
            findings.push_back(path + ": not wholly on the screen " + describe(world));
            continue;
        }
        Vec2 point;
        std::string why;
        if (!TouchTarget::fingerPoint(node, &point, &why)) {
            findings.push_back(path + ": " + why);
            continue;
        }
        Node* taken = pressedAt(root, point);
        if (!taken || taken == node || isAncestor(node, taken) || isAncestor(taken, node)) continue;
        if (rowOf(node) && rowOf(node) == rowOf(taken)) continue;
        // What a dialog or guide lays over the whole screen hides what is below on purpose.
        const Rect over = TouchTarget::worldRect(taken);
        if (over.size.width >= screen.size.width && over.size.height >= screen.size.height) continue;
        findings.push_back(path + ": covered by " + pathOf(taken));
    }
    return findings;
}

bool reachedByFinger(Node* root, Node* node) {
    Vec2 point;
    std::string why;
    if (!TouchTarget::fingerPoint(node, &point, &why)) return false;
    Node* taken = pressedAt(root, point);
    return taken && (taken == node || isAncestor(node, taken) || isAncestor(taken, node));
}

std::vector<std::string> auditTexts(Node* root) {
    std::vector<std::string> findings;
    const Rect screen = screenRect();
    std::vector<TextBox> texts;
    struct Overflow {
        std::string text;
        const Node* node;
        float needed;
    };
    std::vector<Overflow> overflowing;
    walk(root, [&texts, &overflowing](Node* node) {
        if (auto* button = dynamic_cast<ui::Button*>(node)) {
            if (!button->getTitleText().empty() && button->getTitleRenderer()->isVisible())
                texts.push_back({button->getTitleText(), titleRect(button), button, button,
                                 movingParent(button) != nullptr});
        }
        std::string text;
        const engine::Label* label = nullptr;
        if (auto* t = dynamic_cast<ui::Text*>(node)) {
            text = t->getString();
            label = t->getLabel();
        }
        if (auto* l = dynamic_cast<engine::Label*>(node)) {
            text = l->getString();
            label = l;
        }
        if (text.empty()) return;
        // A text set in a box of fixed size must fit its lines into it.
        if (label && label->getDimensions().height > 0.0f) {
            const float needed = static_cast<float>(label->getStringNumLines()) * label->getLineHeight();
            if (needed > label->getDimensions().height + kSlack) overflowing.push_back({text, node, needed});
        }
        const Node* parent = node->getParent();
        const bool boxed = dynamic_cast<const ui::Button*>(parent) || dynamic_cast<const ui::ImageView*>(parent);
        texts.push_back({text, TouchTarget::worldRect(node), node, boxed ? parent : nullptr,
                         movingParent(node) != nullptr});
    });
    for (const Overflow& o : overflowing) {
        if (scrolledAway(o.node)) continue;
        std::ostringstream line;
        line << pathOf(o.node) << ": text \"" << o.text << "\" needs " << std::lround(o.needed)
             << " points of height in its box of " << std::lround(o.node->getContentSize().height);
        findings.push_back(line.str());
    }
    // Two texts drawn over each other cannot be read.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const TextBox& a = texts[i];
            const TextBox& b = texts[j];
            if (a.clipped || b.clipped || a.node == b.node) continue;
            const Rect inner(a.world.origin + Vec2(kSlack, kSlack),
                             Size(a.world.size.width - 2 * kSlack, a.world.size.height - 2 * kSlack));
            const Rect other(b.world.origin + Vec2(kSlack, kSlack),
                             Size(b.world.size.width - 2 * kSlack, b.world.size.height - 2 * kSlack));
            if (inner.size.width <= 0 || other.size.width <= 0 || !inner.intersectsRect(other)) continue;
            findings.push_back(pathOf(a.node) + ": text \"" + a.text + "\" " + describe(a.world) + " lies over text \"" +
                               b.text + "\" " + describe(b.world));
        }
    }
    for (const TextBox& t : texts) {
        const std::string what = "text \"" + t.text + "\"";
        if (t.box && scrolledAway(t.box)) continue;
        if (t.box) {
            const Rect box = TouchTarget::worldRect(t.box);
            if (!inside(t.world, box, kSlack))
                findings.push_back(pathOf(t.box) + ": " + what + " " + describe(t.world) + " does not fit its box " +
                                   describe(box));
            continue;
        }
        // A text without a box must be on the screen; one in a list or page view may be
        // scrolled out of its window.
        if (!t.clipped && !inside(t.world, screen, kSlack)) {
            findings.push_back(pathOf(t.node) + ": " + what + " is not wholly on the screen " + describe(t.world));
        }
    }
    return findings;
}

std::vector<std::string> missingPictures() {
    std::vector<std::string> missing;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const std::string& name : engine::TextureCache::getInstance()->getRequestedNames()) {
        if (name.empty() || files->isFileExist(name)) continue;
        if (std::find(missing.begin(), missing.end(), name) == missing.end()) missing.push_back(name);
    }
    return missing;
}

std::string stateOf(Node* root) {
    std::ostringstream out;
    out << root << "\n";
    std::function<void(Node*, int)> dump = [&](Node* node, int depth) {
        out << std::string(static_cast<std::size_t>(depth), ' ') << typeid(*node).name() << " " << node->getName()
            << (node->isVisible() ? "" : " hidden") << " [" << node->getDebugText() << "] "
            << std::lround(node->getPositionX()) << "," << std::lround(node->getPositionY());
        if (auto* widget = dynamic_cast<ui::Widget*>(node)) out << (widget->isEnabled() ? "" : " disabled");
        out << "\n";
        for (Node* child : node->getChildren()) dump(child, depth + 1);
    };
    if (root) dump(root, 0);
    return out.str();
}

}  // namespace screenaudit
