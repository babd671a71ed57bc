#include "support/ScreenAudit.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <typeinfo>

#include "KitPaths.h"
#include "PicturePainter.h"
#include "PictureTable.h"

#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/EventDispatcher.h"
#include "engine/EventKeyboard.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventTouch.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Node.h"
#include "engine/ProgressTimer.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/TouchTarget.h"
#include "engine/render/Image.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/OffsetScrollView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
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
// The least contrast of a text against what is under it that a person reads.
constexpr double kLeastContrast = 3.0;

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
    out << "(" << std::lround(r.origin.x) << "," << std::lround(r.origin.y) << " "
        << std::lround(r.size.width) << "x" << std::lround(r.size.height) << ")";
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
    engine::Label* label = nullptr;  // what draws it
    const Node* owner = nullptr;     // the widget that draws the label as its own part, if any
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
                index = static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), n) -
                                                 siblings.begin());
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
        const bool screenSized =
            world.size.width >= screen.size.width && world.size.height >= screen.size.height;
        const bool slidAway =
            !world.intersectsRect(screen) || TouchTarget::reachableRect(node).size.width <= 0.0f;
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

namespace {

// Every text shown under the root: button titles, text widgets and labels.
std::vector<TextBox> textsOf(Node* root) {
    std::vector<TextBox> texts;
    walk(root, [&texts](Node* node) {
        if (auto* button = dynamic_cast<ui::Button*>(node)) {
            if (!button->getTitleText().empty() && button->getTitleRenderer()->isVisible())
                texts.push_back({button->getTitleText(), titleRect(button), button, button,
                                 movingParent(button) != nullptr, button->getTitleRenderer(), button});
        }
        std::string text;
        engine::Label* label = nullptr;
        const Node* owner = nullptr;
        if (auto* t = dynamic_cast<ui::Text*>(node)) {
            text = t->getString();
            label = t->getLabel();
            owner = t;
        }
        if (auto* l = dynamic_cast<engine::Label*>(node)) {
            text = l->getString();
            label = l;
        }
        if (text.empty()) return;
        const Node* parent = node->getParent();
        const bool boxed =
            dynamic_cast<const ui::Button*>(parent) || dynamic_cast<const ui::ImageView*>(parent);
        texts.push_back({text, TouchTarget::worldRect(node), node, boxed ? parent : nullptr,
                         movingParent(node) != nullptr, label, owner});
    });
    return texts;
}

// The nodes under the root in the order they are drawn: children below zero, the node,
// then the rest.
std::map<const Node*, std::size_t> drawOrder(Node* root) {
    std::map<const Node*, std::size_t> order;
    std::function<void(Node*)> visit = [&](Node* node) {
        if (!node) return;
        const engine::NodeList& children = node->getChildren();
        std::size_t next = 0;
        while (next < children.size() && children[next]->getLocalZOrder() < 0) visit(children[next++]);
        order.emplace(node, order.size());
        while (next < children.size()) visit(children[next++]);
    };
    visit(root);
    return order;
}

bool screenSized(const Rect& r) {
    const Rect screen = screenRect();
    return r.size.width >= screen.size.width - kSlack && r.size.height >= screen.size.height - kSlack;
}

// A shade a dialog or guide lays over the whole screen above the node: what lies under it
// is dimmed and out of reach on purpose.
bool shadedAway(const Node* node, const std::map<const Node*, std::size_t>& order, Node* root) {
    const auto at = order.find(node);
    if (at == order.end()) return false;
    bool shaded = false;
    walk(root, [&](Node* n) {
        if (shaded || n == node || isAncestor(n, node)) return;
        const auto o = order.find(n);
        if (o == order.end() || o->second < at->second || !screenSized(TouchTarget::worldRect(n))) return;
        auto* layout = dynamic_cast<ui::Layout*>(n);
        const bool tinted =
            dynamic_cast<engine::LayerColor*>(n) != nullptr ||
            (layout && layout->getBackgroundColorType() != ui::Layout::BackgroundColorType::NONE &&
             layout->getBackgroundColorOpacity() > 0);
        const auto& all = touchables(n);
        const bool catches = std::find(all.begin(), all.end(), n) != all.end();
        if ((tinted || catches) && n->getDisplayedOpacity() > 0) shaded = true;
    });
    return shaded;
}

Rect shrunk(const Rect& r, float by) {
    return Rect(r.origin + Vec2(by, by), Size(r.size.width - 2 * by, r.size.height - 2 * by));
}

// Relative luminance of an sRGB colour (channels 0..1).
double luminance(double r, double g, double b) {
    auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The picture a node draws, by the name of its texture, or empty.
std::string pictureOf(const Node* node) {
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(node)) {
        if (sprite->getTexture()) return sprite->getTexture()->getPath();
        return sprite->getTextureName();
    }
    if (auto* nine = dynamic_cast<const engine::Scale9Sprite*>(node)) return nine->getTextureName();
    if (auto* image = dynamic_cast<const ui::ImageView*>(node)) {
        const Node* renderer = const_cast<ui::ImageView*>(image)->getRenderer();
        return renderer ? pictureOf(renderer) : image->getRenderFile();
    }
    if (auto* bar = dynamic_cast<const ui::LoadingBar*>(node)) {
        auto* renderer = const_cast<ui::LoadingBar*>(bar)->getRenderer();
        return renderer ? pictureOf(renderer) : bar->getRenderFile();
    }
    if (auto* timer = dynamic_cast<const engine::ProgressTimer*>(node)) return pictureOf(timer->getSprite());
    return std::string();
}

}  // namespace

