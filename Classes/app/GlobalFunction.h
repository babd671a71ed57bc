#pragma once

#include <functional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "app/MyGLProgram.h"
#include "engine/Geometry.h"

class ElementBase;
struct Sensor;

namespace engine {
class ActionInstant;
class GLProgram;
class Node;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

// Static helpers shared by every screen and service, grouped by family: each family keeps
// its declarations together under a one-line heading here and its definitions together in
// GlobalFunction.cpp.
class GlobalFunction {
public:
    GlobalFunction() = delete;

    // What the helpers ask of the rooms above them; the composition root sets them when
    // the library loads.
    struct Hooks {
        // The shader program of a colour kind, kept by the programming store (made on
        // first use); null for a kind it has none of.
        std::function<engine::GLProgram*(MyGLProgram::ColorType)> colorProgram;
    };
    static Hooks& hooks();

    // --- Number texts, controller value decoding and hexadecimal helpers ---

    // Five-byte controller value: 32-bit big-endian two's-complement whole part and a signed
    // byte of hundredths; the sum is taken in single precision.
    static float getfloatByChar(unsigned char b0, unsigned char b1, unsigned char b2, unsigned char b3,
                                unsigned char h);
    // Three-byte controller value: 16-bit whole part and a signed byte of hundredths.
    static float getfloatByChar(unsigned char hi, unsigned char lo, unsigned char h);
    static int getIntByChar(char c);

    static std::string getIntByMinAndMax(int value, int min, int max);
    static std::string getOneInt(float x);
    static std::string getUOneInt(float x);
    static std::string getMaxInt(float x);
    static std::string getMaxIntAndOneFloat(float x);
    static std::string getMaxIntAndTwoFloat(float x);
    static std::string getEMCircleMaxInt(float x);
    static std::string getMaxIntAndOneFloatToTime(float x);

    static int getEMSpeed(const std::string& percent);
    static int getSpareReg(int& reg);
    static int getXor(char* bytes, int n);

    static void Convert_10_to_16(int value, std::string& out);
    static int Convert_16_to_10(std::string text);
    static bool isHexString(std::string text);
    static int getTrueHexData(int c);
    static void Convert_16_to_buffers(std::string text, std::vector<int>& out);
    static void swapVecBYTE(std::vector<unsigned char*>& list);
    // The caller releases the result with delete[].
    static wchar_t* CharChangeToWchar(const char* text);

    // --- Texts, folder listing and JSON members ---

    static void split(const std::string& text, const std::string& delimiters, std::vector<std::string>* out);
    static std::vector<std::string> splitWithStl(const std::string& text, const std::string& separator);
    static void replace(std::string& text, std::string from, std::string to, bool skipInserted);
    static void changeNetStr(std::string& text);
    static void getFiles(std::string folder, std::vector<std::string>& names);
    static std::string getFileName(const std::string& path, std::string& rest);

    static rapidjson::Value* addMemberToObject(rapidjson::Value* object, std::string name,
                                               const std::string& value,
                                               rapidjson::Document::AllocatorType& allocator);
    // A text literal is stored as a string too, not taken for a bool.
    static rapidjson::Value* addMemberToObject(rapidjson::Value* object, std::string name, const char* value,
                                               rapidjson::Document::AllocatorType& allocator);
    static rapidjson::Value* addMemberToObject(rapidjson::Value* object, std::string name, int value,
                                               rapidjson::Document::AllocatorType& allocator);
    // Moves the value into the object; the source is left null.
    static rapidjson::Value* addMemberToObject(rapidjson::Value* object, std::string name,
                                               rapidjson::Value* value,
                                               rapidjson::Document::AllocatorType& allocator);
    static rapidjson::Value* addMemberToObject(rapidjson::Value* object, std::string name, float value,
                                               rapidjson::Document::AllocatorType& allocator);
    static rapidjson::Value* addMemberToObject(rapidjson::Value* object, std::string name, bool value,
                                               rapidjson::Document::AllocatorType& allocator);

    // --- Dialogs ---

