/*
 * Puts a warning box on the node it is given, with the scene change packed into the box as an
 * action; the delayed form is a pause in front of the same call.
 */
#include "control/RemoteLinkPrompt.h"

#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/PopMenu.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Node.h"

engine::Node* RemoteLinkPrompt::show(engine::Node* owner) {
    if (owner == nullptr) return nullptr;
    CultrureService* texts = CultrureService::getInstance();
    AudioCache::getInstance()->playEffect("warn.wav");
    engine::CallFunc* connect = engine::CallFunc::create([] {
        GameSceneManager::getInstance()->changeCurScene(StateBlueAutoConnectLayer,
                                                        GameSceneManager::kTransitionMoveIn);
    });
    PopMenu* box =
        PopMenu::create("", texts->getString("Bluetooth not connected"), texts->getString("Connect"),
                        texts->getString("Cancel"), 2, connect, nullptr);
    if (box != nullptr) owner->addChild(box, kZOrder);
    return box;
}

void RemoteLinkPrompt::showAfterDelay(engine::Node* owner) {
    if (owner == nullptr) return;
    // The sequence runs on the same node it captures, so the box appears only if that node is
    // still running its actions when kDelay has passed.
    owner->runAction(engine::Sequence::create(engine::DelayTime::create(kDelay),
                                              engine::CallFunc::create([owner] { show(owner); }), nullptr));
}