std::vector<std::string> auditTexts(Node* root) {
    std::vector<std::string> findings;
    const Rect screen = screenRect();
    std::vector<TextBox> texts = textsOf(root);
    // A text set in a box of fixed size must fit its lines into it.
    for (const TextBox& t : texts) {
        if (t.node == t.box || !t.label || t.label->getDimensions().height <= 0.0f) continue;
        const float needed = static_cast<float>(t.label->getStringNumLines()) * t.label->getLineHeight();
        if (needed <= t.label->getDimensions().height + kSlack || scrolledAway(t.node)) continue;
        std::ostringstream line;
        line << pathOf(t.node) << ": text \"" << t.text << "\" needs " << std::lround(needed)
             << " points of height in its box of " << std::lround(t.node->getContentSize().height);
        findings.push_back(line.str());
    }
    // Two texts drawn over each other cannot be read.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const TextBox& a = texts[i];
            const TextBox& b = texts[j];
            // Texts of one view scroll together: lying over each other, they stay so.
            if ((a.clipped || b.clipped) && movingParent(a.node) != movingParent(b.node)) continue;
            if (a.node == b.node) continue;
            const Rect inner(a.world.origin + Vec2(kSlack, kSlack),
                             Size(a.world.size.width - 2 * kSlack, a.world.size.height - 2 * kSlack));
            const Rect other(b.world.origin + Vec2(kSlack, kSlack),
                             Size(b.world.size.width - 2 * kSlack, b.world.size.height - 2 * kSlack));
            if (inner.size.width <= 0 || other.size.width <= 0 || !inner.intersectsRect(other)) continue;
            findings.push_back(pathOf(a.node) + ": text \"" + a.text + "\" " + describe(a.world) +
                               " lies over text \"" + b.text + "\" " + describe(b.world));
        }
    }
    for (const TextBox& t : texts) {
        const std::string what = "text \"" + t.text + "\"";
        if (t.box && scrolledAway(t.box)) continue;
        if (t.box) {
            const Rect box = TouchTarget::worldRect(t.box);
            if (!inside(t.world, box, kSlack))
                findings.push_back(pathOf(t.box) + ": " + what + " " + describe(t.world) +
                                   " does not fit its box " + describe(box));
            continue;
        }
        // A text in a view that scrolls one way only is cut for good where it crosses the
        // view's other sides.
        if (const Node* view = movingParent(t.node); view && !scrolledAway(t.node)) {
            const auto* scroll = dynamic_cast<const ui::ScrollView*>(view);
            const auto direction = scroll ? scroll->getDirection() : ui::ScrollView::Direction::NONE;
            const Rect window = TouchTarget::worldRect(view);
            const bool acrossCut = direction == ui::ScrollView::Direction::VERTICAL &&
                                   (t.world.getMinX() < window.getMinX() - kSlack ||
                                    t.world.getMaxX() > window.getMaxX() + kSlack);
            const bool upDownCut = direction == ui::ScrollView::Direction::HORIZONTAL &&
                                   (t.world.getMinY() < window.getMinY() - kSlack ||
                                    t.world.getMaxY() > window.getMaxY() + kSlack);
            if (acrossCut || upDownCut)
                findings.push_back(pathOf(t.node) + ": " + what + " " + describe(t.world) +
                                   " is cut at the sides of its view " + describe(window));
        }
        // A text without a box must be on the screen; one in a list or page view may be
        // scrolled out of its window.
        if (!t.clipped && !inside(t.world, screen, kSlack)) {
            findings.push_back(pathOf(t.node) + ": " + what + " is not wholly on the screen " +
                               describe(t.world));
        }
    }
    return findings;
}

