#pragma once
// The shared part of the if/else block ("ConditionE1") and the if block
// ("ConditionE2"): the header with its condition slot, one or two bodies, the
// jump targets and the compilation.
//
// The block emits no instruction of its own: it asks the condition in its slot
// (the plugged one, else its own default TrueElement) for its relation
// instruction and writes its two targets into it.
#include "program/blocks/ElementBase.h"

class ConditionElementBase : public ElementBase {
public:
    virtual engine::Node* getImgConditionFrame1() const { return m_imgConditionFrame1; }
    virtual void setImgConditionFrame1(engine::Node* node) { m_imgConditionFrame1 = node; }
    virtual engine::Node* getImgConditionFrame2() const { return m_imgConditionFrame2; }
    virtual void setImgConditionFrame2(engine::Node* node) { m_imgConditionFrame2 = node; }
    virtual engine::Node* getImgConditionFrame3() const { return m_imgConditionFrame3; }
    virtual void setImgConditionFrame3(engine::Node* node) { m_imgConditionFrame3 = node; }
    virtual engine::Node* getImgConditionFrame4() const { return m_imgConditionFrame4; }
    virtual void setImgConditionFrame4(engine::Node* node) { m_imgConditionFrame4 = node; }
    virtual engine::Node* getImgConditionFrame5() const { return m_imgConditionFrame5; }
    virtual void setImgConditionFrame5(engine::Node* node) { m_imgConditionFrame5 = node; }
    virtual engine::Node* getImgConditionInputF() const { return m_imgConditionInputF; }
    virtual void setImgConditionInputF(engine::Node* node) { m_imgConditionInputF = node; }

    // Narrowest header, and the side-bar height of an empty body.
    static constexpr float kMinHeaderWidth = 200.0f;
    static constexpr float kEmptyBodyHeight = 14.0f;

    void initDerived() override;
    bool initUI() override;
    void resetDefaultData() override;
    void refreshData() override;
    void refreshImgFrameSize() override;
    void refreshTouchRect();
    engine::Vec2 getCenterElementPos1() override;
    engine::Vec2 getCenterElementPos2() override;
    void setTargets(ElementBase* successor) override;
    unsigned char* getStatement() override;
    bool isContainAndAdd(engine::Vec2 min, engine::Vec2 max, ElementBase* block,
                         const std::function<bool(ElementBase*&, int)>& callable) override;
    void freshProElementSize(int body) override;
    void freshProElementSize(ElementBase* block) override;
    void freshSelfElementSize(int body) override;
    rapidjson::Value& getRapidjson(rapidjson::Value& value, Allocator& allocator) override;
    bool initRapidjson(const rapidjson::Value& value, const std::vector<ElementBase*>& blocks) override;

protected:
    // 2 for if/else, 1 for if.
    explicit ConditionElementBase(int bodies) : m_bodies(bodies) {}

private:
    void resizeBody(int body, bool withMinimum);

    const int m_bodies;
    engine::Node* m_imgConditionFrame1 = nullptr;
    engine::Node* m_imgConditionFrame2 = nullptr;
    engine::Node* m_imgConditionFrame3 = nullptr;
    engine::Node* m_imgConditionFrame4 = nullptr;
    engine::Node* m_imgConditionFrame5 = nullptr;
    engine::Node* m_imgConditionInputF = nullptr;
    engine::Node* m_ifLabel = nullptr;
    engine::Node* m_elseLabel = nullptr;
};
