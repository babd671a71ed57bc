#include "program/blocks/RockerBtnSensorElement.h"

#include "engine/Log.h"
#include "program/blocks/ElementTypes.h"

ElementBase* RockerBtnSensorElement::companion() const {
    ElementBase* next = getNextElement();
    return next && next->getElementType() == elementTypes().RockerBtnSensor2E ? next : nullptr;
}

int RockerBtnSensorElement2::getSentenceCount() const {
    const ElementBase* rocker = getProElement();
    const bool behindItsRocker = rocker && rocker->getNextElement() == this &&
                                 rocker->getElementType() == elementTypes().RockerBtnSensorE;
    return behindItsRocker ? ElementBase::getSentenceCount() : 0;
}

void RockerBtnSensorElement::resetDefaultData() {
    if (engine::Node* root = getLayoutRoot()) {
        m_txtTop = root->findChildByName("txt_1");
        m_txtBottom = root->findChildByName("txt_2");
    }
    // The companion comes first, so that every rocker has one however it was made.
    if (ElementBase* partner = ElementBase::createWithType(elementTypes().RockerBtnSensor2E)) {
        partner->setTouchRect(engine::Rect(0.0f, 0.0f, 0.0f, 0.0f));
        setNextElementWithPro(partner);
        partner->setPosition(getNextElementPos());
        addChild(partner);
    }
    DeviceElement::resetDefaultData();
}

bool RockerBtnSensorElement::isContainAndAdd(engine::Vec2 min, engine::Vec2 max, ElementBase* block,
                                             const std::function<bool(ElementBase*&, int)>& callable) {
    if (!isContainPos(this, m_touchRect, min, max)) return false;
    if (callable(block, eCopyPosNext)) return true;
    // A dropped chain lands behind the companion; the old followers follow it.
    ElementBase* partner = companion();
    (partner ? partner : static_cast<ElementBase*>(this))->insertAfter(block);
    block->setAllCurState(eElementStateProgram);
    return true;
}

bool RockerBtnSensorElement::initRapidjson(const rapidjson::Value& value,
                                           const std::vector<ElementBase*>& blocks) {
    const bool loaded = DeviceElement::initRapidjson(value, blocks);
    ElementBase* partner = companion();
    if (!partner) {
        // Without a companion the second read needs a statement number of its
        // own, or every later jump would land one instruction short.
        engine::log("RockerBtnSensorElement: loaded without its companion");
        setSentenceCount(2);
        return false;
    }
    setSentenceCount(1);
    partner->setTouchRect(engine::Rect(0.0f, 0.0f, 0.0f, 0.0f));
    return loaded;
}
