/*
 * Turns numbers into range-limited or hexadecimal texts and back, edits and splits strings, lists
 * folders, fills JSON objects, and walks node trees to translate, colour or fit them. The text and
 * number helpers keep no state, so they can be called in any order. Colouring goes from
 * setNodeGLProgramColor, which asks the hooks for the program, through applyProgram for each node
 * it visits, to colourPicture for the renderers of buttons and image views. That path shares
 * per-thread state: the table of known classes, the stack of nodes still to colour, and the list
 * of coloured copies that exists while a SharedColours lives. Translation runs as a visitor of the
 * breadth-first ergodicNodeChildern.
 */
#include "app/GlobalFunction.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <typeinfo>
#include <utility>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

#include "app/base/ByteXor.h"
#include "app/base/CultrureService.h"
#include "app/base/ExactCast.h"
#include "app/base/FixedText.h"
#include "app/PopMenu.h"
#include "engine/ComExtensionData.h"
#include "engine/Director.h"
#include "engine/GLProgram.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

// ===================== Number texts, value decoding and hexadecimal helpers ============

namespace {

std::string formatInt(long long v) {
    // The longest value, -9223372036854775808, takes 20 characters and a terminator, so nothing is
    // cut off.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", v);
    return buf;
}

// Truncates toward zero and clamps; values outside the int range never reach a cast.
long long truncClamped(double v, long long lo, long long hi) {
    // NaN compares false with both limits and would otherwise reach the cast, which is undefined
    // for it.
    if (std::isnan(v)) return 0;
    if (v <= static_cast<double>(lo)) return lo;
    if (v >= static_cast<double>(hi)) return hi;
    return static_cast<long long>(v);
}

// Keeps the fraction and replaces the integer part when it leaves lo..hi.
double limitIntegerPart(double x, double lo, double hi) {
    // With limits -32768 and 32767, 40000.25 becomes 32767.25 and -40000.5 becomes -32768.5. NaN
    // and the infinities are handled first: infinity minus its own integer part is NaN, not a
    // fraction.
    if (std::isnan(x)) return 0.0;
    if (std::isinf(x)) return x > 0 ? hi : lo;
    const double t = std::trunc(x);
    if (t > hi) return hi + (x - t);
    if (t < lo) return lo + (x - t);
    return x;
}

bool endsWithZeroDigit(const std::string& s) { return !s.empty() && s.back() == '0'; }

// Start of the run of hexadecimal digits that ends the text.
size_t trailingHexStart(const std::string& text) {
    // Walking back from the end drops a "0x" prefix without testing for it: in "0x1F" the walk
    // stops at the 'x' and returns 2. A text of digits alone gives 0, and a text that ends in
    // another character gives its size.
    size_t i = text.size();
    while (i > 0 && GlobalFunction::getTrueHexData(static_cast<unsigned char>(text[i - 1])) >= 0) --i;
    return i;
}

}  // namespace

float GlobalFunction::getfloatByChar(unsigned char b0, unsigned char b1, unsigned char b2, unsigned char b3,
                                     unsigned char h) {
    const uint32_t raw = (uint32_t(b0) << 24) | (uint32_t(b1) << 16) | (uint32_t(b2) << 8) | b3;
    const float whole = static_cast<float>(static_cast<int32_t>(raw));
    const float hundredths = static_cast<float>(static_cast<signed char>(h));
    return hundredths / 100.0f + whole;
}

// Same layout with a 16-bit integer. The narrowing to int16_t restores the sign: 0xFF, 0xFE is -2,
// and with h = 25 the result is -1.75.
float GlobalFunction::getfloatByChar(unsigned char hi, unsigned char lo, unsigned char h) {
    const uint16_t raw = static_cast<uint16_t>((hi << 8) | lo);
    const float whole = static_cast<float>(static_cast<int16_t>(raw));
    const float hundredths = static_cast<float>(static_cast<signed char>(h));
    return hundredths / 100.0f + whole;
}

// Plain char is unsigned on some platforms, ARM Android among them; the cast makes the byte 0xFF
// read as -1 everywhere.
int GlobalFunction::getIntByChar(char c) { return static_cast<signed char>(c); }

std::string GlobalFunction::getIntByMinAndMax(int value, int min, int max) {
    if (value < min) return formatInt(min);
    if (value > max) return formatInt(max);
    return formatInt(value);
}