std::vector<std::string> auditCoveredTexts(Node* root) {
    std::vector<std::string> findings;
    const std::map<const Node*, std::size_t> order = drawOrder(root);
    std::vector<Node*> pressable;
    for (Node* node : touchables(root)) {
        const Rect world = TouchTarget::worldRect(node);
        if (scrolledAway(node) || screenSized(world) || TouchTarget::reachableRect(node).size.width <= 0.0f)
            continue;
        pressable.push_back(node);
    }
    for (const TextBox& t : textsOf(root)) {
        if (scrolledAway(t.node)) continue;
        const auto text = order.find(t.node);
        if (text == order.end()) continue;
        const Rect seen = shrunk(t.world, kSlack);
        if (seen.size.width <= 0.0f || seen.size.height <= 0.0f) continue;
        for (Node* node : pressable) {
            if (node == t.node || node == t.box || isAncestor(node, t.node) || isAncestor(t.node, node))
                continue;
            if (rowOf(node) && rowOf(node) == rowOf(t.node)) continue;
            const auto above = order.find(node);
            if (above == order.end() || above->second < text->second) continue;
            const Rect over = TouchTarget::reachableRect(node);
            if (!over.intersectsRect(seen)) continue;
            findings.push_back(pathOf(node) + ": covers text \"" + t.text + "\" " + describe(t.world) +
                               " of " + pathOf(t.node));
        }
    }
    return findings;
}

std::vector<std::string> auditPopUp(Node* popup) {
    std::vector<std::string> findings;
    const Rect screen = screenRect();
    for (const TextBox& t : textsOf(popup)) {
        if (t.clipped || inside(t.world, screen, kSlack)) continue;
        findings.push_back(pathOf(t.node) + ": text \"" + t.text + "\" of a pop-up lies outside the screen " +
                           describe(t.world));
    }
    walk(popup, [&](Node* node) {
        const std::string picture = pictureOf(node);
        if (picture.empty()) return;
        const Rect world = TouchTarget::worldRect(node);
        if (movingParent(node) || world.size.width <= 0.0f || world.size.height <= 0.0f) return;
        // A picture faded out (a key's flash between presses) is not seen.
        if (node->getDisplayedOpacity() == 0) return;
        // A shade or backdrop as large as the screen is not a part of the pop-up to see whole.
        if (screenSized(world) || inside(world, screen, kSlack)) return;
        findings.push_back(pathOf(node) + ": picture " + picture + " of a pop-up lies outside the screen " +
                           describe(world));
    });
    // Its shade dims the whole screen, wherever the pop-up itself stands.
    walk(popup, [&](Node* node) {
        if (!dynamic_cast<engine::LayerColor*>(node) || node->getDisplayedOpacity() == 0) return;
        const Rect world = TouchTarget::worldRect(node);
        if (screenSized(world) && !inside(screen, world, kSlack))
            findings.push_back(pathOf(node) + ": the shade of a pop-up " + describe(world) +
                               " leaves part of the screen " + describe(screen) + " bare");
    });
    // Nothing of the screen under it is drawn over its panel.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || !isAncestor(scene, popup)) return findings;
    const std::map<const Node*, std::size_t> order = drawOrder(scene);
    std::vector<Rect> panel;
    walk(popup, [&](Node* node) {
        const Rect world = TouchTarget::worldRect(node);
        if (!pictureOf(node).empty() && node->getDisplayedOpacity() > 0 && !screenSized(world) &&
            world.size.width > 0.0f && world.size.height > 0.0f)
            panel.push_back(world);
    });
    const auto last = order.find(popup);
    std::size_t end = last == order.end() ? 0 : last->second;
    walk(popup, [&](Node* node) {
        const auto at = order.find(node);
        if (at != order.end()) end = std::max(end, at->second);
    });
    for (const TextBox& t : textsOf(scene)) {
        const auto at = order.find(t.node);
        if (at == order.end() || at->second <= end || isAncestor(popup, t.node) || t.node == popup) continue;
        const Rect seen = shrunk(t.world, kSlack);
        if (seen.size.width <= 0.0f || seen.size.height <= 0.0f) continue;
        for (const Rect& part : panel) {
            if (!part.intersectsRect(seen)) continue;
            findings.push_back(pathOf(t.node) + ": text \"" + t.text + "\" " + describe(t.world) +
                               " of the screen is drawn over the pop-up at " + describe(part));
            break;
        }
    }
    return findings;
}

