/*
 * Fills the two captions of the random-number block with localized texts once the base has built
 * the layout; a missing label is skipped.
 */
#include "program/blocks/RanAssignmentElement.h"

#include "app/base/CultrureService.h"

bool RanAssignmentElement::initUI() {
    if (!ElementBase::initUI()) return false;
    CultrureService* texts = CultrureService::getInstance();
    if (engine::Node* from = getLayoutRoot()->findChildByName("txt_1"))
        setLabelText(from, texts->getString("from"));
    if (engine::Node* to = getLayoutRoot()->findChildByName("txt_2"))
        setLabelText(to, texts->getString("To"));
    return true;
}
