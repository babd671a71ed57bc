#pragma once
// The instruction help list: rows pairing an example with its explanation.
// The block kind shows a live sample block per row; the card kind a help
// picture. Rows are built when the layer's entrance has finished.
#include <string>
#include <vector>

#include "engine/Layer.h"

class ElementBase;

// One row of the block help: the sample block and its text key.
class EleAndInsStr {
public:
    EleAndInsStr(ElementBase* block, std::string key) : element(block), instructKey(std::move(key)) {}
    virtual ~EleAndInsStr() = default;

    ElementBase* element;
    std::string instructKey;
};

class InstructModelLayer : public engine::Layer {
public:
    static constexpr const char* kListLayout = "helpInterface/help2_instructionCell";
    static constexpr const char* kCellLayout = "helpInterface/help2_cell";
    static constexpr float kTextWidth = 330.0f;

    static InstructModelLayer* create(bool blockHelp);

    ~InstructModelLayer() override;

    bool init(bool blockHelp);
    void initVecElement();
    void onEnterTransitionDidFinish() override;

    bool isBlockHelp() const { return m_isBlockHelp; }
    const std::vector<EleAndInsStr*>& getRows() const { return m_rows; }
    // The block help's rows: type name, text key, loop type set on the sample ("" for none).
    struct HelpRow {
        const char* type;
        const char* key;
        const char* loopType;
    };
    static const std::vector<HelpRow>& blockHelpRows();
    // The card help's picture numbers.
    static std::vector<int> cardHelpNumbers();

private:
    InstructModelLayer() = default;
    void buildRows();

    bool m_isBlockHelp = true;
    bool m_built = false;
    std::vector<EleAndInsStr*> m_rows;
};