// True when the text is drawn in the colour the shade under it gives what it covers: it is
// dimmed with the rest of the screen though drawn above the shade.
bool takesShadeColour(const TextBox& t, const Node* shade) {
    if (!t.label) return false;
    const double a = shade->getDisplayedOpacity() / 255.0;
    const engine::Color3B sc = shade->getDisplayedColor();
    const engine::Color4B& c = t.label->getTextColor();
    double rgb[3] = {c.r / 255.0, c.g / 255.0, c.b / 255.0};
    for (const Node* tint : {static_cast<const Node*>(t.label), t.owner}) {
        if (!tint) continue;
        rgb[0] *= tint->getDisplayedColor().r / 255.0;
        rgb[1] *= tint->getDisplayedColor().g / 255.0;
        rgb[2] *= tint->getDisplayedColor().b / 255.0;
    }
    const double wanted =
        luminance((1 - a) * c.r / 255.0 + a * sc.r / 255.0, (1 - a) * c.g / 255.0 + a * sc.g / 255.0,
                  (1 - a) * c.b / 255.0 + a * sc.b / 255.0);
    return luminance(rgb[0], rgb[1], rgb[2]) <= wanted * 1.05 + 0.005;
}

// A shade as large as the screen drawn under the text, of no dialog that holds the text,
// whose colour the text takes.
bool dimmedWithShadeUnder(const TextBox& t, const std::map<const Node*, std::size_t>& order, Node* root) {
    const auto at = order.find(t.node);
    if (at == order.end()) return false;
    bool dimmed = false;
    walk(root, [&](Node* n) {
        if (dimmed || !dynamic_cast<engine::LayerColor*>(n) || n->getDisplayedOpacity() == 0) return;
        const auto o = order.find(n);
        if (o == order.end() || o->second > at->second || !screenSized(TouchTarget::worldRect(n))) return;
        const Node* dialog = n->getParent() ? n->getParent()->getParent() : nullptr;
        if (isAncestor(dialog, t.node)) return;
        dimmed = takesShadeColour(t, n);
    });
    return dimmed;
}

namespace {

// The pictures of the skin that carry a word or a number (a letter or a digit in the label
// of their table row), by their path under resources/: a person reads them as texts.
const std::map<std::string, std::string>& wordedPictures() {
    static const std::map<std::string, std::string> worded = [] {
        std::map<std::string, std::string> out;
        skin::PictureTable table;
        std::error_code ec;
        const std::filesystem::path folder =
            std::filesystem::path(KIT_SOURCE_DIR) / "resources" / "picture-table";
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            if (entry.path().extension() == ".tsv") table.readFile(entry.path().string());
        }
        for (const skin::PictureRow& row : table.rows()) {
            // A card chain's label is the program the picture draws, not characters on it.
            const bool worded = skin::PicturePainter::showsLabel(row.shape) &&
                                std::any_of(row.label.begin(), row.label.end(), [](char c) {
                                    return std::isalnum(static_cast<unsigned char>(c)) != 0;
                                });
            if (worded) out[row.path] = row.label;
        }
        return out;
    }();
    return worded;
}

