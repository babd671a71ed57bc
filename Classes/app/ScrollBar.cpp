#include "app/ScrollBar.h"

#include <algorithm>
#include <cmath>

#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Scale9Sprite.h"
#include "engine/Touch.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableView.h"

namespace {

constexpr float kSizeTolerance = 1e-5f;

engine::Scale9Sprite* stretchable(const std::string& file) {
    engine::Scale9Sprite* sprite = engine::Scale9Sprite::create(file);
    return sprite ? sprite : engine::Scale9Sprite::create();
}

}  // namespace

ScrollBar* ScrollBar::create(const std::string& trackFile, const std::string& sliderFile,
                             engine::ui::TableView* tableView, SclBarDirection direction) {
    return create(stretchable(trackFile), stretchable(sliderFile), tableView, direction);
}

ScrollBar* ScrollBar::create(const std::string& trackFile, const std::string& sliderFile,
                             engine::ui::ScrollView* scrollView, SclBarDirection direction) {
    return create(stretchable(trackFile), stretchable(sliderFile), scrollView, direction);
}

ScrollBar* ScrollBar::create(engine::Scale9Sprite* track, engine::Scale9Sprite* slider,
                             engine::ui::TableView* tableView, SclBarDirection direction) {
    auto* bar = new (std::nothrow) ScrollBar();
    if (bar && bar->myInit(track, slider, tableView, direction)) {
        bar->autorelease();
        return bar;
    }
    delete bar;
    return nullptr;
}

ScrollBar* ScrollBar::create(engine::Scale9Sprite* track, engine::Scale9Sprite* slider,
                             engine::ui::ScrollView* scrollView, SclBarDirection direction) {
    auto* bar = new (std::nothrow) ScrollBar();
    if (!bar) return nullptr;
    bar->myInit(track, slider, scrollView, direction);
    bar->autorelease();
    return bar;
}

