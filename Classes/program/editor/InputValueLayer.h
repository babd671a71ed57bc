#pragma once
// The parameter input popup: the one dialog through which every block parameter (and every
// number of a custom-joystick component) is edited. It comes in the kinds of ImputShowType;
// one table (InputValueLayer.cpp) gives each kind its layout, panel, title, builder and OK
// handler. The popup dims the screen, grows out of its target to the screen's centre,
// lets the user type or pick, writes the value text into the target's ElementData, has the
// owner redraw, shrinks back into the target and removes itself.
//
// The source is split by concern: InputValueLayer.cpp (kind table, life cycle, OK
// handlers), InputValueLayerKeypads.cpp (number pad, loop keypad, symbol and function
// pickers), InputValueLayerVariables.cpp (variable picker), InputValueLayerPickers.cpp
// (sensor, reading, port and key pickers), InputValueLayerSounds.cpp (sound, MIDI,
// percussion and screen pickers).
#include <map>
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"
#include "program/blocks/ImputShowType.h"

class DataKeyName;
class ElementData;
class LayerMask;

namespace engine {
class Node;
class Ref;
namespace ui {
class Button;
class ImageView;
class ListView;
class Text;
}  // namespace ui
}  // namespace engine

// A custom-joystick component settings screen that opens the number pad (kind 1) with itself
// as the target: it takes the typed value back from its own ElementData in refreshShowLayer
// instead of a block's freshShow.
class NumberPadOwner {
public:
    virtual ~NumberPadOwner() = default;
    virtual void refreshShowLayer() = 0;
    // The main-controller screen opens the pad at half size, 20 points below the centre.
    virtual bool isClassicComponentSet() const = 0;
};

class InputValueLayer : public engine::Layer {
public:
    using TouchHandler = void (InputValueLayer::*)(engine::Ref*, engine::ui::Widget::TouchEventType);

    // One row per kind.
    struct KindRow {
        int kind;
        const char* layout;  // under the skin folder
        const char* panel;   // the panel node under the layout's root
        const char* title;   // text key (or plain text); null when the builder or layout sets it
        bool plainTitle;
        void (InputValueLayer::*build)();
        TouchHandler ok;  // wired to the panel's "btn_ok"; null when the builder wires its own
    };
    static const std::vector<KindRow>& kindRows();
    // The row of a kind, or null for a kind that builds nothing.
    static const KindRow* findKindRow(int kind);

    static constexpr int kDefaultNumMin = -99999999;
    static constexpr int kDefaultNumMax = 99999999;
    static constexpr float kActionTime = 0.2f;
    static constexpr float kSmallScale = 0.1f;
    static constexpr int kAlertZ = 300;
    static constexpr int kInputBoxZ = 200;
    static constexpr const char* kScrollKey = "InnerContainerPosY";

    // Null only when the layer cannot initialise. The caller adds it to the running scene
    // at z-order 10.
    static InputValueLayer* createWithShowType(ImputShowType kind, engine::Node* target);
    // The popup as the blocks' parameter buttons open it.
    static engine::Node* openForParameter(int kind, engine::Node* button);

    InputValueLayer() = default;
    ~InputValueLayer() override = default;

    virtual bool init(ImputShowType kind, engine::Node* target);
    virtual int getInputNumMin() const { return m_inputNumMin; }
    virtual void setInputNumMin(int value) { m_inputNumMin = value; }
    virtual int getInputNumMax() const { return m_inputNumMax; }
    virtual void setInputNumMax(int value) { m_inputNumMax = value; }
    void onEnter() override;

    void initUI(ImputShowType kind, engine::Node* target);
    void enterAction();
    void exitAction();
    void setMainUIScale(float factor);
    // Sizes the text's parent box to the text: 100 to 200 wide, the text shrunk to fit.
    void refreshInputNameSize(engine::Node* text);
    // Shrinks the node uniformly to the size's width when its content is wider; otherwise
    // leaves its scale as it is.
    void setTextSizeCenterPos(engine::Node* node, const engine::Size& size);
    // Fits the node into the width (GlobalFunction::setScaleByWidth).
    void refreshTitleSize(engine::Node* node, float width);
    // True from the start of the closing: the popup takes no more touches.
    bool isClosing() const { return m_closing; }

    // ---- Pure key logic (InputValueLayerKeypads.cpp) ----
    // The number display after a key (tags 0-9 digits, 10 point, 11 sign, 12 delete),
    // clamped to the bounds.
    static std::string numberAfterKey(const std::string& text, int tag, int min, int max);
    // A loop number after a key in a mode ("LoopTime", "LoopCount", "LoopInfinite").
    static std::string loopNumberAfterKey(const std::string& mode, const std::string& text, int tag);
    // The part of a button name after its first "_", or the whole name.
    static std::string symbolOf(const std::string& name);
    // The leading decimal integer of a text, as atoi reads it ("12.5" -> 12, "x" -> 0).
    static int leadingInt(const std::string& text);

