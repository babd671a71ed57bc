// Copies of node trees and layouts kept as prototypes: a copy is what
// building the tree again gives; what cannot be copied is built instead.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ComExtensionData.h"
#include "engine/Component.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FontMetrics.h"
#include "engine/LayoutLoader.h"
#include "engine/LayoutPrototype.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "rapidjson/document.h"
#include "support/NodeCompare.h"
#include "widgets_support.h"

namespace {

using engine::LayoutLoader;
using engine::LayoutPrototype;
using engine::Node;
using engine::RefPtr;
namespace ui = engine::ui;

// Every kind a block face uses, with pictures, texts, sizes and flags.
const char* const kFace = R"({
  "type": "Node", "name": "face", "children": [
    {"type": "ImageView", "name": "img_frame", "image": "ui/frame.png", "scale9": true,
     "capInsets": [4, 4, 8, 8], "size": [120, 60], "anchor": [0, 1], "opacity": 200,
     "color": [10, 20, 30], "custom": "frame", "children": [
      {"type": "Button", "name": "btn_a", "image": "ui/btn.png", "pressedImage": "ui/btn_on.png",
       "disabledImage": "ui/btn_off.png", "scale9": true, "capInsets": [2, 2, 4, 4], "size": [50, 40],
       "position": [30, 30], "text": "Go", "font": "fonts/LanTing_Regular.ttf", "fontSize": 18,
       "textColor": [1, 2, 3, 128], "zOrder": 2, "tag": 7},
      {"type": "Button", "name": "btn_b", "touchEnabled": false, "enabled": false, "text": "B"},
      {"type": "Button", "name": "btn_c", "image": "ui/btn.png"},
      {"type": "Text", "name": "txt_a", "text": "Hello world", "font": "fonts/LanTing_Regular.ttf",
       "fontSize": 20, "size": [60, 50], "hAlign": "center", "vAlign": "bottom",
       "textColor": [9, 9, 9], "rotation": 15, "scale": [2, 0.5]},
      {"type": "Text", "name": "txt_b", "text": "x", "visible": false, "zOrder": -1},
      {"type": "Node", "name": "group", "children": [{"type": "ImageView", "name": "img_none"}]}
    ]}
  ]
})";

class CopyTest : public widgetstest::WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        writePicture("ui/frame.png", 64, 32);
        writePicture("ui/btn.png", 100, 80);
        writePicture("ui/btn_on.png", 100, 80);
        writePicture("ui/btn_off.png", 100, 80);
    }

    static std::unique_ptr<rapidjson::Document> parse(const char* json) {
        auto document = std::make_unique<rapidjson::Document>();
        document->Parse(json);
        EXPECT_FALSE(document->HasParseError());
        return document;
    }

    static Node* fresh(const char* json) { return LayoutLoader::createNodeFromText(json, "test"); }
};

TEST_F(CopyTest, ACopyOfALayoutIsWhatBuildingItAgainGives) {
    LayoutPrototype faces(parse(kFace), "face");
    RefPtr<Node> first = faces.create();
    ASSERT_NE(faces.getPrototype(), nullptr);
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    textures->clearRequestedNames();
    RefPtr<Node> built = fresh(kFace);
    const std::vector<std::string> builtPictures = textures->getRequestedNames();
    textures->clearRequestedNames();
    RefPtr<Node> copy = faces.create();
    EXPECT_EQ(textures->getRequestedNames(), builtPictures);
    EXPECT_EQ(builtPictures.size(), 5u);

    testsupport::expectSameTree(first.get(), built.get());
    testsupport::expectSameTree(copy.get(), built.get());
    auto* button = copy->findChildByName<ui::Button*>("btn_a");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getRendererPressed()->getSprite()->getTexture(),
              textures->getTextureForKey("ui/btn_on.png"));
    EXPECT_EQ(button->getTitleText(), "Go");
}

