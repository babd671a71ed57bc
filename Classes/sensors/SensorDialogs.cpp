/*
 * Builds a PopMenu from text-table keys and two optional callbacks, and hangs it on the parent
 * when there is one. show first resolves the keys and wraps the callbacks as engine actions, then
 * attaches the result at the given z-order.
 */
#include "sensors/SensorDialogs.h"

#include "app/base/CultrureService.h"
#include "app/PopMenu.h"
#include "engine/ActionInstant.h"

namespace sensordialogs {

namespace {

std::string text(const std::string& key) {
    return key.empty() ? std::string() : CultrureService::getInstance()->getString(key);
}

engine::ActionInstant* action(std::function<void()> fn) {
    // An empty callback becomes a null action, so a button without one carries no call.
    if (!fn) return nullptr;
    engine::CallFunc* call = engine::CallFunc::create(std::move(fn));
    return call;
}

}  // namespace

PopMenu* show(engine::Node* parent, int zOrder, int kind, const std::string& titleKey,
              const std::string& contentKey, const std::string& confirmKey, const std::string& cancelKey,
              std::function<void()> confirm, std::function<void()> cancel) {
    PopMenu* dialog = PopMenu::create(text(titleKey), text(contentKey), text(confirmKey), text(cancelKey),
                                      kind, action(std::move(confirm)), action(std::move(cancel)));
    if (dialog && parent) parent->addChild(dialog, zOrder);
    return dialog;
}

}  // namespace sensordialogs
