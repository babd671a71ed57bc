/*
 * Turns sign-in result codes into changes of the busy mask and the result dialog. Results pass
 * through removeLayerMask, which drops the old mask and dialog before it opens a new dialog; a
 * refused account request enters there too, as code 4.
 */
#include "net/LoginHomeScene.h"

#include "app/AudioCache.h"
#include "app/CultrureService.h"
#include "app/LayerMask.h"
#include "app/PopMenu.h"
#include "engine/ActionInstant.h"
#include "engine/ui/Button.h"

namespace {

constexpr int kBackInApp = 10;
constexpr int kKeepMask = -1;
constexpr int kSucceeded = 0;
constexpr int kFailed = 1;
constexpr int kCancelled = 2;
constexpr int kNoApp = 3;
constexpr int kAccountRefused = 4;

}  // namespace

void LoginHomeScene::setMenuIsEnable(bool enable) {
    if (m_dornilButton && !m_dornilButton->isEnabled()) m_dornilButton->setEnabled(enable);
}

void LoginHomeScene::removeMaskAndDialog() {
    // The fields are counted references, so they must be cleared as well, or the removed nodes
    // would stay alive.
    if (m_mask) m_mask->removeFromParent();
    m_mask = nullptr;
    if (m_dialog) m_dialog->removeFromParent();
    m_dialog = nullptr;
}

void LoginHomeScene::showResultDialog(const char* key) {
    AudioCache::getInstance()->playEffect("warn.wav");
    CultrureService* texts = CultrureService::getInstance();
    // The confirm action only forgets the dialog, which then removes itself.
    engine::CallFunc* forget = engine::CallFunc::create([this] { m_dialog = nullptr; });
    forget->retain();
    PopMenu* dialog = PopMenu::create("", key ? texts->getString(key) : std::string(), texts->getString("OK"), "", 1,
                                      forget, nullptr);
    // The old dialog goes even when creating the new one gave null; m_dialog is then null too.
    if (m_dialog) m_dialog->removeFromParent();
    m_dialog = dialog;
    if (dialog) addChild(dialog, kDialogZOrder);
}

void LoginHomeScene::removeLayerMask(int code) {
    if (code == kBackInApp) {
        // Without this test a plain return to the app would close an open dialog and report a
        // cancel.
        if (!m_maskShown) return;
        m_maskShown = false;
        removeMaskAndDialog();
        showResultDialog("UserCancelLogon");
        return;
    }
    m_maskShown = false;
    // The waiting flag is already cleared although the mask stays, so a following code 10 is
    // ignored.
    if (code == kKeepMask) return;
    removeMaskAndDialog();
    switch (code) {
        case kSucceeded:
            return;
        case kCancelled:
            showResultDialog("UserCancelLogon");
            return;
        case kNoApp:
            showResultDialog(m_loginKind == kLoginKindWeChat ? "No WeChat" : nullptr);
            return;
        // Codes not handled above, unknown ones included, end in the same failure text.
        case kFailed:
        case kAccountRefused:
        default:
            showResultDialog("Login failed");
            return;
    }
}

void LoginHomeScene::loginFalied() { removeLayerMask(kAccountRefused); }
