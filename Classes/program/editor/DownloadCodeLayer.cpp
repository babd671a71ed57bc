/*
 * Builds the whole overlay in init: mask, caption, falling digits cut out around the caption,
 * background picture and a repeating sound. The animation and the sound then run as endless
 * actions of the nodes, so nothing here has to be updated or stopped by hand; they end with the
 * layer.
 */
#include "program/editor/DownloadCodeLayer.h"

#include <cstdlib>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/BackKey.h"
#include "app/base/CultrureService.h"
#include "app/LayerMask.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"

// Draws three to six numbers and keeps the last one. n must be 0 or more, since n + 1 is the
// divisor.
int DownloadCodeLayer::getRandomValue(int n) {
    const int draws = std::rand() % 4 + 2;
    int value = 0;
    for (int i = 0; i <= draws; ++i) value = std::rand() % (n + 1);
    return value;
}

bool DownloadCodeLayer::init() {
    if (!engine::Layer::init()) return false;
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Vec2 centre(origin.x + visible.width / 2.0f, origin.y + visible.height / 2.0f);
    ConfigDataManager* config = ConfigDataManager::getInstance();

    if (LayerMask* mask = LayerMask::create()) addChild(mask, -1);
    // A download under way is not dropped by a stray back key: it ends by itself or by the
    // editor's stop.
    backkey::keep(this);
    if (engine::Label* label =
            engine::Label::createWithTTF(CultrureService::getInstance()->getString("Program is written to"),
                                         "fonts/LanTing_Bold.ttf", 30)) {
        label->setPosition(centre);
        addChild(label, 4);
    }
    // The stencil is 300 by 100, so moving it by half of that puts its middle on the screen's
    // centre. Inverted clipping then draws the digits everywhere except inside this box.
    engine::LayerColor* stencil = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), 300, 100);
    stencil->setPosition(engine::Vec2(centre.x - 150.0f, centre.y - 50.0f));
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    clip->setInverted(true);
    addChild(clip, 2);

    // Columns of digits falling from above the screen, each at its own pace.
    const engine::Vec2 leftTop(origin.x, origin.y);
    float x = 0.2f * visible.width;
    // Columns fill the middle 60 percent of the width: on a screen 1000 wide they start at 200 and
    // stop before 800.
    while (x < 0.8f * visible.width) {
        const int n = getRandomValue(20);
        engine::Sprite* digits = engine::Sprite::create(
            config->fullPathForSkin(n <= 9 ? "number_play_001.png" : "number_play_002.png"));
        // Without the picture no more columns are added, but the overlay still opens.
        if (!digits) break;
        digits->setOpacity(n <= 9 ? 180 : 80);
        digits->setPosition(engine::Vec2(
            x + leftTop.x, leftTop.y + visible.height - static_cast<float>(getRandomValue(100))));
        // Gives 1.5 to 1.8 seconds for one fall.
        const float t = 1.8f - 0.01f * static_cast<float>(getRandomValue(30));
        const engine::Vec2 landed(x + leftTop.x, leftTop.y);
        // The first fall ends at the bottom edge and then starts the endless part: sink by one
        // more screen height, jump back to the landing point, repeat.
        digits->runAction(engine::Sequence::create(
            {engine::MoveTo::create(t, landed), engine::CallFunc::create([digits, t, landed, visible]() {
                 digits->runAction(engine::RepeatForever::create(
                     engine::Sequence::create({engine::MoveBy::create(t, engine::Vec2(0.0f, -visible.height)),
                                               engine::Place::create(landed)})));
             })}));
        clip->addChild(digits);
        float width = digits->getContentSize().width;
        // A picture without a width counts as 20, which keeps the columns from crowding together.
        if (width <= 0.0f) width = 20.0f;
        x += width + 5.0f + static_cast<float>(getRandomValue(10));
    }
    // The delay comes first, so the first sound is heard one interval after the overlay opens.
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(kSoundInterval), engine::CallFunc::create([]() {
             AudioCache::getInstance()->playEffect("programdownload.wav", false, false);
         })})));
    if (engine::Sprite* bg = engine::Sprite::create(config->fullPathForSkin("bg_play_animation.png"))) {
        bg->setPosition(centre);
        addChild(bg, 3);
        AdaptUIManager::getInstance()->setFillScreen(bg);
    }
    return true;
}