bool ScrollBar::myInit(engine::Scale9Sprite* track, engine::Scale9Sprite* slider,
                       engine::ui::TableView* tableView, SclBarDirection direction) {
    if (!engine::Layer::init() || !track || !slider || !tableView) return false;
    m_track = track;
    m_slider = slider;
    m_tableView = tableView;
    m_direction = direction;
    m_contentSize =
        tableView->getContainer() ? tableView->getContainer()->getContentSize() : engine::Size::ZERO;
    m_viewSize = tableView->getViewSize();
    const engine::Size trackSize = track->getContentSize();
    if (vertical()) {
        track->setContentSize(engine::Size(trackSize.width, m_viewSize.height));
        track->setPosition(engine::Vec2(trackSize.width / 2.0f, 0.0f));
        slider->setPositionX(trackSize.width / 2.0f);
    } else {
        track->setContentSize(engine::Size(m_viewSize.width, trackSize.height));
        track->setPosition(engine::Vec2(0.0f, -trackSize.height / 2.0f));
        slider->setPositionY(-trackSize.height / 2.0f);
    }
    addChild(track, 0);
    updateSlider();
    addChild(slider, 1);
    scheduleUpdate();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

// Placing only: this form neither follows the view nor answers touches.
bool ScrollBar::myInit(engine::Scale9Sprite* track, engine::Scale9Sprite* slider,
                       engine::ui::ScrollView* scrollView, SclBarDirection direction) {
    if (!track || !slider || !scrollView) return false;
    m_track = track;
    m_slider = slider;
    m_scrollView = scrollView;
    m_direction = direction;
    m_contentSize = scrollView->getInnerContainerSize();
    m_viewSize = scrollView->getContentSize();
    const engine::Size trackSize = track->getContentSize();
    if (vertical()) {
        track->setContentSize(engine::Size(trackSize.width, m_viewSize.height));
        const engine::Vec2 at(-trackSize.width / 2.0f - m_margin.x, 0.0f);
        track->setPosition(at);
        slider->setPositionX(at.x);
    } else {
        track->setContentSize(engine::Size(m_viewSize.width, trackSize.height));
        const engine::Vec2 at(0.0f, trackSize.height / 2.0f + m_margin.y);
        track->setPosition(at);
        slider->setPositionY(at.y);
    }
    addChild(track, 0);
    addChild(slider, 1);
    return true;
}

float ScrollBar::travel() const {
    return vertical() ? m_viewSize.height - m_slider->getContentSize().height
                      : m_viewSize.width - m_slider->getContentSize().width;
}

void ScrollBar::update(float) {
    float ratio = 0.0f;
    if (m_direction == SclBarDirectionVertical) {
        ratio = m_contentSize.height > 0.0f ? m_viewSize.height / m_contentSize.height : 1.0f;
        m_slider->setContentSize(engine::Size(m_slider->getContentSize().width, ratio * m_viewSize.height));
    } else if (m_direction == SclBarDirectionHorizontal) {
        ratio = m_contentSize.width > 0.0f ? m_viewSize.width / m_contentSize.width : 1.0f;
        m_slider->setContentSize(engine::Size(ratio * m_viewSize.width, m_slider->getContentSize().height));
    }
    setVisible(ratio < 1.0f);
}

void ScrollBar::updateSlider() {
    if (!m_tableView) return;
    engine::Node* container = m_tableView->getContainer();
    if (container) {
        const engine::Size now = container->getContentSize();
        if (std::fabs(now.width - m_contentSize.width) > kSizeTolerance ||
            std::fabs(now.height - m_contentSize.height) > kSizeTolerance) {
            m_contentSize = now;
            updateSlider();
            return;
        }
    }
    const float length = travel();
    const engine::Vec2 offset = m_tableView->getContentOffset();
    if (vertical()) {
        const float span = m_viewSize.height - m_contentSize.height;
        if (span == 0.0f) return;
        const float place = ((m_contentSize.height - m_viewSize.height) / 2.0f + offset.y) / span * length;
        if (std::fabs(place) <= length / 2.0f) m_slider->setPositionY(place);
    } else {
        const float span = m_viewSize.width - m_contentSize.width;
        if (span == 0.0f) return;
        const float place = ((m_contentSize.width - m_viewSize.width) / 2.0f + offset.x) / span * length;
        if (std::fabs(place) <= length / 2.0f) m_slider->setPositionX(place);
    }
}

bool ScrollBar::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!m_tableView) return false;
    m_sliderStart = m_slider->getPosition();
    m_offsetStart = m_tableView->getContentOffset();
    m_touchStart = touch->getLocation();
    const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    if (!m_track->getBoundingBox().containsPoint(p)) return false;
    if (m_slider->getBoundingBox().containsPoint(p)) {
        m_dragging = true;
        return true;
    }
    // A tap on the track: the slider's far edge goes to the tapped point.
    if (vertical()) {
        const float half = m_slider->getContentSize().height / 2.0f;
        const float d = p.y - m_sliderStart.y + (p.y > 0.0f ? -half : half);
        const float across = m_slider->getContentSize().height - m_viewSize.height;
        if (across != 0.0f) {
            m_tableView->setContentOffset(
                engine::Vec2(0.0f, m_offsetStart.y + d / across * (m_contentSize.height - m_viewSize.height)),
                false);
        }
    } else {
        const float half = m_slider->getContentSize().width / 2.0f;
        const float d = p.x - m_sliderStart.x + (p.x > 0.0f ? -half : half);
        const float across = m_slider->getContentSize().width - m_viewSize.width;
        if (across != 0.0f) {
            m_tableView->setContentOffset(
                engine::Vec2(m_offsetStart.x + d / across * (m_contentSize.width - m_viewSize.width), 0.0f),
                false);
        }
    }
    return true;
}

void ScrollBar::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!m_dragging || !m_tableView) return;
    const float limit = travel() / 2.0f;
    if (vertical()) {
        float place = m_sliderStart.y + (touch->getLocation().y - m_touchStart.y);
        place = std::max(-limit, std::min(limit, place));
        const float across = m_slider->getContentSize().height - m_viewSize.height;
        if (across == 0.0f) return;
        m_tableView->setContentOffset(
            engine::Vec2(0.0f, m_offsetStart.y + (place - m_sliderStart.y) / across *
                                                     (m_contentSize.height - m_viewSize.height)),
            false);
    } else {
        float place = m_sliderStart.x + (touch->getLocation().x - m_touchStart.x);
        place = std::max(-limit, std::min(limit, place));
        const float across = m_slider->getContentSize().width - m_viewSize.width;
        if (across == 0.0f) return;
        m_tableView->setContentOffset(
            engine::Vec2(m_offsetStart.x +
                             (place - m_sliderStart.x) / across * (m_contentSize.width - m_viewSize.width),
                         0.0f),
            false);
    }
}

void ScrollBar::onTouchEnded(engine::Touch*, engine::Event*) { m_dragging = false; }