// The fraction is cut, not rounded: 12.9 gives "12" and -200 gives "-127". The lower limit is
// -127, so -128 never comes out.
std::string GlobalFunction::getOneInt(float x) { return formatInt(truncClamped(x, -127, 127)); }

// The sign is dropped before the limit applies, so -12.7 gives "12" and -300 gives "255", not "0".
std::string GlobalFunction::getUOneInt(float x) {
    return formatInt(truncClamped(std::fabs(static_cast<double>(x)), 0, 255));
}

// Unlike getOneInt and getUOneInt this rounds, halves going up once the sign is gone: -2.5 gives
// "3". Rounding comes before the limit, so the result cannot pass 65535.
std::string GlobalFunction::getMaxInt(float x) {
    return formatInt(truncClamped(std::round(std::fabs(static_cast<double>(x))), 0, 65535));
}

std::string GlobalFunction::getMaxIntAndOneFloat(float x) {
    std::string s = fixedtext::format(limitIntegerPart(x, -32768.0, 32767.0), 1);
    // Removes the point together with the zero, so 5.0 reads "5". This counts on format having
    // written exactly one decimal.
    if (endsWithZeroDigit(s)) s.erase(s.size() - 2);
    return s;
}

std::string GlobalFunction::getMaxIntAndTwoFloat(float x) {
    std::string s = fixedtext::format(limitIntegerPart(x, -32768.0, 32767.0), 2);
    // Zeros go one at a time: "3.50" becomes "3.5", while "3.00" becomes "3.0" and then loses its
    // point as well, giving "3". "3.05" stays as it is.
    if (endsWithZeroDigit(s)) {
        s.pop_back();
        if (endsWithZeroDigit(s)) s.erase(s.size() - 2);
    }
    return s;
}

std::string GlobalFunction::getEMCircleMaxInt(float x) {
    if (std::isnan(x)) x = 0.0f;
    // Single precision on purpose: 12.345 becomes 1235 hundredths, 12.35f, shown as 12.4.
    const float a = std::fabs(x);
    const float hundredths = std::round(a * 100.0f);
    const float rounded = hundredths / 100.0f;
    const std::string first = fixedtext::format(rounded, 1);
    double v = std::strtod(first.c_str(), nullptr);
    // The limit is tested on the number read back from the one-decimal text, so it judges what
    // would be shown. The negated comparison also sends NaN to 182.
    if (!(v <= 182.0)) v = 182.0;
    return fixedtext::format(v, 1);
}

std::string GlobalFunction::getMaxIntAndOneFloatToTime(float x) {
    double a = std::fabs(static_cast<double>(x));
    if (std::isnan(a)) a = 0.0;
    // Infinity has no fraction to keep, and subtracting its integer part below would give NaN.
    if (std::isinf(a)) a = 6552.0;
    const double t = std::trunc(a);
    // Only the integer part is replaced: 7000.5 becomes 6552.5, while 6552.9 is below the limit
    // and passes unchanged.
    if (t >= 6553.0) a = 6552.0 + (a - t);
    return fixedtext::format(a, 1);
}

// Maps a percentage onto one byte with 128 as zero: "50" gives 191.5, cut to 191, "-100" gives 1
// and "100" gives 255. Anything beyond is held to 0..255, and a text that does not start with a
// number counts as 0 and gives 128.
int GlobalFunction::getEMSpeed(const std::string& percent) {
    double p = std::strtod(percent.c_str(), nullptr);
    if (std::isnan(p)) p = 0.0;
    return static_cast<int>(truncClamped(p / 100.0 * 127.0 + 128.0, 0, 255));
}

// Below 39 the register is left alone and 0 is returned. From 39 up the old value is returned and
// the register is set to 39, so with 45 the first call returns 45 and the next returns 39.
int GlobalFunction::getSpareReg(int& reg) {
    if (reg < 39) return 0;
    const int old = reg;
    reg = 39;
    return old;
}

int GlobalFunction::getXor(char* bytes, int n) {
    // The count is tested before the cast to size_t, which would turn a negative count into a huge
    // length.
    if (bytes == nullptr || n <= 0) return 0;
    return bytexor::of(reinterpret_cast<const unsigned char*>(bytes), static_cast<std::size_t>(n));
}

