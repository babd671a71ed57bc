#pragma once

#include <functional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "app/MyGLProgram.h"
#include "engine/Geometry.h"

namespace engine {
class ActionInstant;
class GLProgram;
class Node;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

// Helpers shared by every screen and service, grouped by family: each family keeps its
// declarations together under a one-line heading here and its definitions together in
// GlobalFunction.cpp. A namespace, so that the program room adds its block helpers under
// the same name (program/blocks/GlobalFunctionBlocks.h).
namespace GlobalFunction {

// What the helpers ask of the rooms above them; the composition root sets them when
// the library loads.
struct Hooks {
    // The shader program of a colour kind, kept by the programming store (made on
    // first use); null for a kind it has none of.
    std::function<engine::GLProgram*(MyGLProgram::ColorType)> colorProgram;
};
Hooks& hooks();

// --- Number texts, controller value decoding and hexadecimal helpers ---

// Five-byte controller value: 32-bit big-endian two's-complement whole part and a signed
// byte of hundredths; the sum is taken in single precision.
float getfloatByChar(unsigned char b0, unsigned char b1, unsigned char b2, unsigned char b3, unsigned char h);
// Three-byte controller value: 16-bit whole part and a signed byte of hundredths.
float getfloatByChar(unsigned char hi, unsigned char lo, unsigned char h);
int getIntByChar(char c);

std::string getIntByMinAndMax(int value, int min, int max);
std::string getOneInt(float x);
std::string getUOneInt(float x);
std::string getMaxInt(float x);
std::string getMaxIntAndOneFloat(float x);
std::string getMaxIntAndTwoFloat(float x);
std::string getEMCircleMaxInt(float x);
std::string getMaxIntAndOneFloatToTime(float x);

int getEMSpeed(const std::string& percent);
int getSpareReg(int& reg);
int getXor(char* bytes, int n);

void Convert_10_to_16(int value, std::string& out);
int Convert_16_to_10(std::string text);
bool isHexString(std::string text);
int getTrueHexData(int c);
void Convert_16_to_buffers(std::string text, std::vector<int>& out);
void swapVecBYTE(std::vector<unsigned char*>& list);
// The caller releases the result with delete[].
wchar_t* CharChangeToWchar(const char* text);

// --- Texts, folder listing and JSON members ---

void split(const std::string& text, const std::string& delimiters, std::vector<std::string>* out);
std::vector<std::string> splitWithStl(const std::string& text, const std::string& separator);
void replace(std::string& text, std::string from, std::string to, bool skipInserted);
void changeNetStr(std::string& text);
void getFiles(std::string folder, std::vector<std::string>& names);
std::string getFileName(const std::string& path, std::string& rest);

rapidjson::Value* addMemberToObject(rapidjson::Value* object, std::string name, const std::string& value,
                                    rapidjson::Document::AllocatorType& allocator);
// A text literal is stored as a string too, not taken for a bool.
rapidjson::Value* addMemberToObject(rapidjson::Value* object, std::string name, const char* value,
                                    rapidjson::Document::AllocatorType& allocator);
rapidjson::Value* addMemberToObject(rapidjson::Value* object, std::string name, int value,
                                    rapidjson::Document::AllocatorType& allocator);
// Moves the value into the object; the source is left null.
rapidjson::Value* addMemberToObject(rapidjson::Value* object, std::string name, rapidjson::Value* value,
                                    rapidjson::Document::AllocatorType& allocator);
rapidjson::Value* addMemberToObject(rapidjson::Value* object, std::string name, float value,
                                    rapidjson::Document::AllocatorType& allocator);
rapidjson::Value* addMemberToObject(rapidjson::Value* object, std::string name, bool value,
                                    rapidjson::Document::AllocatorType& allocator);

// --- Dialogs ---

// A one-button notice titled with the text "prompt", button text "OK", added to the
// parent (the running scene when null) at the z-order.
void addAlertLayer(std::string text, engine::Node* parent, int zOrder);
// True when a direct child of the node is a dialog; grandchildren do not count.
bool isHavePopLayer(engine::Node* node);

// --- Layout texts, node walks, colour shaders and fit-to-width ---

// Puts the current language's texts into a tree loaded from a layout file: texts and
// button titles whose text key finds a non-empty text. A key without a text is recorded
// by the table with the node's path and the caller.
void StudioChangeLanguage(engine::Node* root, const char* file = __builtin_FILE(),
                          int line = __builtin_LINE());
// Breadth first, root first, until the visitor answers true. An empty visitor throws
// std::bad_function_call.
void ergodicNodeChildern(engine::Node* root, const std::function<bool(engine::Node*)>& visitor);
void setNodeGLProgramColor(engine::Node* node, MyGLProgram::ColorType kind, bool withChildren);
// While one lives on the thread, the pictures setNodeGLProgramColor gives the same
// colour share one coloured copy, as the faces they were copied from share the
// picture, rather than each taking a copy of its own; the first to change its
// picture again makes its own. For many faces coloured at once (a program's loose
// groups as it opens).
class SharedColours {
public:
    SharedColours();
    ~SharedColours();
    SharedColours(const SharedColours&) = delete;
    SharedColours& operator=(const SharedColours&) = delete;

    struct Copy;

private:
    std::vector<Copy>* outer_;
    std::vector<Copy>* copies_;
};
// Shrinks uniformly to maxWidth when wider, else scale 1.
void setScaleByWidth(engine::Node* node, float maxWidth);
// The title shrinks to the button's width less the margin when wider, else scale 1.
void setBtnTitleScaleByWidth(engine::ui::Button* button, float margin);
void setBtnTitleScaleByWidth(engine::ui::Button* button, std::string title, float margin);
// Shrinks to the parent's width less the margin (or times the ratio) when wider.
void setNodeScaleByBgWidth(engine::Node* node, float margin);
void setNodeScaleByBgWidthRadio(engine::Node* node, float ratio);
void setTextScaleByBgWidth(engine::ui::Text* text, std::string content, float margin);
float getTwoPointDis(const engine::Vec2& a, const engine::Vec2& b);
// One debug line "byte: " followed by every byte as two hex digits and a comma.
void logByte(const unsigned char* bytes, int count);
void showLog(const char* text);
void showLog(std::string tag, std::string text);
void IsOfflineAndShow(engine::ActionInstant* action);

}  // namespace GlobalFunction

// Replaces the first occurrence again and again, searching from the start each time.
std::string& replace_all(std::string& text, const std::string& from, const std::string& to);
// Replaces every occurrence once, resuming just after each inserted text.
std::string& replace_all_distinct(std::string& text, const std::string& from, const std::string& to);