// Copies share their names and picture paths until one is changed.
TEST_F(CopyTest, ChangingACopyLeavesThePrototypeAndOtherCopiesAlone) {
    LayoutPrototype faces(parse(kFace), "face");
    faces.create();
    RefPtr<Node> copy = faces.create();
    RefPtr<Node> other = faces.create();
    auto* frame = copy->findChildByName<ui::ImageView*>("img_frame");
    auto* button = copy->findChildByName<ui::Button*>("btn_a");
    auto* text = copy->findChildByName<ui::Text*>("txt_a");
    ASSERT_TRUE(frame && button && text);
    frame->setName("img_renamed");
    frame->loadTexture("ui/btn.png");
    button->loadTextureNormal("ui/frame.png");
    text->setFontName("fonts/Other.ttf");
    EXPECT_EQ(frame->getName(), "img_renamed");
    EXPECT_EQ(frame->getRenderFile(), "ui/btn.png");
    EXPECT_EQ(button->getNormalFile(), "ui/frame.png");

    for (const Node* unchanged : {faces.getPrototype(), static_cast<const Node*>(other.get())}) {
        ASSERT_NE(unchanged->getChildByName("img_frame"), nullptr);
        EXPECT_EQ(unchanged->getChildByName("img_renamed"), nullptr);
        const auto* keptFrame = unchanged->findChildByName<ui::ImageView*>("img_frame");
        const auto* keptButton = unchanged->findChildByName<ui::Button*>("btn_a");
        const auto* keptText = unchanged->findChildByName<ui::Text*>("txt_a");
        ASSERT_TRUE(keptFrame && keptButton && keptText);
        EXPECT_EQ(keptFrame->getRenderFile(), "ui/frame.png");
        EXPECT_EQ(keptButton->getNormalFile(), "ui/btn.png");
        EXPECT_EQ(keptText->getFontName(), "fonts/LanTing_Regular.ttf");
    }
    testsupport::expectSameTree(other.get(), fresh(kFace));
}

TEST_F(CopyTest, APrototypeTakesNoTouchesAndACopyTakesItsOwn) {
    LayoutPrototype faces(parse(kFace), "face");
    faces.create();
    RefPtr<Node> copy = faces.create();
    const auto* kept = faces.getPrototype()->findChildByName<ui::Button*>("btn_a");
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(kept->getTouchListener(), nullptr);
    EXPECT_FALSE(kept->getTouchListener()->isRegistered());

    auto* button = copy->findChildByName<ui::Button*>("btn_a");
    ASSERT_NE(button, nullptr);
    std::vector<ui::Widget::TouchEventType> events;
    button->addTouchEventListener([&](engine::Ref* sender, ui::Widget::TouchEventType type) {
        EXPECT_EQ(sender, button);
        events.push_back(type);
    });
    copy->setPosition(300.0f, 300.0f);
    scene()->addChild(copy.get());
    step();
    ASSERT_TRUE(tap(button));
    EXPECT_EQ(events, (std::vector<ui::Widget::TouchEventType>{ui::Widget::TouchEventType::BEGAN,
                                                               ui::Widget::TouchEventType::ENDED}));
    EXPECT_FALSE(kept->getTouchListener()->isRegistered());
}

TEST_F(CopyTest, CopiesMadeAfterAnEngineResetTakeTouches) {
    LayoutPrototype faces(parse(kFace), "face");
    faces.create();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        RefPtr<Node> copy = faces.create();
        auto* button = copy->findChildByName<ui::Button*>("btn_a");
        int ended = 0;
        button->addTouchEventListener([&](engine::Ref*, ui::Widget::TouchEventType type) {
            if (type == ui::Widget::TouchEventType::ENDED) ++ended;
        });
        copy->setPosition(300.0f, 300.0f);
        scene()->addChild(copy.get());
        step();
        ASSERT_TRUE(tap(button));
        EXPECT_EQ(ended, 1);
        copy->removeFromParent();
        // What the fixtures do between tests.
        TearDown();
        engine::Director::getInstance()->restart();
        SetUp();
    }
}

TEST_F(CopyTest, WhatCannotBeCopiedIsBuiltEveryTime) {
    // A slider cannot be copied.
    const char* const slider =
        R"({"type": "Node", "children": [{"type": "Slider", "name": "s", "percent": 40}]})";
    LayoutPrototype sliders(parse(slider), "slider");
    RefPtr<Node> a = sliders.create();
    RefPtr<Node> b = sliders.create();
    EXPECT_EQ(sliders.getPrototype(), nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a->getChildByName("s"), b->getChildByName("s"));

    // A build that logs logs every time.
    const char* const missing = R"({"type": "ImageView", "name": "i", "image": "ui/none.png"})";
    LayoutPrototype pictures(parse(missing), "missing");
    for (int i = 0; i < 2; ++i) {
        engine::Log::clearRecent();
        RefPtr<Node> node = pictures.create();
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(engine::Log::recentContains("ui/none.png"));
    }
    EXPECT_EQ(pictures.getPrototype(), nullptr);

    // A malformed layout gives null, logged, every time.
    LayoutPrototype broken(parse(R"({"type": "Node", "tag": "seven"})"), "broken");
    for (int i = 0; i < 2; ++i) {
        engine::Log::clearRecent();
        EXPECT_EQ(broken.create(), nullptr);
        EXPECT_TRUE(engine::Log::recentContains("broken is malformed"));
    }
}

