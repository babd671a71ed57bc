#pragma once
// The drop placeholder ("CopyE"): stands in, while a block is dragged, for the
// dragged chain at the place it would go. It remembers the node it is
// attached to and how (eCopyPosType).
#include "program/blocks/ElementBase.h"

class CopyElement : public ElementBase {
public:
    ~CopyElement() override;

    engine::Node* getAddToElement() const { return m_addToElement; }
    // Holds one reference on the node and names this placeholder in its
    // ElementData (CopyElement.cpp).
    void setAddToElement(engine::Node* node);
    virtual int getCopyPostype() const { return m_copyPostype; }
    virtual void setCopyPostype(int type) { m_copyPostype = type; }
    virtual float getElementHeight() const { return m_elementHeight; }
    virtual void setElementHeight(float height) { m_elementHeight = height; }

    // The placeholder stands in for the whole dragged chain.
    engine::Vec2 getNextElementPos() override { return engine::Vec2(0.0f, -m_elementHeight); }

protected:
    engine::Node* m_addToElement = nullptr;
    int m_copyPostype = eCopyPosNone;
    float m_elementHeight = 0.0f;
};