// The label of the worded picture a node draws, or null.
const std::string* wordOfPicture(const Node* node) {
    const std::string file = pictureOf(node);
    if (file.empty()) return nullptr;
    const auto& worded = wordedPictures();
    // The texture knows its file by the path it was found at: match its tail.
    for (std::size_t from = 0;;) {
        const auto found = worded.find(file.substr(from));
        if (found != worded.end()) return &found->second;
        const std::size_t slash = file.find('/', from);
        if (slash == std::string::npos) return nullptr;
        from = slash + 1;
    }
}

// The contrast a person sees between the word of a picture and the picture around it: the
// middle part of the drawn picture holds the word; most of it is the ground, and the pixel
// that stands out most from the ground is the word's ink.
double pictureWordContrast(const engine::render::Image& drawn, const Rect& world) {
    const Rect area(world.origin + Vec2(world.size.width * 0.15f, world.size.height * 0.15f),
                    Size(world.size.width * 0.7f, world.size.height * 0.7f));
    const int x0 = std::max(0, static_cast<int>(std::floor(area.getMinX())));
    const int x1 = std::min(drawn.width(), static_cast<int>(std::ceil(area.getMaxX())));
    const int y0 = std::max(0, static_cast<int>(std::floor(drawn.height() - area.getMaxY())));
    const int y1 = std::min(drawn.height(), static_cast<int>(std::ceil(drawn.height() - area.getMinY())));
    std::vector<double> lights;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const engine::render::Pixel p = drawn.pixel(x, y);
            lights.push_back(luminance(p.r / 255.0, p.g / 255.0, p.b / 255.0));
        }
    }
    if (lights.empty()) return 0.0;
    std::nth_element(lights.begin(), lights.begin() + lights.size() / 2, lights.end());
    const double ground = lights[lights.size() / 2];
    double best = 1.0;
    for (double light : lights) best = std::max(best, contrast(light, ground));
    return best;
}

}  // namespace

std::vector<std::string> auditContrast(Node* root) {
    std::vector<std::string> findings;
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    if (!scene) return findings;
    std::vector<TextBox> texts;
    for (TextBox& t : textsOf(root)) {
        if (t.label && !scrolledAway(t.node)) texts.push_back(t);
    }
    // Pictures that carry a word or a number are read as texts too.
    std::vector<std::pair<Node*, const std::string*>> pictures;
    walk(root, [&pictures](Node* node) {
        if (const std::string* word = wordOfPicture(node);
            word && node->getDisplayedOpacity() > 0 && !scrolledAway(node))
            pictures.emplace_back(node, word);
    });
    if (texts.empty() && pictures.empty()) return findings;
    // What lies under the texts: the screen drawn without them.
    std::vector<std::pair<Node*, bool>> hidden;
    for (const TextBox& t : texts) {
        Node* drawn = t.owner ? const_cast<Node*>(t.node) : t.label;
        if (t.node == t.box) drawn = t.label;  // a button's title: the button's picture stays
        hidden.emplace_back(drawn, drawn->isVisible());
        drawn->setVisible(false);
    }
    const engine::render::SceneRenderer renderer(1.0f);
    const engine::render::Image under = renderer.renderNode(scene, director->getWinSize());
    for (auto it = hidden.rbegin(); it != hidden.rend(); ++it) it->first->setVisible(it->second);
    const std::map<const Node*, std::size_t> order = drawOrder(scene);
    for (const TextBox& t : texts) {
        if (shadedAway(t.node, order, scene) || dimmedWithShadeUnder(t, order, scene)) continue;
        const engine::Label* label = t.label;
        const engine::Color4B& c = label->getTextColor();
        double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
        double alpha = c.a / 255.0 * label->getDisplayedOpacity() / 255.0;
        for (const Node* tint : {static_cast<const Node*>(label), t.owner}) {
            if (!tint) continue;
            r *= tint->getDisplayedColor().r / 255.0;
            g *= tint->getDisplayedColor().g / 255.0;
            b *= tint->getDisplayedColor().b / 255.0;
            if (tint != label) alpha *= tint->getDisplayedOpacity() / 255.0;
        }
        if (alpha <= 0.0) continue;
        // The pixels under the text's rectangle, rows counted from the top.
        const Rect area = shrunk(t.world, 1.0f);
        const int x0 = std::max(0, static_cast<int>(std::floor(area.getMinX())));
        const int x1 = std::min(under.width(), static_cast<int>(std::ceil(area.getMaxX())));
        const int y0 = std::max(0, static_cast<int>(std::floor(under.height() - area.getMaxY())));
        const int y1 = std::min(under.height(), static_cast<int>(std::ceil(under.height() - area.getMinY())));
        std::vector<double> lights;
        std::vector<engine::render::Pixel> pixels;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const engine::render::Pixel p = under.pixel(x, y);
                lights.push_back(luminance(p.r / 255.0, p.g / 255.0, p.b / 255.0));
                pixels.push_back(p);
            }
        }
        if (lights.empty()) continue;
        // Most of the text lies on the middle brightness of what is under it.
        std::vector<std::size_t> byLight(lights.size());
        for (std::size_t i = 0; i < byLight.size(); ++i) byLight[i] = i;
        std::nth_element(byLight.begin(), byLight.begin() + byLight.size() / 2, byLight.end(),
                         [&lights](std::size_t a, std::size_t b) { return lights[a] < lights[b]; });
        const engine::render::Pixel ground = pixels[byLight[byLight.size() / 2]];
        const double gr = ground.r / 255.0, gg = ground.g / 255.0, gb = ground.b / 255.0;
        // A faint text is seen blended with what is under it.
        const double seen = luminance(alpha * r + (1 - alpha) * gr, alpha * g + (1 - alpha) * gg,
                                      alpha * b + (1 - alpha) * gb);
        const double ratio = contrast(seen, luminance(gr, gg, gb));
        if (ratio >= kLeastContrast) continue;
        std::ostringstream line;
        line.precision(2);
        line << std::fixed << pathOf(t.node) << ": text \"" << t.text << "\" " << describe(t.world)
             << " has a contrast of " << ratio << ":1 against what is under it (" << int(ground.r) << ","
             << int(ground.g) << "," << int(ground.b) << ")";
        findings.push_back(line.str());
    }
    for (const auto& [node, word] : pictures) {
        if (shadedAway(node, order, scene)) continue;
        const Rect world = TouchTarget::worldRect(node);
        const double ratio = pictureWordContrast(under, world);
        if (ratio >= kLeastContrast) continue;
        std::ostringstream line;
        line.precision(2);
        line << std::fixed << pathOf(node) << ": picture " << pictureOf(node) << " with \"" << *word << "\" "
             << describe(world) << " shows it at a contrast of " << ratio << ":1";
        findings.push_back(line.str());
    }
    return findings;
}