TEST_F(CopyTest, OtherFontsOrPictureSizesMakeANewPrototype) {
    LayoutPrototype faces(parse(kFace), "face");
    faces.create();
    const std::string latin = engine::FontMetrics::latinFontFile();
    const std::string cjk = engine::FontMetrics::cjkFontFile();
    engine::FontMetrics::setFontFiles("", "");
    RefPtr<Node> copy = faces.create();
    RefPtr<Node> built = fresh(kFace);
    engine::FontMetrics::setFontFiles(latin, cjk);
    testsupport::expectSameTree(copy.get(), built.get());

    // The pictures measure in points by the content scale.
    engine::Director::getInstance()->setContentScaleFactor(1.0f);
    copy = faces.create();
    built = fresh(kFace);
    testsupport::expectSameTree(copy.get(), built.get());
    EXPECT_FLOAT_EQ(copy->findChildByName<ui::Button*>("btn_c")->getContentSize().width, 100.0f);
    engine::Director::getInstance()->setContentScaleFactor(2.0f);
}

TEST_F(CopyTest, ATreeHoldingWhatACopyCannotShareIsNotCopied) {
    RefPtr<Node> root = Node::create();
    ui::Button* button = ui::Button::create("ui/btn.png");
    root->addChild(button);
    ASSERT_NE(RefPtr<Node>(root->clone()), nullptr);

    button->addClickEventListener([](engine::Ref*) {});
    EXPECT_EQ(root->clone(), nullptr);
    button->addClickEventListener(nullptr);
    button->setUserObject(Node::create());
    EXPECT_EQ(root->clone(), nullptr);
    button->setUserObject(nullptr);

    // A subclass that does not copy itself is not cut down to its base.
    class Badge : public ui::ImageView {};
    root->addChild(engine::createAndInit<Badge>());
    EXPECT_EQ(root->clone(), nullptr);
}

