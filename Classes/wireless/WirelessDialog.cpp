#include "wireless/WirelessDialog.h"

#include "app/base/CultrureService.h"
#include "app/PopMenu.h"
#include "engine/ActionInstant.h"

namespace {

std::string textOf(const std::string& key) {
    return key.empty() ? std::string() : CultrureService::getInstance()->getString(key);
}

engine::ActionInstant* retained(const std::function<void()>& fn) {
    if (!fn) return nullptr;
    engine::CallFunc* action = engine::CallFunc::create(fn);
    return action;
}

}  // namespace

PopMenu* WirelessDialog::show(engine::Node* owner, const Texts& texts, const std::function<void()>& onConfirm,
                              const std::function<void()>& onCancel, const char* name, int zOrder) {
    if (!owner) return nullptr;
    const bool two = !texts.cancel.empty();
    PopMenu* dialog =
        PopMenu::create(textOf(texts.title), texts.contentIsText ? texts.content : textOf(texts.content),
                        textOf(texts.confirm), two ? textOf(texts.cancel) : std::string(), two ? 2 : 1,
                        retained(onConfirm), two ? retained(onCancel) : nullptr);
    if (!dialog) return nullptr;
    if (name) dialog->setName(name);
    owner->addChild(dialog, zOrder);
    return dialog;
}
