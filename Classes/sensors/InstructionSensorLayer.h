#pragma once
// The live-value panels whose values are a fixed list of labelled lines ("txt_show%d", one
// per value index), some with names for particular values. Each panel is only its data.
#include <map>
#include <string>
#include <vector>

#include "sensors/ShowDataPhySensorLayer.h"

class InstructionSensorLayer : public ShowDataPhySensorLayer {
public:
    // One line as the text table names it: the title key, a letter after the title's text,
    // and value -> name key.
    struct Line {
        const char* titleKey;
        const char* titleSuffix;
        std::map<int, const char*> names;
    };
    struct Table {
        const char* layout;
        float textWidth;
        std::vector<Line> lines;
    };

    void initUI() override;
    void initInsData() override;
    void initOnlyTxt() override;
    void initTx(Sensor& sensor) override;

    // "%s:%d%s" when the hundredths are 0, else "%s:%.2f%s"; the suffix names the value
    // truncated toward zero, "(%s)", when the line has a name for it.
    static std::string lineText(const SensorInstruction& line, const SensorStatus& reading);
    // The lines translated in the current language.
    static std::vector<SensorInstruction> translate(const Table& table);

protected:
    virtual const Table& table() const = 0;
    engine::Node* line(int index) const;
    engine::Node* m_lines = nullptr;
};
