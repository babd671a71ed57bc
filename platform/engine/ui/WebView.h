#pragma once
// A web page in the app. The stand-in has no browser: it records what was
// asked (addresses, pages, scripts) and keeps the history. With fetching on
// (the desktop app), an http address is fetched and its text kept to be shown;
// otherwise, as in the tests, the page's part is played with finishLoading. The
// should-start handler may refuse an address, which is then not loaded.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

class WebView : public Widget {
public:
    using UrlCallback = std::function<void(WebView* sender, const std::string& url)>;
    using ShouldStartLoading = std::function<bool(WebView* sender, const std::string& url)>;

    static WebView* create();

    WebView();
    ~WebView() override = default;
    bool init() override;

    void loadURL(const std::string& url);
    void loadURL(const std::string& url, bool cleanCachedData);
    void loadHTMLString(const std::string& html, const std::string& baseURL = "");
    void loadFile(const std::string& fileName);
    void reload();
    void stopLoading() { loading_ = false; }
    bool canGoBack() const { return current_ > 0; }
    bool canGoForward() const { return current_ + 1 < static_cast<long>(history_.size()); }
    void goBack();
    void goForward();
    void evaluateJS(const std::string& js) { scripts_.push_back(js); }
    void setScalesPageToFit(bool fit) { scalesPageToFit_ = fit; }
    bool isScalesPageToFit() const { return scalesPageToFit_; }
    void setJavascriptInterfaceScheme(const std::string& scheme) { scheme_ = scheme; }
    const std::string& getJavascriptInterfaceScheme() const { return scheme_; }

    void setOnShouldStartLoading(const ShouldStartLoading& callback) { onShouldStart_ = callback; }
    void setOnDidFinishLoading(const UrlCallback& callback) { onDidFinish_ = callback; }
    void setOnDidFailLoading(const UrlCallback& callback) { onDidFail_ = callback; }
    void setOnJSCallback(const UrlCallback& callback) { onJSCallback_ = callback; }

    // The address shown now; empty before the first load.
    std::string getURL() const;
    const std::string& getHTMLString() const { return html_; }
    const std::vector<std::string>& getHistory() const { return history_; }
    const std::vector<std::string>& getEvaluatedScripts() const { return scripts_; }
    bool isLoading() const { return loading_; }
    unsigned int getLoadCount() const { return loadCount_; }
    bool wasCacheCleaned() const { return cacheCleaned_; }

    // The page's part: ends the current load, then tells the finish or fail handler.
    void finishLoading(bool success);
    // Fetching of http pages, for every web view; off at first.
    static void setFetchPages(bool fetch);
    static bool isFetchPages();
    // The readable text of the page shown: its headings and paragraphs, without markup;
    // empty until a fetched page arrives.
    const std::string& getPageText() const { return pageText_; }
    // The text a reader sees of an HTML page: tags dropped, block ends as line
    // breaks (an empty line after a paragraph or heading), entities of the common characters decoded, runs of
    // blanks as one.
    static std::string textOfHtml(const std::string& html);
    // A script of the page calling the app through the interface scheme.
    void receiveJSCall(const std::string& url);

    std::string getDescription() const override;
    std::string getDebugText() const override { return getURL(); }

private:
    bool startLoading(const std::string& url);
    // Fetches the current address when fetching is on and it is an http one.
    void fetchCurrent();

    std::vector<std::string> history_;
    long current_ = -1;
    std::string html_;
    std::string pageText_;
    unsigned int fetchSerial_ = 0;
    std::vector<std::string> scripts_;
    std::string scheme_;
    bool scalesPageToFit_ = false;
    bool loading_ = false;
    bool cacheCleaned_ = false;
    unsigned int loadCount_ = 0;
    ShouldStartLoading onShouldStart_;
    UrlCallback onDidFinish_;
    UrlCallback onDidFail_;
    UrlCallback onJSCallback_;
};

}  // namespace ui
}  // namespace engine