    // A one-button notice titled with the text "prompt", button text "OK", added to the
    // parent (the running scene when null) at the z-order.
    static void addAlertLayer(std::string text, engine::Node* parent, int zOrder);
    // True when a direct child of the node is a dialog; grandchildren do not count.
    static bool isHavePopLayer(engine::Node* node);

    // --- Layout texts, node walks, colour shaders and fit-to-width ---

    // Puts the current language's texts into a tree loaded from a layout file: texts and
    // button titles whose text key finds a non-empty text. A key without a text is recorded
    // by the table with the node's path and the caller.
    static void StudioChangeLanguage(engine::Node* root, const char* file = __builtin_FILE(),
                                     int line = __builtin_LINE());
    // Breadth first, root first, until the visitor answers true. An empty visitor throws
    // std::bad_function_call.
    static void ergodicNodeChildern(engine::Node* root, const std::function<bool(engine::Node*)>& visitor);
    static void setNodeGLProgramColor(engine::Node* node, MyGLProgram::ColorType kind, bool withChildren);
    // Shrinks uniformly to maxWidth when wider, else scale 1.
    static void setScaleByWidth(engine::Node* node, float maxWidth);
    // The title shrinks to the button's width less the margin when wider, else scale 1.
    static void setBtnTitleScaleByWidth(engine::ui::Button* button, float margin);
    static void setBtnTitleScaleByWidth(engine::ui::Button* button, std::string title, float margin);
    // Shrinks to the parent's width less the margin (or times the ratio) when wider.
    static void setNodeScaleByBgWidth(engine::Node* node, float margin);
    static void setNodeScaleByBgWidthRadio(engine::Node* node, float ratio);
    static void setTextScaleByBgWidth(engine::ui::Text* text, std::string content, float margin);
    static float getTwoPointDis(const engine::Vec2& a, const engine::Vec2& b);
    // One debug line "byte: " followed by every byte as two hex digits and a comma.
    static void logByte(const unsigned char* bytes, int count);
    static void showLog(const char* text);
    static void showLog(std::string tag, std::string text);
    static void IsOfflineAndShow(engine::ActionInstant* action);

    // --- Block chains and block labels (program/blocks/GlobalFunctionBlocks.cpp) ---

    // Last block along the next links; null for null.
    static ElementBase* getLastElement(ElementBase* block);
    // Breadth first from `start`: visits each block, queueing its next block and
    // the heads of its bodies; a visitor answering true ends the walk.
    static void ergodicNormalElement(ElementBase* start, const std::function<bool(ElementBase*)>& visitor);
    // Takes the block and every block after it out of its chain; `discard` only
    // detaches it, otherwise it lands on the editor's canvas where it was on screen.
    static void removeFromParentElement(ElementBase* block, bool discard);
    // Takes the block alone (a loop or joystick block with its companion) out of
    // its chain and closes the gap.
    static void removeSelfFromParentElement(ElementBase* block, bool discard);
    // Takes down the block's drop placeholder; mode is its position type.
    static void removeCopyFromElement(ElementBase* block, int mode);
    static void refreshSpeed(engine::Node* node, ElementBase* block, std::string forwardKey,
                             std::string backwardKey, std::string stopKey);
    static void refreshTime(engine::Node* node, ElementBase* block);
    static void refreshAngle(engine::Node* node, ElementBase* block);
    static void refreshAngleByMaxAngle(engine::Node* node, ElementBase* block, int maximum);
    static bool isRightSensor(const Sensor& sensor, int wanted);
    static void RefreshSensorType(ElementBase* block, engine::Node* node, int type, int wanted);
    static void RefreshWLSensorType(ElementBase* block, engine::Node* node, int type);
    static void defaultSensorType(engine::Node* node, int type);
};

// Replaces the first occurrence again and again, searching from the start each time.
std::string& replace_all(std::string& text, const std::string& from, const std::string& to);
// Replaces every occurrence once, resuming just after each inserted text.
std::string& replace_all_distinct(std::string& text, const std::string& from, const std::string& to);