// Writes upper-case digits without prefix or padding, replacing what out held: 255 gives "FF" and
// -1 gives "FFFFFFFF". Zero never enters the loop, so it gives an empty text, not "0".
void GlobalFunction::Convert_10_to_16(int value, std::string& out) {
    static const char kDigits[] = "0123456789ABCDEF";
    // Negative values give their 32-bit two's-complement digits.
    uint32_t v = static_cast<uint32_t>(value);
    std::string digits;
    while (v != 0) {
        // The lowest digit comes first and each later one goes in front: 26 yields A, then 1, so
        // "1A".
        digits.insert(digits.begin(), kDigits[v & 0xF]);
        v >>= 4;
    }
    out = digits;
}

// Accepts digits with or without "0x": "0x1F" is 1 * 16 + 15 = 31, and "FFFFFFFF" comes back as
// -1, matching Convert_10_to_16. A text that is not hexadecimal gives 0, which callers cannot tell
// from a real zero.
int GlobalFunction::Convert_16_to_10(std::string text) {
    if (!isHexString(text)) return 0;
    // Values past 32 bits wrap; no caller passes them.
    uint32_t v = 0;
    for (size_t i = trailingHexStart(text); i < text.size(); ++i)
        v = v * 16u + static_cast<uint32_t>(getTrueHexData(static_cast<unsigned char>(text[i])));
    return static_cast<int>(v);
}

bool GlobalFunction::isHexString(std::string text) {
    size_t start = 0;
    // The prefix is skipped only when something follows it, so "0x" alone fails on its 'x'. An
    // empty text has no wrong character and passes.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) start = 2;
    for (size_t i = start; i < text.size(); ++i)
        if (getTrueHexData(static_cast<unsigned char>(text[i])) < 0) return false;
    return true;
}

