/*
 * Tracks page loads as a history list with current_ as the index of the page shown, -1 before the
 * first load. New loads and reload pass through startLoading, which may be refused, while goBack
 * and goForward only move the index. Loads by address then reach fetchCurrent, which sends a
 * request when fetching is on and the address is http or https. The reply fills html_ and
 * pageText_ and calls finishLoading; without a request, loading_ stays true until finishLoading or
 * stopLoading is called from outside.
 */
#include "engine/ui/WebView.h"

#include "engine/Application.h"

#include <cctype>
#include <cstring>
#include <utility>

#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"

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
    // Reached only when the address is accepted, so a refused load leaves the flag, the count and
    // the history as they were.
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
    // With three entries and current_ at 0, the list has been cut to one; this makes it two, and
    // current_ becomes 1.
    history_.push_back(url);
    current_ = static_cast<long>(history_.size()) - 1;
    html_.clear();
    fetchCurrent();
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
    if (!startLoading(baseURL)) return;
    html_ = html;
    if (current_ + 1 < static_cast<long>(history_.size()))
        history_.resize(static_cast<std::size_t>(current_ + 1));
    history_.push_back(baseURL);
    current_ = static_cast<long>(history_.size()) - 1;
    pageText_ = textOfHtml(html);
}

void WebView::loadFile(const std::string& fileName) {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(fileName);
    // A name that cannot be resolved is used as given. The file prefix fails the http test in
    // fetchCurrent, so no request is sent.
    loadURL("file://" + (fullPath.empty() ? fileName : fullPath));
}

void WebView::reload() {
    if (current_ < 0) return;
    if (startLoading(history_[static_cast<std::size_t>(current_)])) fetchCurrent();
}

// Does not ask the should-start handler, and leaves the list whole so that goForward can return.
void WebView::goBack() {
    if (!canGoBack()) return;
    --current_;
    loading_ = true;
    ++loadCount_;
    fetchCurrent();
}

void WebView::goForward() {
    if (!canGoForward()) return;
    ++current_;
    loading_ = true;
    ++loadCount_;
    fetchCurrent();
}

namespace {

bool& fetchPages() {
    static bool fetch = false;
    return fetch;
}

// The largest page kept: a help page is a few kilobytes.
constexpr std::size_t kPageLimit = 256 * 1024;

}  // namespace

void WebView::setFetchPages(bool fetch) { fetchPages() = fetch; }

bool WebView::isFetchPages() { return fetchPages(); }

void WebView::fetchCurrent() {
    const std::string url = getURL();
    // Raised even when nothing is fetched below, so that a reply still on its way for an earlier
    // address no longer matches.
    ++fetchSerial_;
    // rfind with position 0 can match only at the very start, which makes it a prefix test.
    if (!fetchPages() || (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)) return;
    pageText_.clear();
    auto* request = new HttpRequest();
    request->setUrl(url);
    request->setRequestType(HttpRequest::Type::GET);
    // As a phone's web view does, the page is asked for in the phone's language.
    request->setHeaders({"Accept-Language: " + Application::getCurrentLanguageCode()});
    // The reply finds the view only while it lives and still waits for this address.
    RefPtr<WebView> keep(this);
    const unsigned int serial = fetchSerial_;
    // The captured keep holds a reference, so the view lives at least as long as this callback. A
    // reply is dropped when a later fetchCurrent raised the serial or when stopLoading cleared
    // loading_.
    request->setResponseCallback([keep, serial](HttpClient*, HttpResponse* response) {
        WebView* view = keep.get();
        // A page taken off the screen meanwhile tells nobody: its handlers may belong
        // to a screen that is gone.
        if (view->fetchSerial_ != serial || !view->loading_ || !view->isRunning()) return;
        const bool ok = response && response->isSucceed() && response->getResponseCode() == 200;
        if (ok) {
            std::string body = response->getResponseDataString();
            if (body.size() > kPageLimit) body.resize(kPageLimit);
            view->html_ = body;
            view->pageText_ = textOfHtml(body);
        } else {
            log("WebView: the page could not be loaded (code %ld)",
                response ? response->getResponseCode() : 0L);
        }
        view->finishLoading(ok);
    });
    HttpClient::getInstance()->send(request);
    request->release();
}

// Reads the page in one pass, with out holding the text so far. "<h1>Hi</h1><p>A  &amp; B</p>"
// gives "Hi", an empty line, then "A & B": the opening tags add nothing, the double blank shrinks
// to one, and the breaks after the last paragraph are trimmed.
std::string WebView::textOfHtml(const std::string& html) {
    static const char* const kBlockEnds[] = {"p",  "/p",  "br", "br/", "div", "/div", "h1", "/h1",
                                             "h2", "/h2", "h3", "/h3", "li",  "/li",  "tr", "/tr"};
    static const std::pair<const char*, const char*> kEntities[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", " "}};
    std::string out;
    bool skipping = false;  // inside a script or style element
    std::size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<') {
            const std::size_t end = html.find('>', i);
            // A tag that is never closed, as when the size limit cut the page inside it, ends the
            // scan; the text gathered so far is kept.
            if (end == std::string::npos) break;
            std::string tag = html.substr(i + 1, end - i - 1);
            // Attributes are cut off so that the name alone is compared: "<br />" becomes "br",
            // while "<br/>" stays "br/" and has its own entry in the list.
            const std::size_t space = tag.find_first_of(" \t\r\n");
            if (space != std::string::npos) tag.resize(space);
            for (char& ch : tag) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            // Scripts, styles and the window title are not part of what the page shows.
            if (tag == "script" || tag == "style" || tag == "title") skipping = true;
            if (tag == "/script" || tag == "/style" || tag == "/title") skipping = false;
            for (const char* block : kBlockEnds) {
                // A break is added only after text, so "a<br><br>b" gives a single line break.
                if (tag == block && !out.empty() && out.back() != '\n') {
                    while (!out.empty() && out.back() == ' ') out.pop_back();
                    out += '\n';
                }
            }
            // A paragraph or heading ends with an empty line, as a browser spaces them.
            const bool paragraphEnd = tag == "/p" || tag == "/h1" || tag == "/h2" || tag == "/h3";
            // The block step has just left a line break at the end; a second one is added unless
            // the character before it is already a break.
            if (paragraphEnd && out.size() >= 1 && (out.size() < 2 || out[out.size() - 2] != '\n'))
                out += '\n';
            i = end + 1;
            continue;
        }
        if (skipping) {
            ++i;
            continue;
        }
        // Each entity is decoded once, since i moves past it: "&amp;lt;" becomes "&lt;" and not
        // "<". A name that is not in the table falls through, and its "&" is copied as it stands.
        if (c == '&') {
            bool decoded = false;
            for (const auto& [name, text] : kEntities) {
                if (html.compare(i, std::strlen(name), name) == 0) {
                    out += text;
                    i += std::strlen(name);
                    decoded = true;
                    break;
                }
            }
            if (decoded) continue;
        }
        // Blanks at the start of the text or of a line are dropped, and a run inside a line leaves
        // one space.
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!out.empty() && out.back() != ' ' && out.back() != '\n') out += ' ';
            ++i;
            continue;
        }
        out += c;
        ++i;
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '\n')) out.pop_back();
    return out;
}

std::string WebView::getURL() const {
    return current_ >= 0 ? history_[static_cast<std::size_t>(current_)] : std::string();
}

void WebView::finishLoading(bool success) {
    if (!loading_) return;
    // Cleared before the handler runs, so a load started by the handler keeps its own loading
    // state, and a repeated call does nothing.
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