// Each of these, set on any node of a tree, keeps the tree from being copied;
// cleared again, it no longer does.
TEST_F(CopyTest, WhatACopyCannotShareStopsTheCopyOnlyWhileSet) {
    int data = 0;
    struct Case {
        const char* what;
        std::function<void(ui::Button*)> set;
        std::function<void(ui::Button*)> clear;
    };
    const Case cases[] = {
        {"user data", [&](ui::Button* b) { b->setUserData(&data); },
         [](ui::Button* b) { b->setUserData(nullptr); }},
        {"user object", [](ui::Button* b) { b->setUserObject(Node::create()); },
         [](ui::Button* b) { b->setUserObject(nullptr); }},
        {"touch callback",
         [](ui::Button* b) { b->addTouchEventListener([](engine::Ref*, ui::Widget::TouchEventType) {}); },
         [](ui::Button* b) { b->addTouchEventListener(nullptr); }},
        {"click callback", [](ui::Button* b) { b->addClickEventListener([](engine::Ref*) {}); },
         [](ui::Button* b) { b->addClickEventListener(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Node> root = Node::create();
        ui::Button* button = ui::Button::create("ui/btn.png");
        root->addChild(button);
        c.set(button);
        EXPECT_EQ(root->clone(), nullptr);
        c.clear(button);
        RefPtr<Node> copy = root->clone();
        ASSERT_NE(copy, nullptr);
        auto* copied = dynamic_cast<ui::Button*>(copy->getChildren().front());
        ASSERT_NE(copied, nullptr);
        EXPECT_EQ(copied->getUserData(), nullptr);
        EXPECT_EQ(copied->getUserObject(), nullptr);
    }
}

// A holder copies a shared sprite only while the sprite is nothing but its picture.
TEST_F(CopyTest, ASpriteHoldingMoreThanItsPictureIsNotCopiedAsOne) {
    RefPtr<engine::Sprite> sprite = engine::Sprite::create("ui/btn.png");
    ASSERT_NE(sprite, nullptr);
    auto copyShown = [&] {
        engine::Sprite* copy = sprite->copyShown();
        const bool made = copy != nullptr;
        if (copy) copy->release();
        return made;
    };
    EXPECT_TRUE(copyShown());
    int data = 0;
    sprite->setUserData(&data);
    EXPECT_FALSE(copyShown());
    sprite->setUserData(nullptr);
    EXPECT_TRUE(copyShown());
    sprite->setUserObject(Node::create());
    EXPECT_FALSE(copyShown());
    sprite->setUserObject(nullptr);
    EXPECT_TRUE(copyShown());
    sprite->addComponent(engine::Component::create("a"));
    EXPECT_FALSE(copyShown());
}

// Only the top of a copy waits in the pool: the copied children, renderers and
// components belong to what holds them from the start, so the copy's last
// release frees the whole tree.
TEST_F(CopyTest, OnlyTheTopOfACopyWaitsForTheEndOfTheFrame) {
    RefPtr<Node> built = fresh(kFace);
    ASSERT_NE(built.get(), nullptr);
    engine::AutoreleasePool& pool = engine::AutoreleasePool::getInstance();
    Node* copy = built->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(pool.contains(copy));
    EXPECT_EQ(copy->getReferenceCount(), 1u);

    auto* button = copy->findChildByName<ui::Button*>("btn_a");
    auto* frame = copy->findChildByName<ui::ImageView*>("img_frame");
    auto* text = copy->findChildByName<ui::Text*>("txt_a");
    ASSERT_TRUE(button && frame && text);
    const engine::Ref* parts[] = {copy->findChildByName("group"),
                                  copy->findChildByName("img_none"),
                                  button,
                                  frame,
                                  text,
                                  button->getRendererNormal(),
                                  button->getRendererPressed(),
                                  button->getTitleRenderer(),
                                  frame->getComponent(engine::ComExtensionData::COMPONENT_NAME)};
    for (const engine::Ref* part : parts) {
        ASSERT_NE(part, nullptr);
        EXPECT_FALSE(pool.contains(part));
        EXPECT_EQ(part->getReferenceCount(), 1u);
    }
    // The picture inside a renderer is the source's own until one of them changes it.
    auto* source = built->findChildByName<ui::Button*>("btn_a");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(button->getRendererNormal()->getSprite(), source->getRendererNormal()->getSprite());
}

// The copies of a nine-slice picture share its inner sprite: a change to it
// through one of them reaches neither the source nor the other copies, and
// the last holder changes it without a copy.
TEST_F(CopyTest, AChangedInnerPictureIsTheChangersOwn) {
    LayoutPrototype faces(parse(kFace), "face");
    faces.create();
    RefPtr<Node> copy = faces.create();
    RefPtr<Node> other = faces.create();
    auto renderer = [](const Node* tree) {
        return tree->findChildByName<ui::ImageView*>("img_frame")->getRenderer();
    };
    const engine::Sprite* shared = renderer(other.get())->getSprite();
    ASSERT_NE(shared, nullptr);
    ASSERT_EQ(renderer(copy.get())->getSprite(), shared);
    ASSERT_EQ(renderer(faces.getPrototype())->getSprite(), shared);

    engine::Sprite* changed = renderer(copy.get())->editSprite();
    ASSERT_NE(changed, shared);
    changed->setOpacity(99);
    EXPECT_EQ(changed->getTexture(), shared->getTexture());
    EXPECT_EQ(changed->getTextureName(), "ui/frame.png");
    EXPECT_EQ(shared->getOpacity(), 255);
    EXPECT_EQ(renderer(faces.getPrototype())->getSprite(), shared);
    testsupport::expectSameTree(other.get(), fresh(kFace));

    // A copy of the changed tree shares the changed sprite.
    RefPtr<Node> copyOfCopy = copy->clone();
    ASSERT_NE(copyOfCopy.get(), nullptr);
    EXPECT_EQ(renderer(copyOfCopy.get())->getSprite(), changed);
    EXPECT_EQ(renderer(copyOfCopy.get())->getSprite()->getOpacity(), 99);
    // Once no other holder is left, a change needs no copy.
    copyOfCopy = nullptr;
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(renderer(copy.get())->editSprite(), changed);

    // The widget's own calls that change the inner sprite go through the same door.
    const engine::Rect whole = shared->getTextureRect();
    auto* frame = other->findChildByName<ui::ImageView*>("img_frame");
    frame->setTextureRect(engine::Rect(0, 0, 16, 8));
    EXPECT_TRUE(renderer(other.get())->getSprite()->getTextureRect().equals(engine::Rect(0, 0, 16, 8)));
    EXPECT_TRUE(shared->getTextureRect().equals(whole));
    RefPtr<Node> later = faces.create();
    testsupport::expectSameTree(later.get(), fresh(kFace));
}

// A picture name that means another picture by now (a new skin) is not shared:
// the copy shows what the name means, as a build would.
TEST_F(CopyTest, ACopyShowsWhatItsPictureNameMeansNow) {
    LayoutPrototype faces(parse(kFace), "face");
    faces.create();
    RefPtr<Node> before = faces.create();
    const engine::Texture2D* old =
        before->findChildByName<ui::ImageView*>("img_frame")->getRenderer()->getSprite()->getTexture();
    engine::TextureCache::getInstance()->removeTextureForKey("ui/frame.png");
    RefPtr<Node> copy = faces.create();
    const engine::Sprite* now =
        copy->findChildByName<ui::ImageView*>("img_frame")->getRenderer()->getSprite();
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now->getTexture(), old);
    EXPECT_EQ(now->getTexture(), engine::TextureCache::getInstance()->getTextureForKey("ui/frame.png"));
    testsupport::expectSameTree(copy.get(), fresh(kFace));
}

// Another content scale makes the same pictures other sizes in points: a copy
// made after a change of scale is the tree a build gives at the new scale, even
// when copies were made at the old one before.
TEST_F(CopyTest, ACopyAfterAnotherContentScaleHasThePicturesSizesNow) {
    engine::Director* director = engine::Director::getInstance();
    const float scale = director->getContentScaleFactor();
    LayoutPrototype faces(parse(kFace), "face");
    faces.create();
    RefPtr<Node> before = faces.create();
    testsupport::expectSameTree(before.get(), fresh(kFace));
    for (const float other : {scale * 2.0f, scale}) {
        director->setContentScaleFactor(other);
        RefPtr<Node> copy = faces.create();
        RefPtr<Node> built = fresh(kFace);
        testsupport::expectSameTree(copy.get(), built.get());
        EXPECT_FLOAT_EQ(copy->findChildByName<ui::Button*>("btn_c")->getContentSize().width, 100.0f / other);
        EXPECT_FLOAT_EQ(copy->findChildByName<ui::ImageView*>("img_frame")
                            ->getRenderer()
                            ->getSprite()
                            ->getContentSize()
                            .width,
                        64.0f / other);
    }
    director->setContentScaleFactor(scale);
}

// New search paths (another skin) may make a picture name mean another file of
// the same size: a copy made then shows that file, as a build would, though the
// prototype shows the old one.
TEST_F(CopyTest, ACopyAfterNewSearchPathsShowsThePictureFoundNow) {
    LayoutPrototype faces(parse(kFace), "face");
    faces.create();
    RefPtr<Node> before = faces.create();
    auto picture = [](const Node* tree) {
        return tree->findChildByName<ui::ImageView*>("img_frame")->getRenderer()->getSprite()->getTexture();
    };
    const engine::Texture2D* old = picture(before.get());
    writePicture("skin/ui/frame.png", 64, 32);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({dir_.file("skin"), dir_.path()});

    RefPtr<Node> copy = faces.create();
    RefPtr<Node> built = fresh(kFace);
    ASSERT_NE(picture(built.get()), nullptr);
    EXPECT_NE(picture(built.get()), old);
    EXPECT_EQ(picture(copy.get()), picture(built.get()));
    testsupport::expectSameTree(copy.get(), built.get());
    EXPECT_EQ(picture(before.get()), old);
}

TEST_F(CopyTest, ButtonPartsMadeLateAreThoseMadeEarly) {
    // The same calls on two buttons, one with every part asked for first.
    auto configure = [](ui::Button* button) {
        button->setScale9Enabled(true);
        button->setCapInsetsPressedRenderer(engine::Rect(1.0f, 2.0f, 3.0f, 4.0f));
        button->setCapInsets(engine::Rect(5.0f, 6.0f, 7.0f, 8.0f));
        button->setCapInsetsDisabledRenderer(engine::Rect(9.0f, 9.0f, 1.0f, 1.0f));
        button->setContentSize(engine::Size(70.0f, 30.0f));
        button->setPressedActionEnabled(true);
        button->setHighlighted(true);
        button->setHighlighted(false);
        button->setEnabled(false);
        button->setEnabled(true);
    };
    RefPtr<ui::Button> late = ui::Button::create("ui/btn.png");
    RefPtr<ui::Button> early = ui::Button::create("ui/btn.png");
    early->getRendererPressed();
    early->getRendererDisabled();
    early->getTitleRenderer();
    configure(late.get());
    configure(early.get());
    testsupport::expectSameTree(late.get(), early.get());

    late->setHighlighted(true);
    early->setHighlighted(true);
    testsupport::expectSameTree(late.get(), early.get());
    EXPECT_FLOAT_EQ(late->getTitleRenderer()->getScale(), 1.1f);
    EXPECT_FALSE(late->getRendererPressed()->isVisible());
}

// A copy holds more than it shows: what it kept of how it was built (a size
// set before scale-9, the measured texts) shows once the tree is changed. The
// same calls on a copy and on a build leave the same trees.
TEST_F(CopyTest, ACopyTakesLaterChangesAsABuildTakesThem) {
    const auto image = [](Node* tree, const char* name) {
        return tree->findChildByName<ui::ImageView*>(name);
    };
    const auto button = [](Node* tree, const char* name) { return tree->findChildByName<ui::Button*>(name); };
    const auto text = [](Node* tree, const char* name) { return tree->findChildByName<ui::Text*>(name); };
    struct Change {
        const char* what;
        std::function<void(Node*)> apply;
    };
    const Change changes[] = {
        {"nothing", [](Node*) {}},
        {"scale-9 off",
         [&](Node* tree) {
             image(tree, "img_frame")->setScale9Enabled(false);
             button(tree, "btn_a")->setScale9Enabled(false);
         }},
        {"scale-9 on and the size followed",
         [&](Node* tree) {
             image(tree, "img_none")->setScale9Enabled(true);
             image(tree, "img_none")->ignoreContentAdaptWithSize(true);
             button(tree, "btn_c")->setScale9Enabled(true);
             button(tree, "btn_c")->setScale9Enabled(false);
         }},
        {"other pictures",
         [&](Node* tree) {
             image(tree, "img_frame")->loadTexture("ui/btn.png");
             image(tree, "img_none")->loadTexture("ui/frame.png");
             button(tree, "btn_c")->loadTextureNormal("ui/frame.png");
             button(tree, "btn_b")->loadTexturePressed("ui/btn_on.png");
         }},
        {"disabled and pressed",
         [&](Node* tree) {
             button(tree, "btn_a")->setEnabled(false);
             button(tree, "btn_b")->setEnabled(true);
             button(tree, "btn_c")->setPressedActionEnabled(true);
             button(tree, "btn_c")->setHighlighted(true);
             image(tree, "img_frame")->setBright(false);
         }},
        {"texts",
         [&](Node* tree) {
             text(tree, "txt_a")->ignoreContentAdaptWithSize(true);
             text(tree, "txt_a")->setString("Hello again, wide world");
             text(tree, "txt_b")->setTextAreaSize(engine::Size(4.0f, 0.0f));
             text(tree, "txt_b")->setString("wrapped words");
             button(tree, "btn_a")->setTitleFontSize(30.0f);
             button(tree, "btn_b")->setTitleText("Longer title");
         }},
    };
    // The texts as last measured, which the blocks read to place their rows.
    const auto measured = [](const Node* tree) {
        std::string out;
        std::vector<const Node*> pending{tree};
        while (!pending.empty()) {
            const Node* node = pending.back();
            pending.pop_back();
            const engine::Label* label = nullptr;
            if (const auto* t = dynamic_cast<const ui::Text*>(node)) label = t->getLabel();
            if (const auto* b = dynamic_cast<const ui::Button*>(node)) label = b->getTitleRenderer();
            if (label) {
                out += node->getName() + " " + std::to_string(label->getTextSize().width) + "x" +
                       std::to_string(label->getTextSize().height) + " fonts " +
                       std::to_string(label->getTextSizeFontGeneration()) + "\n";
            }
            for (const Node* child : node->getChildren()) pending.push_back(child);
        }
        return out;
    };
    // Whether each picture is drawn grey (a disabled button without a picture of its own).
    const auto greys = [](const Node* tree) {
        std::string out;
        std::vector<const Node*> pending{tree};
        while (!pending.empty()) {
            const Node* node = pending.back();
            pending.pop_back();
            std::vector<const engine::Scale9Sprite*> renderers;
            if (const auto* i = dynamic_cast<const ui::ImageView*>(node))
                renderers.push_back(const_cast<ui::ImageView*>(i)->getRenderer());
            if (const auto* b = dynamic_cast<const ui::Button*>(node)) {
                renderers = {b->getRendererNormal(), b->findRendererPressed(), b->findRendererDisabled()};
            }
            out += node->getName();
            for (const engine::Scale9Sprite* r : renderers)
                out += !r ? " -" : r->getState() == engine::Scale9Sprite::State::GRAY ? " grey" : " normal";
            out += "\n";
            for (const Node* child : node->getChildren()) pending.push_back(child);
        }
        return out;
    };
    LayoutPrototype faces(parse(kFace), "face");
    faces.create();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        RefPtr<Node> copy = faces.create();
        RefPtr<Node> built = fresh(kFace);
        ASSERT_NE(copy.get(), nullptr);
        ASSERT_NE(built.get(), nullptr);
        EXPECT_EQ(measured(copy.get()), measured(built.get()));
        EXPECT_EQ(greys(copy.get()), greys(built.get()));
        change.apply(copy.get());
        change.apply(built.get());
        testsupport::expectSameTree(copy.get(), built.get());
        EXPECT_EQ(measured(copy.get()), measured(built.get()));
        EXPECT_EQ(greys(copy.get()), greys(built.get()));
    }
}

}  // namespace

