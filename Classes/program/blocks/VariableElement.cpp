#include "program/blocks/VariableElement.h"

#include "app/base/CultrureService.h"
#include "engine/Log.h"
#include "engine/ui/Widget.h"

bool VariableElement::initUI() {
    if (!ElementBase::initUI()) return false;
    // The whole frame is the parameter's button; the block's own drag
    // listener still sees its touches.
    if (auto* frame = dynamic_cast<engine::ui::Widget*>(m_imgProgramFrame)) frame->setTouchEnabled(true);
    return m_imgProgramFrame != nullptr;
}

void VariableElement::resetDefaultData() {
    ElementBase::resetDefaultData();
    // Hosts read the name through the block's own user object.
    if (ElementData* data = elementDataOf(m_imgProgramFrame)) setUserObject(data);
}

void VariableElement::freshShow(const std::string&) {
    const ElementData* data = elementDataOf(m_imgProgramFrame);
    engine::Node* label = labelOf(m_imgProgramFrame);
    if (!data || !label) return;
    setLabelText(label, CultrureService::getInstance()->getString("variable") + data->value);
    refreshNodeSize(m_imgProgramFrame, label);
    m_touchRect = m_imgProgramFrame->getBoundingBox();
    engine::log("m_touchRect x = %f,y = %f,width = %f,height = %f", m_touchRect.origin.x,
                m_touchRect.origin.y, m_touchRect.size.width, m_touchRect.size.height);
    if (m_dataTypePosParentE) m_dataTypePosParentE->changedData();
}

void VariableElement::refreshData() { freshShow(""); }
