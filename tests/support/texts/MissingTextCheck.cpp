// Compiled into every test program that links the library (see kit_add_test): each test
// ends with the check of the texts it made the library ask for.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <tinyxml2.h>

#include "KitPaths.h"
#include "app/base/CultrureService.h"
#include "support/MissingTexts.h"

namespace {

// The keys with a non-empty text in one shipped language file.
std::set<std::string> shippedKeys(const char* language) {
    const std::string path = std::string(KIT_SOURCE_DIR) + "/resources/skin001/" + language + "/data.xml";
    std::set<std::string> keys;
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS || document.RootElement() == nullptr) {
        ADD_FAILURE() << "cannot read " << path;
        return keys;
    }
    for (const tinyxml2::XMLElement* e = document.RootElement()->FirstChildElement(); e;
         e = e->NextSiblingElement()) {
        const char* key = e->Attribute("key");
        const char* value = e->Attribute("value");
        if (key != nullptr && value != nullptr && *value != '\0') keys.insert(key);
    }
    return keys;
}

class MissingTextListener : public testing::EmptyTestEventListener {
    // Called before the result printer's (end events run in reverse order), so the
    // failure shows in the test's own verdict.
    void OnTestEnd(const testing::TestInfo&) override { testsupport::failOnMissingTexts(); }
};

[[maybe_unused]] const bool kRegistered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new MissingTextListener);
    return true;
}();

}  // namespace

namespace testsupport {

void failOnMissingTexts() {
    static const std::set<std::string> chinese = shippedKeys("ch");
    static const std::set<std::string> english = shippedKeys("en");
    for (const CultrureService::MissingText& miss : CultrureService::takeMissingTexts()) {
        std::string lacking;
        if (chinese.count(miss.key) == 0) lacking += " ch/data.xml";
        if (english.count(miss.key) == 0) lacking += " en/data.xml";
        if (lacking.empty()) continue;
        ADD_FAILURE() << "text key \"" << miss.key << "\" asked at " << miss.where << " has no text in"
                      << lacking;
    }
}

}  // namespace testsupport
