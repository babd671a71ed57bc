#pragma once
// The loop block ("LoopE"): repeats its body for ever, a number of times or for
// a time. It makes its own end block (LoopEndElement) as its next block.
#include <string_view>

#include "program/blocks/ElementBase.h"

class LoopElement : public ElementBase {
public:
    // The mode names of the value (mode "_" number); each is also the text key
    // of the loop's title.
    static constexpr const char* kLoopInfinite = "LoopInfinite";
    static constexpr const char* kLoopCount = "LoopCount";
    static constexpr const char* kLoopTime = "LoopTime";
    enum class Mode { Other, Infinite, Count, Time };
    static Mode modeOf(std::string_view mode);
    // The mode of the value, read where it is kept.
    Mode getLoopMode() const;

    // Largest time a timed loop keeps, in seconds: its instruction holds 16
    // bits of tenths.
    static constexpr float kMaxLoopTime = 6553.5f;

    virtual void refreshTouchRect();
    virtual engine::Node* getImgConditionFrame1() const { return m_imgConditionFrame1; }
    virtual void setImgConditionFrame1(engine::Node* node) { m_imgConditionFrame1 = node; }
    virtual engine::Node* getImgConditionFrame3() const { return m_imgConditionFrame3; }
    virtual void setImgConditionFrame3(engine::Node* node) { m_imgConditionFrame3 = node; }
    virtual engine::Node* getImgConditionFrame4() const { return m_imgConditionFrame4; }
    virtual void setImgConditionFrame4(engine::Node* node) { m_imgConditionFrame4 = node; }
    virtual engine::Node* getbtnInputBg() const { return m_btnInputBg; }
    virtual void setbtnInputBg(engine::Node* node) { m_btnInputBg = node; }
    virtual engine::Node* getTxtInput() const { return m_txtInput; }
    virtual void setTxtInput(engine::Node* node) { m_txtInput = node; }
    virtual int getLoopIndex() const { return m_loopIndex; }
    virtual void setLoopIndex(int index) { m_loopIndex = index; }

    void initDerived() override;
    bool initUI() override;
    void resetDefaultData() override;
    void freshLoopType();
    void freshShow(const std::string& key) override;
    void refreshImgFrameSize() override;
    engine::Vec2 getCenterElementPos1() override;
    bool isContainAndAdd(engine::Vec2 min, engine::Vec2 max, ElementBase* block,
                         const std::function<bool(ElementBase*&, int)>& callable) override;
    void freshProElementSize(int body) override;
    void freshSelfElementSize(int body) override;
    void setTargets(ElementBase* successor) override;
    rapidjson::Value& getRapidjson(rapidjson::Value& value, Allocator& allocator) override;
    bool initRapidjson(const rapidjson::Value& value, const std::vector<ElementBase*>& blocks) override;

    // A loop made without its own end, for a saved list that holds the loop's end as
    // its next block: reading it would take the made end off again at once.
    static ElementBase* createWithoutEnd();

    // Row functions.
    static std::string showLoopType(ElementBase& block, ElementData& data);
    static unsigned char* emit(ElementBase& block, ProgrammingStatement& out);

private:
    void resizeBody();

    // Set while createWithoutEnd makes its loop.
    static bool s_withoutEnd;

    engine::Node* m_imgConditionFrame1 = nullptr;
    engine::Node* m_imgConditionFrame3 = nullptr;
    engine::Node* m_imgConditionFrame4 = nullptr;
    engine::Node* m_btnInputBg = nullptr;
    engine::Node* m_txtInput = nullptr;
    int m_loopIndex = 0;
};
