#pragma once
// The rocker block reads the two buttons of an on-screen rocker and emits two
// instructions; its companion, hung right behind it from creation on, takes
// the second one's statement number. Nothing may come between the two.
#include "program/blocks/SensorBlocks.h"

class RockerBtnSensorElement : public DeviceElement {
public:
    bool isContainAndAdd(engine::Vec2 min, engine::Vec2 max, ElementBase* block,
                         const std::function<bool(ElementBase*&, int)>& callable) override;
    // The saved form, then whether a companion follows.
    bool initRapidjson(const rapidjson::Value& value, const std::vector<ElementBase*>& blocks) override;
    void resetDefaultData() override;

    virtual engine::Node* getTxtTop() const { return m_txtTop; }
    virtual void setTxtTop(engine::Node* label) { m_txtTop = label; }
    virtual engine::Node* getTxtBottom() const { return m_txtBottom; }
    virtual void setTxtBottom(engine::Node* label) { m_txtBottom = label; }

    // The companion behind this block, or null.
    ElementBase* companion() const;

private:
    engine::Node* m_txtTop = nullptr;
    engine::Node* m_txtBottom = nullptr;
};

// Holds the rocker's second statement number; emits nothing.
class RockerBtnSensorElement2 : public ElementBase {
public:
    // The number is the rocker's second read's only right behind the rocker; a
    // companion anywhere else is only a jump target, like any block that emits nothing.
    int getSentenceCount() const override;
};
