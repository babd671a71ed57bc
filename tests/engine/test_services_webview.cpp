// The web view shows the text of the page it is given: fetched over HTTP when
// fetching is on, its markup dropped so a person can read it.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/HttpClient.h"
#include "engine/Scene.h"
#include "engine/ui/WebView.h"
#include "services_net_support.h"
#include "support/EngineFixture.h"

namespace {

using engine::ui::WebView;
using netsupport::drainUntil;

// Gives the tests below a loopback server with one page and a web view already in the scene. The
// finish and fail callbacks append the URL they get to finished_ or failed_, so a test loads a
// page, waits until it stops loading and then reads which list grew.
class WebViewPageTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The markup is chosen to exercise the text extraction: a title and a style block to leave
        // out, an entity to decode, and a run of spaces and a newline to collapse.
        server_.server().Get("/privacy", [this](const httplib::Request& req, httplib::Response& res) {
            const std::lock_guard<std::mutex> lock(askedLock_);
            asked_.push_back(req.get_header_value("Accept-Language"));
            res.set_content(
                "<html><head><title>Privacy</title><style>p{color:red}</style></head>"
                "<body><h1>Privacy &amp; you</h1><p>We keep   your\n programs.</p>"
                "<p>Nothing&nbsp;else.</p></body></html>",
                "text/html");
        });
        ASSERT_TRUE(server_.start());
        // A static switch shared by all web views, which is why TearDown turns it off again.
        WebView::setFetchPages(true);
        page_ = WebView::create();
        page_->setContentSize(engine::Size(400, 300));
        page_->setOnDidFinishLoading([this](WebView*, const std::string& url) { finished_.push_back(url); });
        page_->setOnDidFailLoading([this](WebView*, const std::string& url) { failed_.push_back(url); });
        scene()->addChild(page_);
    }
    void TearDown() override {
        WebView::setFetchPages(false);
        // The client goes while the server is still up; the scene and engine go last, in the
        // reverse of the order SetUp built them.
        engine::HttpClient::destroyInstance();
        server_.stop();
        EngineFixture::TearDown();
    }

    netsupport::LoopbackServer server_;
    // Held without a retain of its own; the scene keeps it alive after addChild.
    WebView* page_ = nullptr;
    std::vector<std::string> finished_;
    std::vector<std::string> failed_;
    // The languages the pages were asked in, by the server's thread.
    std::mutex askedLock_;
    std::vector<std::string> asked_;
};

// As a phone's web view does, a page is asked for in the phone's language.
TEST_F(WebViewPageTest, APageIsAskedForInThePhonesLanguage) {
    const engine::Application::LanguageType phone = engine::Application::getCurrentLanguage();
    for (const auto language :
         {engine::Application::LanguageType::CHINESE, engine::Application::LanguageType::ENGLISH}) {
        engine::Application::setCurrentLanguage(language);
        page_->loadURL(server_.url("/privacy"));
        // Waiting inside the loop keeps the two requests in order, so "zh" is recorded before
        // "en".
        ASSERT_TRUE(drainUntil([this] { return !page_->isLoading(); }));
    }
    engine::Application::setCurrentLanguage(phone);
    const std::lock_guard<std::mutex> lock(askedLock_);
    EXPECT_EQ(asked_, (std::vector<std::string>{"zh", "en"}));
}

TEST_F(WebViewPageTest, AFetchedPageShowsItsTextAndFinishes) {
    page_->loadURL(server_.url("/privacy"));
    // The reply is handled when the engine's queue is drained, so the page must still be loading
    // here, however fast the loopback answers.
    EXPECT_TRUE(page_->isLoading());
    ASSERT_TRUE(drainUntil([this] { return !page_->isLoading(); }));
    EXPECT_EQ(finished_, std::vector<std::string>{server_.url("/privacy")});
    EXPECT_TRUE(failed_.empty());
    EXPECT_EQ(page_->getPageText(), "Privacy & you\n\nWe keep your programs.\n\nNothing else.");
}

TEST_F(WebViewPageTest, AMissingPageFailsAndShowsNoText) {
    page_->loadURL(server_.url("/nowhere"));
    ASSERT_TRUE(drainUntil([this] { return !page_->isLoading(); }));
    EXPECT_TRUE(finished_.empty());
    // The server has no such route and answers 404; a reply that arrives with an error status
    // counts as a failure.
    EXPECT_EQ(failed_, std::vector<std::string>{server_.url("/nowhere")});
    EXPECT_EQ(page_->getPageText(), "");
}

TEST_F(WebViewPageTest, APageTakenOffTheScreenBeforeItsReplyTellsNobody) {
    // Removing the page drops the scene's hold on it, so this retain keeps it valid for the checks
    // below; the release at the end balances it.
    page_->retain();
    page_->loadURL(server_.url("/privacy"));
    page_->removeFromParent();
    ASSERT_TRUE(netsupport::waitForPosted());  // the reply is on its way to the engine thread
    engine::engineRunQueue().drain();
    EXPECT_FALSE(page_->isLoading() && !page_->getPageText().empty());
    EXPECT_TRUE(finished_.empty());
    EXPECT_TRUE(failed_.empty());
    page_->release();
}

TEST_F(WebViewPageTest, WithoutFetchingThePageWaitsForItsPartToBePlayed) {
    // Undoes what SetUp switched on. The load then stays pending over the frames until
    // finishLoading(true) ends it, and the callback has run by the time that call returns.
    WebView::setFetchPages(false);
    page_->loadURL(server_.url("/privacy"));
    testsupport::stepFrames(5);
    EXPECT_TRUE(page_->isLoading());
    page_->finishLoading(true);
    EXPECT_EQ(finished_.size(), 1u);
}

TEST(WebViewText, MarkupGivesWayToReadableText) {
    struct Case {
        const char* html;
        const char* text;
    };
    // Paragraphs are parted by a blank line, div, li and br by a single newline. A "<p>" inside a
    // script is not taken for a tag, and an unclosed tag at the end is dropped along with the
    // space before it.
    const Case cases[] = {
        {"plain", "plain"},
        {"<p>one</p><p>two</p>", "one\n\ntwo"},
        {"<div>one</div><div>two</div>", "one\ntwo"},
        {"a<br>b<br/>c", "a\nb\nc"},
        {"<script>var x = '<p>';</script>shown", "shown"},
        {"&lt;tag&gt; &quot;q&quot; &#39;s&#39;", "<tag> \"q\" 's'"},
        {"  lots \t of\r\n  space  ", "lots of space"},
        {"<ul><li>first</li><li>second</li></ul>", "first\nsecond"},
        {"cut <b", "cut"},
        {"<p>中文 页面</p>", "中文 页面"},
        {"<title>Window</title><h1>Shown</h1>", "Shown"},
    };
    for (const Case& c : cases) EXPECT_EQ(WebView::textOfHtml(c.html), c.text) << c.html;
}

}  // namespace