std::vector<std::string> auditBrightAboveShades(Node* root) {
    std::vector<std::string> findings;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return findings;
    const std::map<const Node*, std::size_t> order = drawOrder(scene);
    std::vector<Node*> tints;
    walk(scene, [&tints](Node* n) {
        if (dynamic_cast<engine::LayerColor*>(n) && n->getDisplayedOpacity() > 0) tints.push_back(n);
    });
    for (const TextBox& t : textsOf(root)) {
        const auto at = order.find(t.node);
        if (at == order.end() || !shownOnScreen(t.node)) continue;
        for (Node* shade : tints) {
            // A dialog's own texts stand above its shade: the shade, or the mask that holds it,
            // lies in the dialog.
            const Node* dialog = shade->getParent() ? shade->getParent()->getParent() : nullptr;
            if (order.at(shade) > at->second || !screenSized(TouchTarget::worldRect(shade)) ||
                isAncestor(dialog, t.node))
                continue;
            // Dimmed as the rest of the screen: by a shade as large as the screen laid over it
            // after it, or drawn in the colour the shade gives what lies under it. A smaller
            // tint over it darkens the already shaded ground behind it into a box.
            const Rect area = shrunk(t.world, 1.0f);
            bool dimmed = false;
            for (Node* over : tints) {
                const Rect r = TouchTarget::worldRect(over);
                if (order.at(over) <= at->second || !r.containsPoint(area.origin) ||
                    !r.containsPoint(Vec2(area.getMaxX(), area.getMaxY())))
                    continue;
                if (screenSized(r)) {
                    dimmed = true;
                } else if (!isAncestor(over->getParent(), t.node)) {
                    findings.push_back(pathOf(t.node) + ": text \"" + t.text + "\" has a box of shade " +
                                       pathOf(over) + " over it, darker than the screen around it");
                }
            }
            if (!dimmed) dimmed = takesShadeColour(t, shade);
            if (!dimmed) {
                findings.push_back(pathOf(t.node) + ": text \"" + t.text +
                                   "\" stays bright above the shade " + pathOf(shade));
            }
            break;
        }
    }
    return findings;
}

