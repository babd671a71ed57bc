/*
 * Builds the palettes that open under the category tabs, and the delete zone. numberTabs gives the
 * tabs their tags, which clickTab needs both to tell which tab is open and to find the place in
 * the list for the new palette. clickTab first closes the open palette, then fills a new one with
 * cards from top to bottom in negative coordinates, and lifts the whole column once its height is
 * known. The only state between clicks is the caller's current tab and the item named "tempwidget"
 * in the list.
 */
#include "cards/editor/CardPaletteList.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "app/AudioCache.h"
#include "cards/ElementMenu.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/ui/Text.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

namespace {

// clickTab finds the open palette by this name, and the beginner guide uses the same name in its
// path.
const char kPalette[] = "tempwidget";
constexpr float kBottomMargin = 10.0f;
constexpr float kPaletteWidth = 334.0f;
constexpr float kSideMargin = 4.0f;

// The lowest point a card draws, in its parent's space: the card node stands on its
// top-left corner and its face (with any list) hangs below.
float lowestPoint(ElementUnit* card) {
    // Starting from 0 means a card whose parts all end above its corner still counts down to that
    // corner.
    float minY = 0;
    if (engine::Node* face = card->getElementNode()) {
        for (engine::Node* part : face->getChildren()) {
            if (!part->isVisible()) continue;
            // Each level's scale is applied on the way up: a part ending at -80 in an unscaled
            // face at 0, on a card at y -25 with scale 0.5, gives -25 - 40 = -65.
            minY =
                std::min(minY, face->getPositionY() + part->getBoundingBox().getMinY() * face->getScaleY());
        }
    }
    return card->getPositionY() + minY * card->getScaleY();
}

// The rightmost point a card's pictures and words reach, in the card's own space (the
// fields' full-screen layers that only host a keypad are not drawn).
float rightmostPoint(engine::Node* card) {
    float maxX = 0;
    std::function<void(engine::Node*)> visit = [&](engine::Node* node) {
        for (engine::Node* part : node->getChildren()) {
            // Skipping a layer or hidden node also skips everything below it.
            if (!part->isVisible() || dynamic_cast<engine::Layer*>(part) != nullptr) continue;
            if (dynamic_cast<engine::Sprite*>(part) || dynamic_cast<engine::Label*>(part) ||
                dynamic_cast<engine::ui::ImageView*>(part) || dynamic_cast<engine::ui::Text*>(part)) {
                const engine::Size size = part->getContentSize();
                const engine::Vec2 corner =
                    card->convertToNodeSpace(part->convertToWorldSpace(engine::Vec2(size.width, 0)));
                maxX = std::max(maxX, corner.x);
            }
            // Containers that are not measured themselves are still searched for pictures and
            // words.
            visit(part);
        }
    };
    visit(card);
    return maxX;
}

}  // namespace

