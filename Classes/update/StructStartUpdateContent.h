#pragma once
// One item of the update-all list.
#include <string>

struct StructStartUpdateContent {
    std::string nameCh;    // name shown in Chinese
    std::string nameEn;    // name shown in English
    std::string detail;    // second text of the row, every language
    std::string promptCh;  // information text, Chinese
    std::string promptEn;  // information text, English
};
