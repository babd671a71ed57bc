/*
 * Creates styled buttons and plays a numbered frame sequence over one of them, as a temporary
 * child that removes itself at the end. The property list only supplies the number of frames; the
 * pictures come from the sprite frame cache, which must be filled beforehand.
 */
#include "app/LevelButton.h"

#include <cstdio>
#include <vector>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/ui/Button.h"

engine::ui::Button* LevelButton::createBUtton(const std::string& normalPicture,
                                              const std::string& selectedPicture, const std::string& title,
                                              const engine::Vec2& position) {
    auto* button = engine::ui::Button::create(normalPicture, selectedPicture);
    button->setPosition(position);
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    button->setTitleText(title);
    button->setTitleFontName("fonts/fzlth.TTF");
    button->setTitleFontSize(16.0f);
    button->setTitleColor(engine::Color3B(253, 247, 92));
    // Only the latest button is remembered; adding it to the scene is left to the caller.
    m_button = button;
    return button;
}

void LevelButton::addSpriteF(engine::ui::Button* button) {
    // The pointer is never reset, so a second call does nothing, even with another button.
    if (m_effectSprite || !button) return;
    engine::Sprite* effect = engine::Sprite::createWithSpriteFrameName("1.png");
    if (!effect) effect = engine::Sprite::create();
    m_effectSprite = effect;
    effect->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    effect->setPosition(
        engine::Vec2(button->getContentSize().width / 2.0f, button->getContentSize().height / 2.0f));
    button->addChild(effect, 100);

    const engine::ValueMap plist = engine::FileUtils::getInstance()->getValueMapFromFile(kFramesFile);
    std::size_t count = 0;
    const auto frames = plist.find("frames");
    if (frames != plist.end() && frames->second.getType() == engine::Value::Type::MAP) {
        count = frames->second.asValueMap().size();
    }
    // A frame the cache lacks is left out; the others still play.
    std::vector<engine::SpriteFrame*> list;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    // Frame names count from 1: three entries ask for 1.png, 2.png and 3.png. Without a frames map
    // count is 0 and the loop adds nothing.
    for (std::size_t i = 1; i <= count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%d.png", static_cast<int>(i));
        if (engine::SpriteFrame* frame = cache->getSpriteFrameByName(name)) list.push_back(frame);
    }
    // At 1/30 second a frame, 15 frames last half a second.
    engine::Animation* animation = engine::Animation::createWithSpriteFrames(list, kFrameDelay);
    effect->runAction(
        engine::Sequence::create(engine::Animate::create(animation), engine::RemoveSelf::create()));
}
