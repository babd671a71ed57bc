/*
 * Builds small HTML documents as strings: fixed site texts looked up by path, and a page put
 * together from a program's name and category. page() finds the path in a constant table, picks
 * one of two languages by index and turns the body text into paragraphs. Table texts and caller's
 * arguments go through escape() on their way into the markup. No state changes between calls, so
 * they can come in any order.
 */
#include "server/SitePages.h"

namespace sim {

namespace {

// One language index serves both arrays, so title and body must keep the same order. A '|' always
// splits a body and cannot appear as text in it.
struct Page {
    const char* path;
    const char* title[2];  // English, Chinese
    const char* body[2];   // paragraphs separated by '|'
};

// Paths are matched whole and by case: "/feedback/userHelp" and "/Feedback/index" differ in their
// first letter, and a trailing slash or a query would not match.
const Page kPages[] = {
    {"/HelpCenter/privacyStatement",
     {"Privacy statement", "隐私声明"},
     {"This statement says what the app keeps about you and why.|"
      "The app keeps your sign-in, your saved programs and your settings on this phone. "
      "It sends the maker's server your account id when you sign in, the programs you share "
      "and how long the app was used, so that your programs follow you to a new phone. "
      "With each sign-in record it sends where the phone was, when the phone lets it know.|"
      "The app never sends your contacts or your photos. "
      "You can sign out at any time in the settings; your programs stay on this phone.|"
      "Agree to go on using the app, or disagree to leave it.",
      "本声明说明应用保存您的哪些信息以及原因。|"
      "应用在本机保存您的登录信息、已保存的程序和设置。登录时，应用向服务器发送您的账号编号、"
      "您分享的程序和使用时长，以便您的程序随您转到新手机。在手机允许时，每条登录记录还会附带手机所在的位置。"
      "|"
      "应用从不发送您的通讯录或照片。您可以随时在设置中退出登录；您的程序仍保留在本机。|"
      "同意后继续使用本应用，不同意则退出。"}},
    {"/HelpCenter/userAgreement",
     {"User agreement", "用户协议"},
     {"By using the app you agree to use the kit and its programs as the building manual says.|"
      "Programs you share in the hall may be seen by other users of the kit.",
      "使用本应用即表示您同意按照搭建手册使用套件及其程序。|您在大厅分享的程序可能被套件的其他用户看到。"}},
    {"/HelpCenter/buildingGuide",
     {"Building guide", "搭建指南"},
     {"Choose a model in the build manual and follow its pages one by one.|"
      "Connect the controller with Bluetooth before you run a program.",
      "在搭建手册中选择一个模型，逐页照做。|运行程序前，请先用蓝牙连接主控。"}},
    {"/feedback/userHelp",
     {"Common problems", "常见问题"},
     {"The robot is not found: switch the controller on and keep it near the phone.|"
      "A program does not start: check that the controller is connected and charged.",
      "找不到机器人：打开主控并放在手机附近。|程序无法运行：检查主控已连接并且电量充足。"}},
    {"/Feedback/index",
     {"Feedback", "意见反馈"},
     {"Tell us what works and what does not: write to the maker's support from this page.",
      "告诉我们哪些好用、哪些不好用：请在本页给客服留言。"}},
};

// Works byte by byte, which leaves UTF-8 Chinese intact: the bytes of a multi-byte character are
// all 0x80 or above and never equal one of the three characters replaced. Quotes pass unchanged,
// so the result belongs between tags, not inside an attribute value.
std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string SitePages::page(const std::string& path, const std::string& language) {
    // Only the exact text "ch" selects Chinese; "zh", "CH" or an empty string gives English.
    const int l = language == "ch" ? 1 : 0;
    for (const Page& p : kPages) {
        if (path != p.path) continue;
        std::string html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + escape(p.title[l]) +
                           "</title></head><body><h1>" + escape(p.title[l]) + "</h1>";
        std::string body = p.body[l];
        std::size_t start = 0;
        // With "One|Two" the first bar is at 3, giving "One" and start 4; no further bar is found,
        // so "Two" ends the loop. The "<=" lets a body ending in '|' give a last empty paragraph.
        while (start <= body.size()) {
            const std::size_t bar = body.find('|', start);
            const std::string paragraph =
                body.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
            html += "<p>" + escape(paragraph) + "</p>";
            // Must come before the step below: npos + 1 wraps to 0 and would start the body again.
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        return html + "</body></html>";
    }
    return std::string();
}

std::string SitePages::hallProgram(const std::string& name, const std::string& category,
                                   const std::string& categoryChinese, bool chinese) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + escape(name) +
           "</title></head><body><h1>" + escape(name) + "</h1><p>" +
           escape(chinese ? categoryChinese : category) + "</p><p>" +
           (chinese ? "程序大厅分享的程序，下载后可在积木编程中打开。"
                    : "A program shared in the program hall. Download it to open it in the block editor.") +
           "</p></body></html>";
}

}  // namespace sim