namespace {

// A list row as a layout file gives it: a panel with its background, holding widgets.
const char* const kRow = R"({
  "type": "Layout", "name": "row", "size": [300, 60], "backgroundColor": [30, 32, 38],
  "backgroundOpacity": 200, "image": "ui/frame.png", "touchEnabled": true, "children": [
    {"type": "Text", "name": "Text_name", "text": "Servo 1", "font": "fonts/LanTing_Regular.ttf", "fontSize": 20},
    {"type": "Button", "name": "Button_sure", "image": "ui/btn.png", "size": [80, 40], "position": [250, 30]}
  ]
})";

TEST_F(CopyTest, APanelCopiesWithItsBackgroundAndChildren) {
    RefPtr<Node> built = fresh(kRow);
    ASSERT_NE(built.get(), nullptr);
    RefPtr<Node> copy = built->clone();
    ASSERT_NE(copy.get(), nullptr);
    testsupport::expectSameTree(copy.get(), built.get());
    auto* panel = dynamic_cast<ui::Layout*>(copy.get());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getBackgroundColor(), engine::Color3B(30, 32, 38));
    EXPECT_EQ(panel->getBackgroundColorOpacity(), 200);
    EXPECT_EQ(panel->getBackgroundImageFile(), "ui/frame.png");
    EXPECT_TRUE(panel->isTouchEnabled());
    // A panel with a handler holds what a copy cannot share.
    static_cast<ui::Widget*>(built.get())->addClickEventListener([](engine::Ref*) {});
    EXPECT_EQ(built->clone(), nullptr);
}

}  // namespace

