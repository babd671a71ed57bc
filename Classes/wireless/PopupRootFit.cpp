#include "wireless/PopupRootFit.h"

#include "app/AdaptUIManager.h"
#include "engine/Node.h"

namespace wirelessui {

void fitPopupRoot(engine::Node* root, std::initializer_list<const char*> backgrounds) {
    if (!root) return;
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    adapt->setMinScale(root, true);
    root->setScale(root->getScaleX() * 0.5f, root->getScaleY() * 0.5f);
    adapt->setToScreenCentor(root);
    for (const char* name : backgrounds)
        if (engine::Node* node = root->getChildByName(name)) adapt->setFillScreen(node);
}

}  // namespace wirelessui
