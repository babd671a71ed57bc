#pragma once
// The pages of the maker's web site that the app shows in its web view: the user
// agreement, the privacy statement, the help and feedback pages and the building
// guide, in English and Chinese. Plain HTML a person can read.
#include <string>

namespace sim {

class SitePages {
public:
    // The page at `path` (e.g. "/HelpCenter/privacyStatement") in the language
    // ("ch" or anything else for English); empty when the site has no such page.
    static std::string page(const std::string& path, const std::string& language);
    // The page of one program of the program hall, in Chinese or English: its address
    // names no language, so the site answers in the one the web view asks for.
    static std::string hallProgram(const std::string& name, const std::string& category,
                                   const std::string& categoryChinese, bool chinese);
};

}  // namespace sim