std::vector<std::string> auditProgressBars(Node* root) {
    std::vector<std::string> findings;
    const std::map<const Node*, std::size_t> order = drawOrder(root);
    // Bars shown later count too (hidden until a transfer starts), with what is drawn under them.
    std::vector<Node*> all;
    std::function<void(Node*)> every = [&](Node* node) {
        all.push_back(node);
        for (Node* child : node->getChildren()) every(child);
    };
    every(root);
    for (Node* node : all) {
        if (auto* slider = dynamic_cast<ui::Slider*>(node)) {
            if (!slider->getProgressBarFile().empty() && slider->getProgressBarFile() == slider->getBarFile())
                findings.push_back(pathOf(node) + ": progress bar and its background are the same picture " +
                                   slider->getBarFile());
            continue;
        }
        if (!dynamic_cast<ui::LoadingBar*>(node) && !dynamic_cast<engine::ProgressTimer*>(node)) continue;
        const std::string bar = pictureOf(node);
        if (bar.empty()) continue;
        const Rect world = TouchTarget::worldRect(node);
        const Vec2 centre(world.getMidX(), world.getMidY());
        // The picture drawn last under the bar's middle is the background it fills.
        const Node* ground = nullptr;
        for (Node* other : all) {
            if (other == node || isAncestor(node, other) || pictureOf(other).empty()) continue;
            if (order.at(other) > order.at(node) || !TouchTarget::worldRect(other).containsPoint(centre))
                continue;
            if (!ground || order.at(other) > order.at(ground)) ground = other;
        }
        if (ground && pictureOf(ground) == bar)
            findings.push_back(pathOf(node) + ": progress bar and its background " + pathOf(ground) +
                               " are the same picture " + bar);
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
        out << std::string(static_cast<std::size_t>(depth), ' ') << typeid(*node).name() << " "
            << node->getName() << (node->isVisible() ? "" : " hidden") << " [" << node->getDebugText() << "] "
            << std::lround(node->getPositionX()) << "," << std::lround(node->getPositionY());
        if (auto* widget = dynamic_cast<ui::Widget*>(node)) out << (widget->isEnabled() ? "" : " disabled");
        out << "\n";
        for (Node* child : node->getChildren()) dump(child, depth + 1);
    };
    if (root) dump(root, 0);
    return out.str();
}

// ---- The back key over a pop-up ----

namespace {

// The root of the tree the node hangs in.
const engine::Node* rootOf(const engine::Node* node) {
    while (node && node->getParent()) node = node->getParent();
    return node;
}

}  // namespace

std::vector<std::string> auditBackKey(engine::Node* popUp, const std::function<void()>& settle) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* screen = director->getRunningScene();
    if (!popUp || !screen || rootOf(popUp) != screen || !shownOnScreen(popUp)) return {"no pop-up shown"};
    const std::string path = pathOf(popUp);
    // Whatever the pop-up does not stop reaches this listener, the last of the screen's.
    bool passed = false;
    auto* probe = engine::EventListenerKeyboard::create();
    probe->onKeyReleased = [&passed](engine::EventKeyboard::KeyCode, engine::Event*) { passed = true; };
    engine::EventDispatcher* dispatcher = director->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(probe, screen);
    popUp->retain();
    engine::EventKeyboard press(engine::EventKeyboard::KeyCode::KEY_BACK, true);
    dispatcher->dispatchEvent(&press);
    engine::EventKeyboard release(engine::EventKeyboard::KeyCode::KEY_BACK, false);
    dispatcher->dispatchEvent(&release);
    dispatcher->removeEventListener(probe);
    if (settle) settle();
    std::vector<std::string> findings;
    if (passed) findings.push_back(path + ": the back key went past the pop-up to the screen under it");
    if (director->getRunningScene() != screen) findings.push_back(path + ": the back key left the screen");
    if (popUp->isRunning() && rootOf(popUp) == director->getRunningScene() && shownOnScreen(popUp))
        findings.push_back(path + ": the back key did not close it");
    popUp->release();
    return findings;
}

}  // namespace screenaudit