namespace cardpalette {

engine::LayerColor* deleteZone(const engine::Size& list, int recycleTag) {
    engine::LayerColor* zone =
        engine::LayerColor::create(engine::Color4B(85, 85, 85, 144), list.width / 2, list.height);
    zone->setAnchorPoint(engine::Vec2());
    zone->setPosition(engine::Vec2());
    // The zone starts invisible, and so does the icon below; showLayerColor fades both in.
    zone->setOpacity(0);
    if (engine::Sprite* recycle = engine::Sprite::create(ConfigDataManager::getInstance()->fullPathForSkin(
            "Scene/ProgrammingGameScene/icon_recycle_001.png"))) {
        // A quarter of the list's width is the middle of a zone half as wide: 83.5 in a zone of
        // 167.
        recycle->setPosition(engine::Vec2(list.width / 4, list.height / 2));
        recycle->setOpacity(0);
        recycle->setTag(recycleTag);
        zone->addChild(recycle);
    }
    return zone;
}

engine::ui::Button* numberTabs(engine::ui::ListView* list, const std::function<void(engine::Ref*)>& onTab) {
    if (list == nullptr) return nullptr;
    engine::ui::Button* first = nullptr;
    int k = 0;
    for (engine::ui::Widget* item : list->getItems()) {
        auto* tab = dynamic_cast<engine::ui::Button*>(item->getChildByName("Button_1_1"));
        if (tab == nullptr) continue;
        // Only items with a tab button use up a number, so the tags run from 0 without gaps.
        tab->setTag(k++);
        tab->addClickEventListener(onTab);
        if (first == nullptr) first = tab;
    }
    return first;
}

// Returns true only when a palette was opened. Tapping the open tab closes it and returns false
// while curTab keeps its value; the next tap finds nothing to close and opens the same tab again.
bool clickTab(engine::ui::ListView* list, engine::ui::Button* button, int& curTab,
              const PaletteOf& paletteOf) {
    if (button == nullptr || list == nullptr) return false;
    AudioCache::getInstance()->playEffect("configscene_list.wav");
    bool closed = false;
    // A copy of the items, so removing one from the list does not disturb this loop.
    const std::vector<engine::ui::Widget*> items = list->getItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i]->getName() != kPalette) continue;
        if (i > 0) {
            // A palette is inserted right behind its tab's panel, so the item before it holds the
            // arrow and button to reset.
            if (engine::Node* arrow = items[i - 1]->getChildByName("icon_arrow_1")) {
                arrow->runAction(engine::RotateTo::create(0.25f, -90));
            }
            if (engine::Node* tab = items[i - 1]->getChildByName("Button_1_1")) {
                tab->runAction(engine::FadeOut::create(0.15f));
            }
        }
        list->removeItem(i);
        list->requestDoLayout();
        closed = true;
        // At most one palette is open at a time, so the search can stop.
        break;
    }
    if (button->getTag() == curTab) {
        if (closed) return false;
    } else {
        curTab = button->getTag();
    }
    engine::Node* panel = button->getParent();
    if (panel != nullptr) {
        if (engine::Node* arrow = panel->getChildByName("icon_arrow_1")) {
            arrow->runAction(engine::RotateTo::create(0.25f, 0));
        }
    }
    button->runAction(engine::FadeIn::create(0.15f));
    engine::ui::Layout* palette = engine::ui::Layout::create();
    palette->setName(kPalette);
    if (panel != nullptr) {
        if (auto* background = dynamic_cast<engine::ui::ImageView*>(panel->getChildByName("Image_2_0"))) {
            engine::ui::ImageView* copy = engine::ui::ImageView::create(background->getRenderFile());
            // Both settings let the picture stretch when it is given the palette's size at the
            // end.
            copy->ignoreContentAdaptWithSize(false);
            copy->setScale9Enabled(true);
            copy->setAnchorPoint(engine::Vec2());
            palette->addChild(copy, -1);
        }
    }
    // Cards stand on their top-left corner: the column runs down from the palette's top,
    // each card starting a step below the one above it.
    int y = 0;
    int tag = 0;
    float lowest = 0;  // how far below the top the lowest card ends
    for (int index : paletteOf(curTab)) {
        ElementMenu* card = ElementMenu::create();
        // A card that could not be made takes no tag, so the tags stay consecutive.
        if (card == nullptr) continue;
        palette->addChild(card, 1, tag++);
        // The card must have its contents before its width, size and lowest point are measured.
        card->initElementByIndex(index);
        // A card wider than the palette is shown smaller, whole, instead of cut at its edge.
        const float widest = rightmostPoint(card);
        // The room is 334 - 20 - 4 = 310, so a card 400 wide is scaled to 0.775 and narrower ones
        // keep their size.
        const float room = kPaletteWidth - 20 - kSideMargin;
        const float fit = widest > room ? room / widest : 1.0f;
        if (fit < 1.0f) {
            // Scaled about the corner it stands on, not the middle of its screen-sized layer.
            card->setAnchorPoint(engine::Vec2::ZERO);
            card->setScale(fit);
        }
        card->setPosition(engine::Vec2(20, -static_cast<float>(y + 25)));
        // Points below the top are negative, so the sign is turned to get a depth. The card's
        // scale and position must be set before this.
        lowest = std::max(lowest, -lowestPoint(card));
        const double height = card->getImageSize().height * fit;
        // With height 60 and y 0, the next y is 85 for a card with getIsLoadCentr and 60 / 1.5 +
        // 25 = 65 for others, which places the next card at -90.
        y = card->getIsLoadCentr() ? static_cast<int>(y + height + 25)
                                   : static_cast<int>(y + height / 1.5 + 25);
    }
    // A card taller than its step (the variable card with its list) still ends inside.
    const engine::Size size(kPaletteWidth, std::max(static_cast<float>(y + 25), lowest + kBottomMargin));
    // With y at 65 and a lowest point 120 below the top, the height is the larger of 90 and 130.
    palette->setContentSize(size);
    for (engine::Node* child : palette->getChildren()) {
        if (auto* card = dynamic_cast<ElementUnit*>(child)) {
            // The palette's origin is its lower-left corner, so adding the height moves the column
            // inside: in a palette 130 high, a card at -25 ends at 105.
            card->setPositionY(card->getPositionY() + size.height);
            card->orderChildrenMove();
        } else {
            // The background is the child that is not a card, and it is stretched over the whole
            // palette.
            child->setContentSize(size);
        }
    }
    // The old palette is already gone, so tag 2 means index 3, right behind its tab. This relies
    // on every item up to there being a numbered tab.
    list->insertCustomItem(palette, button->getTag() + 1);
    list->requestDoLayout();
    // Tabs 4 and 5 also move the list's contents up, further for a longer column: y 65 gives 32
    // for tab 4, by integer division, and 60 for tab 5.
    if (curTab == 4) {
        list->getInnerContainer()->runAction(engine::MoveBy::create(0.25f, engine::Vec2(0, y / 2)));
    } else if (curTab == 5) {
        list->getInnerContainer()->runAction(engine::MoveBy::create(0.25f, engine::Vec2(0, (y - 25) * 1.5f)));
    }
    return true;
}

}  // namespace cardpalette
