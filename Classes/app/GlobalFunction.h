#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

// Static helpers shared by every screen and service, grouped by family: each family keeps
// its declarations together under a one-line heading here and its definitions together in
// GlobalFunction.cpp.
class GlobalFunction {
public:
    GlobalFunction() = delete;

    // --- Number texts, controller value decoding and hexadecimal helpers ---

    // Five-byte controller value: 32-bit big-endian two's-complement whole part and a signed
    // byte of hundredths; the sum is taken in single precision.
    static float getfloatByChar(unsigned char b0, unsigned char b1, unsigned char b2,
                                unsigned char b3, unsigned char h);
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

    static void split(const std::string& text, const std::string& delimiters,
                      std::vector<std::string>* out);
    static std::vector<std::string> splitWithStl(const std::string& text,
                                                 const std::string& separator);
    static void replace(std::string& text, std::string from, std::string to, bool skipInserted);
    static void changeNetStr(std::string& text);
    static void getFiles(std::string folder, std::vector<std::string>& names);
    static std::string getFileName(const std::string& path, std::string& rest);

    static rapidjson::Value* addMemberToObject(rapidjson::Value* object, std::string name,
                                               const std::string& value,
                                               rapidjson::Document::AllocatorType& allocator);
    // A text literal is stored as a string too, not taken for a bool.
    static rapidjson::Value* addMemberToObject(rapidjson::Value* object, std::string name,
                                               const char* value,
                                               rapidjson::Document::AllocatorType& allocator);
    static rapidjson::Value* addMemberToObject(rapidjson::Value* object, std::string name,
                                               int value,
                                               rapidjson::Document::AllocatorType& allocator);
    // Moves the value into the object; the source is left null.
    static rapidjson::Value* addMemberToObject(rapidjson::Value* object, std::string name,
                                               rapidjson::Value* value,
                                               rapidjson::Document::AllocatorType& allocator);
    static rapidjson::Value* addMemberToObject(rapidjson::Value* object, std::string name,
                                               float value,
                                               rapidjson::Document::AllocatorType& allocator);
    static rapidjson::Value* addMemberToObject(rapidjson::Value* object, std::string name,
                                               bool value,
                                               rapidjson::Document::AllocatorType& allocator);
};

// Replaces the first occurrence again and again, searching from the start each time.
std::string& replace_all(std::string& text, const std::string& from, const std::string& to);
// Replaces every occurrence once, resuming just after each inserted text.
std::string& replace_all_distinct(std::string& text, const std::string& from,
                                  const std::string& to);