    // ---- Builders ----
    void buildNumber();
    void buildVariable();
    void buildMotor();
    void buildScreen();
    void buildLoop();
    void buildSymbol();
    void buildColor();
    void buildGeneralFun();
    void buildJudgementSy();
    void buildSensorWired();
    void buildSensorLine();
    void buildSensorAny();
    void buildSensorReading();
    void buildColorReading();
    void buildPhoneSensor();
    void buildMasterSensor();
    void buildRocker();
    void buildSlider();
    void buildTimer();
    void buildTimerUnit();
    void buildSlave();
    void buildSlaveType();
    void buildMusicTypeType();
    void buildMusicType();
    void buildMidiTypeType();
    void buildMidiType();
    void buildMidiTones();
    void buildMidiChord();
    void buildPercussion();
    void buildKeyC();
    void buildKeyValue();
    void buildBoardReading();

    void initShowVar(const std::string& name, bool jump);
    void initMotor(const std::string& title);
    void initSensorList(int kind);
    void showSensorChild(const std::vector<std::string>& texts);
    void showDataKeyNameList(const std::map<int, DataKeyName*>& table);
    void showSensorList(const std::map<int, DataKeyName*>& table);
    void showKeyC();
    void showKeyValue();

    // ---- Item touches ----
    void onTouchNumber(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchLoopTap(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchLoopNumber(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchSymbol(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchJudgementSy(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchDataKeyName(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchVariable(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchRemoveVar(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchAddVariable(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchSensor(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchSensorType(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchPhoneSensor(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchEM(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchSelectKey(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchMusicTypeType(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchMusicType(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchMidiTypeType(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchMidiType(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchMidiTonesType(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchMidiChordType(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchPercussionType(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchScreen(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // ---- Confirmations ----
    void onTouchNumberOK(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchVariableOK(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchSymbolOK(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchJudgementSyOK(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchDataKeyNameOK(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchLoopOK(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchEMOK(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchSensorOK(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchSensorTypeOK(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchPhoneSensorOK(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchMainSlaveSensorOK(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchMusicTypeTypeOK(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchMusicTypeOK(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchMidiTypeTypeOK(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchMidiTypeOK(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchPercussionOK(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchScreenOK(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchKeyCSelectOK(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTouchSelectKeyOK(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // ---- What tests and callers read ----
    ImputShowType getShowType() const { return m_showType; }
    engine::Node* getTargetNode() const { return m_targetNode; }
    engine::Node* getMainUI() const { return m_mainUI; }
    engine::Node* getImgBg() const { return m_imgBg; }
    engine::Node* getActionNode() const { return m_actionNode; }
    LayerMask* getLayerMask() const { return m_layerMask; }
    engine::ui::Text* getTxtNumber() const { return m_txtNumber; }
    engine::ui::Text* getTxtVar() const { return m_txtVar; }
    engine::ui::Button* getSelectVarBtn() const { return m_selectVarBtn; }
    engine::ui::Text* getTxtSensor() const { return m_txtSensor; }
    engine::ui::Button* getSelectSensorBtn() const { return m_selectSensorBtn; }
    engine::ui::Text* getTxtEM() const { return m_txtEM; }
    engine::ui::Button* getSelectEMBtn() const { return m_selectEMBtn; }
    engine::ui::Text* getLoopTitle() const { return m_loopTitle; }
    engine::ui::Text* getTxtLoopInput() const { return m_txtLoopInput; }
    engine::ui::Button* getSelectLoopTab() const { return m_selectLoopTab; }
    engine::Node* getPanelTimeAndCount() const { return m_panelTimeAndCount; }
    engine::Node* getPanelInfinite() const { return m_panelInfinite; }
    const std::string& getLoopTimeStr() const { return m_loopTimeStr; }
    const std::string& getLoopCountStr() const { return m_loopCountStr; }
    engine::ui::Text* getTxtSymbol() const { return m_txtSymbol; }
    engine::ui::Button* getSelectSymbolBtn() const { return m_selectSymbolBtn; }
    engine::ui::Button* getSelectDataKeyBtn() const { return m_selectDataKeyBtn; }
    engine::ui::Text* getTxtJudgementSy() const { return m_txtJudgementSy; }
    engine::ui::Text* getTxtMusic() const { return m_txtMusic; }
    engine::ui::Button* getSelectMusicBtn() const { return m_selectMusicBtn; }
    engine::ui::Text* getTxtScreen() const { return m_txtScreen; }
    engine::ui::Button* getSelectScreenBtn() const { return m_selectScreenBtn; }
    engine::ui::Text* getTxtMidi() const { return m_txtMidi; }
    engine::ui::ImageView* getImgMidiNum() const { return m_imgMidiNum; }
    engine::ui::Button* getSelectMidiBtn() const { return m_selectMidiBtn; }
    engine::ui::Text* getTxtPercussion() const { return m_txtPercussion; }
    engine::ui::Button* getSelectPercussionBtn() const { return m_selectPercussionBtn; }
    engine::ui::Button* getSelectKeyBtn() const { return m_selectKeyBtn; }

private:
    ElementData* holder() const;
    std::string holderValue() const;
    // The common last steps of a confirmation: when the guard holds, write the value and
    // have the owner redraw; close in every case.
    void confirm(bool guard, const std::string& value);
    void refreshOwner();
    // Loads a layout into m_mainUI (a child of the popup) and finds its panel as m_imgBg.
    void loadLayout(const char* layout, const char* panel);
    engine::Node* panelChild(const std::string& name) const;
    engine::ui::Text* panelText(const std::string& box, const std::string& text) const;
    void setTitle(const std::string& text, float width);
    void wire(engine::Node* node, TouchHandler handler);
    // The chosen-button pattern: the previous choice is enabled again, the new one disabled.
    static void choose(engine::ui::Button*& chosen, engine::ui::Button* touched);
    static bool ended(engine::ui::Widget::TouchEventType type) {
        return type == engine::ui::Widget::TouchEventType::ENDED;
    }
    static std::string text(const std::string& key);
    // A row of a list picker: a plain layout in the list with one centred button and label.
    engine::ui::Button* addListRow(engine::ui::ListView* list, int tag, const std::string& label,
                                   TouchHandler handler, float rowRatio, float widthRatio, float heightRatio,
                                   float fontSize);
    // Chooses the row's button when `match`, showing its label in the shown text.
    void markChosen(engine::ui::Button* button, bool match, engine::ui::Button*& chosen,
                    engine::ui::Text* shown, const std::string& label);
    engine::ui::ListView* sensorList() const;
    engine::ui::ListView* musicList() const;
    void beginMusicKind(engine::ui::Text*& shown, const std::string& first);
    void endMusicKind(engine::ui::Text* shown);
    void addSlaveItem(const std::string& shown, const std::string& value);
    // A symbol picker: the held value shown in the box's text, every symbol button wired,
    // and the one of the held value chosen.
    void buildSymbolPicker(engine::ui::Text*& shown, const char* box, const char* field,
                           TouchHandler handler);
    // The loop keypad for time and count, the "Infinite" panel and text otherwise.
    void showLoopPanels(const std::string& mode);
    void scrollVariableList(int row);

    // Makes every widget of the popup deaf to touches.
    void stopTouches();

    bool m_closing = false;
    int m_inputNumMin = kDefaultNumMin;
    int m_inputNumMax = kDefaultNumMax;
    engine::Node* m_actionNode = nullptr;
    LayerMask* m_layerMask = nullptr;
    engine::Node* m_mainUI = nullptr;
    engine::Node* m_imgBg = nullptr;
    engine::ui::Button* m_selectKeyBtn = nullptr;
    ImputShowType m_showType = ImputShowNumber;
    engine::ui::Text* m_txtNumber = nullptr;
    engine::Node* m_targetNode = nullptr;
    engine::ui::Text* m_txtVar = nullptr;
    engine::ui::Button* m_selectVarBtn = nullptr;
    engine::ui::Text* m_txtSensor = nullptr;
    engine::ui::Button* m_selectSensorBtn = nullptr;
    engine::ui::Text* m_txtEM = nullptr;
    engine::ui::Button* m_selectEMBtn = nullptr;
    engine::ui::Text* m_loopTitle = nullptr;
    engine::ui::Text* m_txtLoopInput = nullptr;
    engine::ui::Button* m_selectLoopTab = nullptr;
    engine::Node* m_panelTimeAndCount = nullptr;
    engine::Node* m_panelInfinite = nullptr;
    std::string m_loopTimeStr = "0";
    std::string m_loopCountStr = "0";
    engine::ui::Text* m_txtSymbol = nullptr;
    engine::ui::Button* m_selectSymbolBtn = nullptr;
    engine::ui::Button* m_selectDataKeyBtn = nullptr;
    engine::ui::Text* m_txtJudgementSy = nullptr;
    engine::ui::Text* m_txtMusic = nullptr;
    engine::ui::Button* m_selectMusicBtn = nullptr;
    engine::ui::Text* m_txtScreen = nullptr;
    engine::ui::Button* m_selectScreenBtn = nullptr;
    engine::ui::Text* m_txtMidi = nullptr;
    engine::ui::ImageView* m_imgMidiNum = nullptr;
    engine::ui::Button* m_selectMidiBtn = nullptr;
    engine::ui::Text* m_txtPercussion = nullptr;
    engine::ui::Button* m_selectPercussionBtn = nullptr;
};