// A name is found where the root's own search finds it: in the first build, in
// copies, in a tree changed since (searched then), and not at all when absent.
TEST_F(CopyTest, ANamedNodeIsFoundAsTheRootsOwnSearchFindsIt) {
    const char* const twice = R"({
      "type": "Node", "name": "face", "children": [
        {"type": "Node", "name": "outer", "children": [{"type": "Text", "name": "dup", "text": "first"}]},
        {"type": "Text", "name": "dup", "text": "second"},
        {"type": "ImageView", "name": "img_last"}
      ]
    })";
    LayoutPrototype faces(parse(twice), "twice");
    RefPtr<Node> first = faces.create();
    RefPtr<Node> copy = faces.create();
    ASSERT_NE(faces.getPrototype(), nullptr);
    for (const char* name : {"dup", "outer", "img_last", "missing", "face", ""}) {
        EXPECT_EQ(faces.findNamed(first.get(), name), first->findChildByName(name)) << name;
        EXPECT_EQ(faces.findNamed(copy.get(), name), copy->findChildByName(name)) << name;
    }
    auto* dup = dynamic_cast<ui::Text*>(faces.findNamed(copy.get(), "dup"));
    ASSERT_NE(dup, nullptr);
    EXPECT_EQ(dup->getString(), "first");

    // The first one gone, the second is the one a search finds.
    Node* outer = copy->getChildByName("outer");
    ASSERT_NE(outer, nullptr);
    outer->removeAllChildren();
    dup = dynamic_cast<ui::Text*>(faces.findNamed(copy.get(), "dup"));
    ASSERT_NE(dup, nullptr);
    EXPECT_EQ(dup->getString(), "second");
    // A node taken away is not found at its old place.
    copy->removeChildByName("img_last");
    EXPECT_EQ(faces.findNamed(copy.get(), "img_last"), nullptr);
    EXPECT_EQ(faces.findNamed(nullptr, "dup"), nullptr);
}

