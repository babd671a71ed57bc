#include "engine/ui/WebView.h"

#include "engine/FileUtils.h"

namespace engine {
namespace ui {

WebView* WebView::create() { return createAndInit<WebView>(); }

WebView::WebView() { ignoreSize_ = false; }

bool WebView::init() { return Widget::init(); }

bool WebView::startLoading(const std::string& url) {
    if (onShouldStart_) {
        ShouldStartLoading callback = onShouldStart_;
        if (!callback(this, url)) return false;
    }
    loading_ = true;
    ++loadCount_;
    return true;
}

void WebView::loadURL(const std::string& url) { loadURL(url, false); }

void WebView::loadURL(const std::string& url, bool cleanCachedData) {
    if (!startLoading(url)) return;
    if (cleanCachedData) cacheCleaned_ = true;
    // A new page drops the pages ahead of the current one.
    if (current_ + 1 < static_cast<long>(history_.size()))
        history_.resize(static_cast<std::size_t>(current_ + 1));
    history_.push_back(url);
    current_ = static_cast<long>(history_.size()) - 1;
    html_.clear();
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
    if (!startLoading(baseURL)) return;
    html_ = html;
    if (current_ + 1 < static_cast<long>(history_.size()))
        history_.resize(static_cast<std::size_t>(current_ + 1));
    history_.push_back(baseURL);
    current_ = static_cast<long>(history_.size()) - 1;
}

void WebView::loadFile(const std::string& fileName) {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(fileName);
    loadURL("file://" + (fullPath.empty() ? fileName : fullPath));
}

void WebView::reload() {
    if (current_ < 0) return;
    startLoading(history_[static_cast<std::size_t>(current_)]);
}

void WebView::goBack() {
    if (!canGoBack()) return;
    --current_;
    loading_ = true;
    ++loadCount_;
}

void WebView::goForward() {
    if (!canGoForward()) return;
    ++current_;
    loading_ = true;
    ++loadCount_;
}

std::string WebView::getURL() const {
    return current_ >= 0 ? history_[static_cast<std::size_t>(current_)] : std::string();
}

void WebView::finishLoading(bool success) {
    if (!loading_) return;
    loading_ = false;
    RefPtr<WebView> keep(this);
    UrlCallback callback = success ? onDidFinish_ : onDidFail_;
    if (callback) callback(this, getURL());
}

void WebView::receiveJSCall(const std::string& url) {
    if (!onJSCallback_) return;
    RefPtr<WebView> keep(this);
    UrlCallback callback = onJSCallback_;
    callback(this, url);
}

std::string WebView::getDescription() const { return "WebView"; }

}  // namespace ui
}  // namespace engine