// Returns -1 for a character that is no hexadecimal digit; callers test the sign. They cast to
// unsigned char first, so bytes above 127 do not arrive as negative numbers.
int GlobalFunction::getTrueHexData(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void GlobalFunction::Convert_16_to_buffers(std::string text, std::vector<int>& out) {
    // Cleared before the check, so a text that is not hexadecimal leaves an empty list and not the
    // previous contents.
    out.clear();
    if (!isHexString(text)) return;
    size_t i = trailingHexStart(text);
    auto digit = [&](size_t k) { return getTrueHexData(static_cast<unsigned char>(text[k])); };
    // Pairs are counted from the end, so an odd digit count leaves a single digit first.
    if ((text.size() - i) % 2 == 1) out.push_back(digit(i++));
    // After the odd digit is taken the rest has even length, so i + 1 stays inside the text. "ABC"
    // gives 10 and then 0xBC, 188.
    for (; i < text.size(); i += 2) out.push_back(digit(i) * 16 + digit(i + 1));
}

// The list must own its arrays, and each must come from new[]. Swapping with an empty vector also
// gives back the list's storage, which clear() would keep.
void GlobalFunction::swapVecBYTE(std::vector<unsigned char*>& list) {
    for (unsigned char* p : list) delete[] p;
    std::vector<unsigned char*>().swap(list);
}

// The caller owns the returned array and frees it with delete[]. Null is treated as an empty text,
// so the result is never null.
wchar_t* GlobalFunction::CharChangeToWchar(const char* text) {
    if (text == nullptr) text = "";
    const size_t n = std::strlen(text);
    // Each converted character uses up at least one byte, so n wide characters and the terminator
    // are enough.
    wchar_t* out = new wchar_t[n + 1];
    std::mbstate_t state{};
    size_t i = 0, k = 0;
    // Stops at the first byte sequence the current locale cannot convert.
    while (i < n) {
        wchar_t wc = 0;
        const size_t r = std::mbrtowc(&wc, text + i, n - i, &state);
        // The two casts are mbrtowc's codes for an invalid and an incomplete sequence. What was
        // converted up to there is kept.
        if (r == 0 || r == static_cast<size_t>(-1) || r == static_cast<size_t>(-2)) break;
        out[k++] = wc;
        i += r;
    }
    out[k] = L'\0';
    return out;
}

// ===================== Texts, folder listing and JSON members ===========================

void GlobalFunction::split(const std::string& text, const std::string& delimiters,
                           std::vector<std::string>* out) {
    // Each character of delimiters separates on its own: "a,b;c" with ",;" gives a, b and c.
    // Pieces are appended, so earlier contents of the list stay.
    if (out == nullptr) return;
    size_t start = 0;
    while (start < text.size() && !delimiters.empty()) {
        const size_t at = text.find_first_of(delimiters, start);
        if (at == std::string::npos) break;
        out->push_back(text.substr(start, at - start));
        start = at + 1;
    }
    // Adds the last piece even when it is empty: "a," gives "a" and "", and an empty text gives
    // one empty piece, where splitWithStl gives none.
    out->push_back(start < text.size() ? text.substr(start) : std::string());
}

std::vector<std::string> GlobalFunction::splitWithStl(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    if (text.empty()) return pieces;
    // An empty separator would match everywhere without ever advancing the text.
    if (separator.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    // The added separator closes the last piece, so the loop needs no special case for the tail:
    // "a,b" is searched as "a,b,".
    const std::string work = text + separator;
    size_t start = 0;
    for (;;) {
        const size_t at = work.find(separator, start);
        if (at == std::string::npos) break;
        pieces.push_back(work.substr(start, at - start));
        start = at + 1;
    }
    return pieces;
}

// from and to are copies, so a caller may pass the edited text itself. Without skipInserted the
// search resumes at the inserted text and can match across its end: replacing "ab" by "a" turns
// "abb" into "ab" and then "a", while with skipInserted it stops at "ab".
void GlobalFunction::replace(std::string& text, std::string from, std::string to, bool skipInserted) {
    if (from.empty()) return;
    // Searching inside an inserted text that holds `from` would never end.
    if (to.find(from) != std::string::npos) skipInserted = true;
    size_t pos = text.find(from);
    while (pos != std::string::npos) {
        text.replace(pos, from.size(), to);
        const size_t next = pos + (skipInserted ? to.size() : 0);
        if (next > text.size()) break;
        pos = text.find(from, next);
    }
}

// Percent-encodes just these two characters: "a+b&c" becomes "a%2Bb%26c". Neither inserted text
// holds a '+' or '&', so the order of the two calls does not matter.
void GlobalFunction::changeNetStr(std::string& text) {
    replace(text, "+", "%2B", false);
    replace(text, "&", "%26", false);
}

void GlobalFunction::getFiles(std::string folder, std::vector<std::string>& names) {
    struct stat st {};
    // stat follows links, so a link to a folder is accepted. A missing folder returns quietly with
    // names as it was.
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        std::perror("Open dir error...");
        return;
    }
    const std::string prefix = (!folder.empty() && folder.back() == '/') ? folder : folder + "/";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        bool wanted = entry->d_type == DT_REG || entry->d_type == DT_DIR;
        // Some file systems do not fill in d_type. lstat does not follow links, so symbolic links
        // are left out here just as they are by the test above.
        if (entry->d_type == DT_UNKNOWN) {
            struct stat es {};
            wanted =
                ::lstat((prefix + name).c_str(), &es) == 0 && (S_ISREG(es.st_mode) || S_ISDIR(es.st_mode));
        }
        if (wanted) names.push_back(name);
    }
    ::closedir(dir);
    // readdir promises no order. The sort covers the whole list, including names the caller had
    // put in before.
    std::sort(names.begin(), names.end());
}

std::string GlobalFunction::getFileName(const std::string& path, std::string& rest) {
    rest.clear();
    return path;
}

namespace {

// The target must be an object; anything else is left untouched.
bool canAddTo(const rapidjson::Value* object) { return object != nullptr && object->IsObject(); }

// AddMember moves both key and value into the object and leaves the value passed in null. It does
// not look for an existing member, so adding a name twice stores it twice.
rapidjson::Value* addMember(rapidjson::Value* object, const std::string& name, rapidjson::Value& value,
                            rapidjson::Document::AllocatorType& allocator) {
    rapidjson::Value key(name.c_str(), static_cast<rapidjson::SizeType>(name.size()), allocator);
    object->AddMember(key, value, allocator);
    return object;
}

}  // namespace

rapidjson::Value* GlobalFunction::addMemberToObject(rapidjson::Value* object, std::string name,
                                                    const std::string& value,
                                                    rapidjson::Document::AllocatorType& allocator) {
    if (!canAddTo(object)) return object;
    // The characters are copied into the allocator's memory, so the caller's string may go away
    // while the document lives.
    rapidjson::Value v(value.c_str(), static_cast<rapidjson::SizeType>(value.size()), allocator);
    return addMember(object, name, v, allocator);
}