// A place found by name in a fresh tree reaches the node the root's own search
// finds, in the copies made after it; it is good for no other tree, and none
// after the prototype is made again (other fonts), where the same place may
// hold another name.
TEST_F(CopyTest, APlaceIsGoodInFreshTreesOfThePrototypeItWasFoundIn) {
    LayoutPrototype faces(parse(kFace), "face");
    RefPtr<Node> built = faces.create();
    ASSERT_TRUE(faces.isFresh(built.get()));
    const LayoutPrototype::Place button = faces.placeOf(built.get(), "btn_a");
    const LayoutPrototype::Place none = faces.placeOf(built.get(), "missing");
    ASSERT_TRUE(button.valid());
    ASSERT_TRUE(none.valid());
    EXPECT_EQ(faces.nodeAt(built.get(), button), built->findChildByName("btn_a"));
    RefPtr<Node> copy = faces.create();
    EXPECT_FALSE(faces.isFresh(built.get()));
    EXPECT_EQ(faces.nodeAt(built.get(), button), nullptr);
    Node* untouched = copy.get();
    EXPECT_FALSE(faces.nodesAt(built.get(), &button, 1, &untouched));
    EXPECT_EQ(untouched, copy.get());
    EXPECT_FALSE(faces.placeOf(built.get(), "btn_a").valid());
    ASSERT_NE(copy->findChildByName("btn_a"), nullptr);
    EXPECT_EQ(faces.nodeAt(copy.get(), button), copy->findChildByName("btn_a"));
    EXPECT_EQ(faces.nodeAt(copy.get(), none), nullptr);
    EXPECT_EQ(faces.nodeAt(copy.get(), LayoutPrototype::Place()), nullptr);

    const std::uint32_t before = faces.generation();
    const std::string latin = engine::FontMetrics::latinFontFile();
    const std::string cjk = engine::FontMetrics::cjkFontFile();
    engine::FontMetrics::setFontFiles("", "");
    RefPtr<Node> again = faces.create();
    engine::FontMetrics::setFontFiles(latin, cjk);
    ASSERT_NE(faces.getPrototype(), nullptr);
    EXPECT_NE(faces.generation(), before);
    // Asked in another order, the old place of the button is the text's now.
    const LayoutPrototype::Place text = faces.placeOf(again.get(), "txt_a");
    ASSERT_TRUE(text.valid());
    EXPECT_EQ(text.at, button.at);
    EXPECT_EQ(faces.nodeAt(again.get(), text), again->findChildByName("txt_a"));
    EXPECT_EQ(faces.nodeAt(again.get(), button), nullptr);
    // A tree that is not a copy of the prototype has no places.
    RefPtr<Node> other = fresh(kFace);
    EXPECT_FALSE(faces.placeOf(other.get(), "btn_a").valid());
    EXPECT_EQ(faces.nodeAt(other.get(), text), nullptr);
}

