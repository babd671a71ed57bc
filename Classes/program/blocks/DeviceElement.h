#pragma once
// The shape every device block shares (motors, servos, sounds, HID outputs,
// sensors): a face from a layout, one ElementData per parameter, a popup or a
// toggle per parameter button, a normalising redraw per parameter, and the
// instruction bytes from the parameter texts.
//
// A device family is a table of BlockRows, as every family is. What a row
// cannot say about the face (fixed label texts, pictures, nodes a shared
// layout does not use) is a DeviceFace, given to the block by createDevice:
//
//   const DeviceFace kEMSensorFace{{{"txt_instruction", "0°~65535°", false}}, ...};
//   {"EMSensorE", &createDevice<EMSensorElement, &kEMSensorFace>, ...}
//
// Parameters whose popupKind is kPopupToggle are two-valued: a touch that
// ends while the block is part of the program flips "0" -> "1" and anything
// else -> "0", and redraws the parameter at once.
#include <new>
#include <string>
#include <vector>

#include "program/blocks/ElementBase.h"

constexpr int kPopupToggle = -2;

struct DeviceFace {
    struct Text {
        const char* node;
        const char* text;
        bool isKey = true;  // text is a text-table key (else shown as it is)
        const char* suffix = "";
    };
    struct Picture {
        const char* node;
        const char* path;  // under the skin folder
    };
    std::vector<Text> texts = {};
    std::vector<Picture> pictures = {};
    // Layout nodes the block does not use: hidden, or taken out of the layout.
    std::vector<const char*> hidden = {};
    std::vector<const char*> removed = {};
    // The label the block keeps as its instruction label ("" for none).
    const char* instruction = "";
    // The layout's own texts are translated (StudioChangeLanguage).
    bool localise = false;
};

class DeviceElement : public ElementBase {
public:
    virtual engine::Node* getTxtInstruction() const { return m_txtInstruction; }
    virtual void setTxtInstruction(engine::Node* label) { m_txtInstruction = label; }

    void setFace(const DeviceFace* face) { m_face = face; }
    const DeviceFace* getFace() const { return m_face; }

    void onParameterTouched(engine::Node* button, int eventType) override;
    // A key the block does not have still refits the frame.
    void freshShow(const std::string& key) override;

    // ---- Helpers of the family tables ----
    // The button that carries a parameter record.
    static engine::Node* buttonOf(ElementData& data);
    // The text its label shows now.
    static std::string shownText(engine::Node* button);
    // A text-table text.
    static std::string text(const std::string& key);
    // The register of the variable plugged under `key`, with `flag` or-ed into
    // `flags`; or `constant` when nothing is plugged there.
    static int valueOrVariable(const ElementBase& block, const std::string& key, int constant, int flag,
                               int& flags);
    // The register of a variable name.
    static int variableRegister(const std::string& name);
    // A sensor parameter's register id: false for "-1" (no sensor: the block
    // emits nothing); otherwise the id is recorded as used by the program.
    static bool usedSensorId(const std::string& value, int& id);
    // The picture pair of a wait switch ("0": not waiting).
    static std::string showWaitSwitch(ElementBase& block, ElementData& data);
    // The press type of the HID blocks: "0" short, anything else long.
    static std::string showPressType(ElementBase& block, ElementData& data);
    // Shows "<text of key><value>".
    template <const char* Key>
    static std::string showKeyAndValue(ElementBase&, ElementData& data) {
        return text(Key) + data.value;
    }
    // Settles a sensor parameter against the registered sensors (sensor type,
    // acceptance mode) and shows the sensor's name; the block counts no
    // statement while none fits ("-1").
    template <int Type, int Mode>
    static std::string showSensor(ElementBase& block, ElementData& data) {
        return settleSensor(block, data, Type, Mode);
    }
    // The preset of a sensor parameter: the first registered sensor of the type.
    template <int Type>
    static std::string presetSensor() {
        return firstSensorOfType(Type);
    }

protected:
    bool initUI() override;

private:
    static std::string settleSensor(ElementBase& block, ElementData& data, int type, int mode);
    static std::string firstSensorOfType(int type);

    const DeviceFace* m_face = nullptr;
    engine::Node* m_txtInstruction = nullptr;
};

// Makes a device block of class T with its face; autoreleased, or null.
template <class T, const DeviceFace* Face = nullptr>
ElementBase* createDevice(const BlockRow& row, const std::string& typeName) {
    // Default-initialised, as createBlock makes its blocks.
    T* block = new (std::nothrow) T;
    if (!block) return nullptr;
    block->setFace(Face);
    block->attachRow(row, typeName);
    if (!block->init()) {
        block->release();
        return nullptr;
    }
    block->autorelease();
    return block;
}