// Without this overload a string literal would pick the bool one, since pointer to bool is a
// built-in conversion and ranks above building a std::string. Null is stored as an empty text.
rapidjson::Value* GlobalFunction::addMemberToObject(rapidjson::Value* object, std::string name,
                                                    const char* value,
                                                    rapidjson::Document::AllocatorType& allocator) {
    return addMemberToObject(object, std::move(name), std::string(value ? value : ""), allocator);
}

rapidjson::Value* GlobalFunction::addMemberToObject(rapidjson::Value* object, std::string name, int value,
                                                    rapidjson::Document::AllocatorType& allocator) {
    if (!canAddTo(object)) return object;
    rapidjson::Value v(value);
    return addMember(object, name, v, allocator);
}

rapidjson::Value* GlobalFunction::addMemberToObject(rapidjson::Value* object, std::string name,
                                                    rapidjson::Value* value,
                                                    rapidjson::Document::AllocatorType& allocator) {
    // An object cannot be moved into itself, so that call is refused like a target that is not an
    // object.
    if (!canAddTo(object) || value == object) return object;
    if (value == nullptr) {
        rapidjson::Value null;
        return addMember(object, name, null, allocator);
    }
    // Moves the caller's value: afterwards *value is null and its contents belong to object. Its
    // memory must live as long as the document, which using the same allocator ensures.
    return addMember(object, name, *value, allocator);
}

rapidjson::Value* GlobalFunction::addMemberToObject(rapidjson::Value* object, std::string name, float value,
                                                    rapidjson::Document::AllocatorType& allocator) {
    if (!canAddTo(object)) return object;
    // Widening keeps the float's exact value, so 0.1f is stored as about 0.100000001 and not as
    // 0.1.
    rapidjson::Value v(static_cast<double>(value));
    return addMember(object, name, v, allocator);
}

rapidjson::Value* GlobalFunction::addMemberToObject(rapidjson::Value* object, std::string name, bool value,
                                                    rapidjson::Document::AllocatorType& allocator) {
    if (!canAddTo(object)) return object;
    rapidjson::Value v(value);
    return addMember(object, name, v, allocator);
}

// Starts again from the front after each replacement, so matches formed by the joined ends go too:
// removing "ab" from "aabb" leaves "ab" and then nothing, where replace_all_distinct leaves "ab".
// from and to are read again on each round and must not refer to text itself.
std::string& replace_all(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    // With `to` holding `from` the restart from the front would never end.
    if (to.find(from) != std::string::npos) return replace_all_distinct(text, from, to);
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from))
        text.replace(pos, from.size(), to);
    return text;
}

std::string& replace_all_distinct(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos)) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
    return text;
}

// ===================== Dialogs =========================================================

void GlobalFunction::addAlertLayer(std::string text, engine::Node* parent, int zOrder) {
    // Without a parent the dialog goes on the running scene; when there is none either, nothing is
    // shown.
    if (!parent) parent = engine::Director::getInstance()->getRunningScene();
    if (!parent) return;
    CultrureService* texts = CultrureService::getInstance();
    PopMenu* dialog =
        PopMenu::create(texts->getString("prompt"), text, texts->getString("OK"), "", 1, nullptr, nullptr);
    if (dialog) parent->addChild(dialog, zOrder);
}

// Looks at direct children only, so a dialog deeper in the tree is not found. Classes derived from
// PopMenu count.
bool GlobalFunction::isHavePopLayer(engine::Node* node) {
    if (!node) return false;
    engine::NodeList children = node->getChildren();
    for (engine::Node* child : children) child->retain();
    bool found = false;
    // The loop goes on after a match because each child retained above must be released once.
    for (engine::Node* child : children) {
        if (!found && dynamic_cast<PopMenu*>(child)) found = true;
        child->release();
    }
    return found;
}

// ===================== Layout texts, node walks, colour shaders and fit-to-width =======