// A copy's components are its own once asked for: attached to the copy, with
// the prototype's text, changed without touching the prototype or other
// copies, and copied on with the copy whether asked for or not.
TEST_F(CopyTest, ACopysComponentsAreItsOwnWhenAskedFor) {
    const std::string name = engine::ComExtensionData::COMPONENT_NAME;
    const auto property = [&name](const Node* root) {
        const Node* frame = root->findChildByName("img_frame");
        const auto* extension =
            frame ? dynamic_cast<engine::ComExtensionData*>(frame->getComponent(name)) : nullptr;
        return extension ? extension->getCustomProperty() : std::string("(none)");
    };
    LayoutPrototype faces(parse(kFace), "face");
    faces.create();
    RefPtr<Node> copy = faces.create();
    RefPtr<Node> other = faces.create();
    RefPtr<Node> ofOther = other->clone();  // before anything asked `other`

    Node* frame = copy->findChildByName("img_frame");
    ASSERT_NE(frame, nullptr);
    auto* extension = dynamic_cast<engine::ComExtensionData*>(frame->getComponent(name));
    ASSERT_NE(extension, nullptr);
    EXPECT_EQ(extension->getOwner(), frame);
    EXPECT_EQ(extension->getCustomProperty(), "frame");
    EXPECT_EQ(frame->getComponent(name), extension);
    extension->setCustomProperty("changed");

    EXPECT_EQ(property(faces.getPrototype()), "frame");
    EXPECT_EQ(property(other.get()), "frame");
    EXPECT_EQ(property(ofOther.get()), "frame");
    EXPECT_EQ(property(copy.get()), "changed");
    RefPtr<Node> ofCopy = copy->clone();
    EXPECT_EQ(property(ofCopy.get()), "changed");
    EXPECT_EQ(property(faces.create()), "frame");

    // A second of the name is refused; taken away, none is left.
    EXPECT_FALSE(frame->addComponent(engine::ComExtensionData::create()));
    EXPECT_TRUE(frame->removeComponent(name));
    EXPECT_EQ(frame->getComponent(name), nullptr);
    Node* untouched = faces.create()->findChildByName("img_frame");
    ASSERT_NE(untouched, nullptr);
    EXPECT_TRUE(untouched->removeComponent(name));
    EXPECT_EQ(untouched->getComponent(name), nullptr);
    EXPECT_EQ(property(faces.getPrototype()), "frame");
}
