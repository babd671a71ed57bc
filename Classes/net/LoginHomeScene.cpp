#include "net/LoginHomeScene.h"

#include "engine/ui/Button.h"

void LoginHomeScene::setMenuIsEnable(bool enable) {
    if (m_dornilButton && !m_dornilButton->isEnabled()) m_dornilButton->setEnabled(enable);
}