namespace {

enum class ColourTarget { None, Self, Button, ImageView };

ColourTarget colourTargetOf(const std::string& description) {
    // Any description containing "Sprite" counts, while the two widget names below must match
    // entirely.
    if (description.find("Sprite") != std::string::npos) return ColourTarget::Self;
    if (description == "Button") return ColourTarget::Button;
    if (description == "ImageView") return ColourTarget::ImageView;
    return ColourTarget::None;
}

// The result kept for each class; exact lets applyProgram use a static_cast, and derived classes
// go through dynamic_cast.
struct ColourKind {
    ColourTarget target;
    // The node is of the target's class itself, not of one derived from it.
    bool exact;
};

// A node's kind follows from its class alone: a loose group of a large program
// is coloured node by node, so each class's description is read once.
ColourKind colourTarget(engine::Node* node) {
    thread_local std::vector<std::pair<const std::type_info*, ColourKind>> known;
    const std::type_info& type = typeid(*node);
    // A class's record is one object: its address finds it without comparing names.
    for (const auto& entry : known) {
        if (entry.first == &type) return entry.second;
    }
    // One class can have several type records when shared libraries are involved, so after the
    // address search fails the records are compared by value.
    for (const auto& entry : known) {
        if (*entry.first == type) return entry.second;
    }
    const ColourTarget target = colourTargetOf(node->getDescription());
    const bool exact = (target == ColourTarget::Button && type == typeid(engine::ui::Button)) ||
                       (target == ColourTarget::ImageView && type == typeid(engine::ui::ImageView));
    known.emplace_back(&type, ColourKind{target, exact});
    return {target, exact};
}

// The coloured copies shared while a SharedColours lives (null: none).
thread_local std::vector<GlobalFunction::SharedColours::Copy>* t_sharedColours = nullptr;

}  // namespace

// A shared picture and the renderer that holds its copy in a colour: the
// picture is held, so that no other can take its place at the same address.
struct GlobalFunction::SharedColours::Copy {
    engine::RefPtr<engine::Sprite> picture;
    engine::GLProgram* program;
    // Keeps the coloured copy alive through its renderer. That renderer may be recoloured later,
    // which is why colourPicture checks it again before sharing.
    engine::RefPtr<engine::Scale9Sprite> holder;
};

// Instances nest: the list in force is remembered and an empty one takes its place, so an inner
// scope does not see the outer one's copies.
GlobalFunction::SharedColours::SharedColours() : outer_(t_sharedColours), copies_(new std::vector<Copy>()) {
    t_sharedColours = copies_;
}

// Puts the outer list back before deleting its own, so nothing run by the releases sees a dying
// list. Instances must therefore end in reverse order of their making, on the thread that made
// them.
GlobalFunction::SharedColours::~SharedColours() {
    t_sharedColours = outer_;
    delete copies_;
}

