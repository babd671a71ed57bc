#pragma once
// The program's start block ("BeginE"): title and a mode button that a tap
// toggles between the two programming models.
#include <functional>

#include "program/blocks/ElementBase.h"

class BeginElement : public ElementBase {
public:
    // The editor's palette switch (changeProgarmModel); empty while no editor
    // screen is current.
    static void setProgramModelHandler(std::function<void(int)> handler);

    virtual engine::Node* getTxtMode() const { return m_txtMode; }
    virtual void setTxtMode(engine::Node* label) { m_txtMode = label; }

    void initDerived() override;
    void onParameterTouched(engine::Node* button, int eventType) override;
    void onTouchMode(engine::Ref* sender, int eventType);
    void freshMode();
    int getModeIndex() const;
    // The start block cannot be duplicated.
    ElementBase* clone() override { return nullptr; }

    // Row functions.
    static std::string showMode(ElementBase& block, ElementData& data);
    static std::string defaultMode();
    static unsigned char* emit(ElementBase& block, ProgrammingStatement& out);

private:
    engine::Node* m_txtMode = nullptr;
};
