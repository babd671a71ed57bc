/*
 * Writes the current page to UserDefault, replacing the one saved for the same manual type.
 */
#include "screens/ManualPageLayer.h"

#include "engine/UserDefault.h"
#include "net/NetRequest.h"

void ManualPageLayer::saveCurPage() {
    engine::UserDefault::getInstance()->setIntegerForKey(NetRequest::getInstance()->getManualtype(), m_curtagCount);
}