namespace {

// A renderer's picture may be shared with the face it was copied from: it is
// made its own only when its colour changes. When it cannot be (no memory for
// the copy) it keeps its colour, as every sharer does.
void colourPicture(engine::Scale9Sprite* renderer, engine::GLProgram* program) {
    const engine::Sprite* shown = renderer->getSprite();
    // A picture already in this colour is left alone, so a shared one is not copied for nothing.
    if (!shown || shown->getGLProgram() == program) return;
    // A picture that is not shared can be coloured in place, so the list of copies matters only
    // for shared ones.
    std::vector<GlobalFunction::SharedColours::Copy>* copies =
        renderer->sharesSprite() ? t_sharedColours : nullptr;
    if (copies) {
        for (const auto& copy : *copies) {
            // The holder's copy is taken only while it still shows the colour.
            if (copy.picture.get() != shown || copy.program != program) continue;
            const engine::Sprite* coloured = copy.holder->getSprite();
            if (!coloured || coloured->getGLProgram() != program) continue;
            renderer->shareSpriteOf(*copy.holder);
            return;
        }
    }
    // Held only where the copy is made anyway: a hold of its own would make a
    // renderer that is the picture's last holder copy it.
    engine::RefPtr<engine::Sprite> picture(copies ? const_cast<engine::Sprite*>(shown) : nullptr);
    engine::Sprite* own = renderer->editSprite();
    if (!own) return;
    own->setGLProgram(program);
    // Recorded only when editSprite really made a copy; if own is still the shown picture, that
    // picture itself has changed colour and there is no uncoloured original to match later.
    if (copies && own != shown) copies->push_back({picture, program, renderer});
}

// Colours one node without its children. A node of another kind is left as it is, though
// setNodeGLProgramColor still goes on to its children.
void applyProgram(engine::Node* node, engine::GLProgram* program) {
    const ColourKind kind = colourTarget(node);
    const ColourTarget target = kind.target;
    if (target == ColourTarget::Self) {
        node->setGLProgram(program);
    } else if (target == ColourTarget::Button) {
        auto* button =
            kind.exact ? static_cast<engine::ui::Button*>(node) : dynamic_cast<engine::ui::Button*>(node);
        if (!button) return;
        // A renderer not made yet has no picture to colour: it is not made for this.
        for (engine::Scale9Sprite* renderer :
             {button->getRendererNormal(), button->findRendererPressed(), button->findRendererDisabled()}) {
            if (renderer) colourPicture(renderer, program);
        }
    } else if (target == ColourTarget::ImageView) {
        auto* image = kind.exact ? static_cast<engine::ui::ImageView*>(node)
                                 : dynamic_cast<engine::ui::ImageView*>(node);
        if (!image) return;
        if (engine::Scale9Sprite* renderer = image->getRenderer()) {
            colourPicture(renderer, program);
        } else {
            // With no renderer to carry the colour, the program goes on the image view itself.
            image->setGLProgram(program);
        }
    }
}

// Uniform scale that fits `width` into `available`: shrink only, never flip.
float fitScale(float width, float available) {
    // A width of 200 in 150 gives 0.75, and 100 in 150 gives 1. With no room at all the scale is
    // 0, so the node vanishes.
    if (width > available && width > 0.0f) return available > 0.0f ? available / width : 0.0f;
    return 1.0f;
}

// "layout node root/panel/Text_1 (translated at cards/ElementUnit.cpp:160)".
std::string layoutAsker(engine::Node* root, engine::Node* node, const char* file, int line) {
    std::string path = node->getName();
    // Climbs to root, or to the top of the tree if root is not above the node, putting each
    // parent's name in front.
    for (engine::Node* up = node; up != root && up->getParent() != nullptr;) {
        up = up->getParent();
        path = up->getName() + "/" + path;
    }
    std::string caller = file != nullptr ? file : "";
    const std::size_t at = caller.rfind("Classes/");
    // 8 is the length of "Classes/". The last occurrence counts, so a folder of that name higher
    // up does not matter.
    if (at != std::string::npos) caller = caller.substr(at + 8);
    return "layout node " + path + " (translated at " + caller + ":" + std::to_string(line) + ")";
}

}  // namespace

void GlobalFunction::StudioChangeLanguage(engine::Node* root, const char* file, int line) {
    CultrureService* texts = CultrureService::getInstance();
    // Every block face passes here: the component name is made once.
    static const std::string extensionName(engine::ComExtensionData::COMPONENT_NAME);
    ergodicNodeChildern(root, [texts, root, file, line](engine::Node* node) {
        auto* extension = exactFirstCast<engine::ComExtensionData>(node->getComponent(extensionName));
        if (!extension || extension->getCustomProperty().empty()) return false;
        const std::string description = node->getDescription();
        if (description != "Label" && description != "Button") return false;
        // The description of the asking node is passed as a function, so the path is put together
        // only if getStringFor calls it.
        const std::string text = texts->getStringFor(extension->getCustomProperty(),
                                                     [&] { return layoutAsker(root, node, file, line); });
        // Without a translation the node keeps the text it has.
        if (text.empty()) return false;
        if (description == "Label") {
            if (auto* widget = exactFirstCast<engine::ui::Text>(node)) {
                widget->setString(text);
            } else if (auto* label = dynamic_cast<engine::Label*>(node)) {
                label->setString(text);
            }
        } else if (auto* button = dynamic_cast<engine::ui::Button*>(node)) {
            button->setTitleText(text);
        }
        // False keeps the walk going; returning true would end the translation at this node.
        return false;
    });
}

void GlobalFunction::ergodicNodeChildern(engine::Node* root,
                                         const std::function<bool(engine::Node*)>& visitor) {
    // Checked before the root, so an empty visitor throws even when there is no tree to walk.
    if (!visitor) throw std::bad_function_call();
    if (!root) return;
    // Breadth first; every block face is walked on creation, so the queue is
    // one vector, sized for a face, read from the front.
    std::vector<engine::Node*> queue;
    queue.reserve(32);
    queue.push_back(root);
    // Uses an index because push_back may move the queue's storage, which would invalidate an
    // iterator.
    for (std::size_t head = 0; head < queue.size(); ++head) {
        engine::Node* node = queue[head];
        // True ends the whole walk, not just this branch. Children are read after the visit, so
        // those the visitor adds are walked too. The queue holds plain pointers, so a visitor must
        // not destroy a node still waiting in it.
        if (visitor(node)) return;
        for (engine::Node* child : node->getChildren()) queue.push_back(child);
    }
}

