#pragma once
// The wait block ("DeltaTimeE"): waits a number of seconds, or as many tenths
// as a plugged variable holds.
#include "program/blocks/ElementBase.h"

class DeltaTimeElement : public ElementBase {
public:
    virtual engine::Node* getTxtTime() const { return m_txtTime; }
    virtual void setTxtTime(engine::Node* label) { m_txtTime = label; }
    // While false the time is redrawn without re-laying-out the row.
    virtual bool getIsShow() const { return m_isShow; }
    virtual void setIsShow(bool show) { m_isShow = show; }

    bool initUI() override;
    void refreshTime();
    void refreshData() override;
    void freshShow(const std::string& key) override;
    // proIndex names the block itself.
    void setTargets(ElementBase* successor) override;

    // Row functions.
    static std::string showTime(ElementBase& block, ElementData& data);
    static unsigned char* emit(ElementBase& block, ProgrammingStatement& out);

private:
    engine::Node* m_txtTime = nullptr;
    bool m_isShow = true;
};