// The static inside the function is made at the first call, so hooks can be set during static
// initialisation whatever the order of the source files.
GlobalFunction::Hooks& GlobalFunction::hooks() {
    static Hooks instance;
    return instance;
}

void GlobalFunction::setNodeGLProgramColor(engine::Node* node, MyGLProgram::ColorType kind,
                                           bool withChildren) {
    if (!node) return;
    // The store's programs; asking for them makes the store when there is none.
    engine::GLProgram* program = hooks().colorProgram ? hooks().colorProgram(kind) : nullptr;
    if (!withChildren) {
        applyProgram(node, program);
        return;
    }
    // Depth first, children in order, as the breadth-first walk colours the
    // same nodes; one stack kept across calls.
    thread_local std::vector<engine::Node*> pending;
    // Entries below base belong to a call still in progress on this thread. Draining only down to
    // base lets a nested call share the stack without taking them.
    const std::size_t base = pending.size();
    pending.push_back(node);
    while (pending.size() > base) {
        engine::Node* each = pending.back();
        pending.pop_back();
        applyProgram(each, program);
        const auto& children = each->getChildren();
        // Pushed in reverse, so the first child is on top and is coloured next.
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
    }
}

void GlobalFunction::setScaleByWidth(engine::Node* node, float maxWidth) {
    if (!node) return;
    // The scale is set outright, not multiplied, so a node that fits again returns to 1.
    node->setScale(fitScale(node->getContentSize().width, maxWidth));
}

void GlobalFunction::setBtnTitleScaleByWidth(engine::ui::Button* button, float margin) {
    if (!button) return;
    engine::Label* title = button->getTitleRenderer();
    // margin is the total left free, not the amount for each side: a title of 240 on a button of
    // 200 with margin 20 is scaled by 180 / 240 = 0.75.
    title->setScale(fitScale(title->getContentSize().width, button->getContentSize().width - margin));
}

void GlobalFunction::setBtnTitleScaleByWidth(engine::ui::Button* button, std::string title, float margin) {
    if (!button) return;
    // The title is set first because the fit measures the new text.
    button->setTitleText(title);
    setBtnTitleScaleByWidth(button, margin);
}

void GlobalFunction::setNodeScaleByBgWidth(engine::Node* node, float margin) {
    // The parent's width is the measure, so the node must be added to its parent before this call
    // has any effect.
    if (!node || !node->getParent()) return;
    node->setScale(
        fitScale(node->getContentSize().width, node->getParent()->getContentSize().width - margin));
}

void GlobalFunction::setNodeScaleByBgWidthRadio(engine::Node* node, float ratio) {
    if (!node || !node->getParent()) return;
    // ratio is the share of the parent's width the node may fill: 0.8 of 300 allows 240, so a node
    // of 320 is scaled by 0.75.
    node->setScale(fitScale(node->getContentSize().width, node->getParent()->getContentSize().width * ratio));
}

void GlobalFunction::setTextScaleByBgWidth(engine::ui::Text* text, std::string content, float margin) {
    if (!text) return;
    text->setString(content);
    // Without a parent the new text is still set and only the fitting is left out.
    setNodeScaleByBgWidth(text, margin);
}

float GlobalFunction::getTwoPointDis(const engine::Vec2& a, const engine::Vec2& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

void GlobalFunction::logByte(const unsigned char* bytes, int count) {
    std::string text;
    if (bytes) {
        // Two digits, a comma and the terminator fill the four characters exactly. The bytes 10
        // and 255 are logged as "0a,ff,".
        char piece[4];
        for (int i = 0; i < count; ++i) {
            std::snprintf(piece, sizeof piece, "%02x,", bytes[i]);
            text += piece;
        }
    }
    engine::log("byte: %s", text.c_str());
}

void GlobalFunction::showLog(const char*) {}

void GlobalFunction::showLog(std::string, std::string) {}

void GlobalFunction::IsOfflineAndShow(engine::ActionInstant*) {}
