#include "app/StarAniLayer.h"

#include <algorithm>
#include <cmath>

#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Random.h"
#include "engine/Sprite.h"

StarAniLayer* StarAniLayer::create(engine::Node* node) {
    auto* layer = new (std::nothrow) StarAniLayer();
    if (layer && layer->init(node)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Every star made is released, flying or pooled.
StarAniLayer::~StarAniLayer() {
    for (engine::Sprite* star : m_stars) star->release();
}

bool StarAniLayer::init(engine::Node* node) {
    if (!engine::Layer::init()) return false;
    initStarAni(node);
    return true;
}

engine::Vec2 StarAniLayer::getVByVecAndDis(const engine::Vec2& vector, float distance) {
    const float squared = vector.x * vector.x + vector.y * vector.y;
    if (squared <= 0.0f) return engine::Vec2::ZERO;
    return vector * std::sqrt(distance * distance / squared);
}

engine::Sprite* StarAniLayer::newStar() {
    const std::string picture = ConfigDataManager::getInstance()->fullPathForSkin(kStarPicture);
    engine::Sprite* star = engine::Sprite::create(picture);
    if (!star) {
        // Empty, but it asked for the picture: a missing one shows where it belongs.
        star = engine::Sprite::create();
        star->setTexture(picture);
    }
    star->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    star->retain();
    m_stars.push_back(star);
    return star;
}

void StarAniLayer::fly(engine::Sprite* star, const engine::Vec2& by, float seconds) {
    star->runAction(engine::Sequence::create(
        engine::Spawn::create({engine::MoveBy::create(seconds, by),
                               engine::ScaleTo::create(seconds, kEndScale), engine::FadeIn::create(seconds)}),
        engine::CallFunc::create([this, star]() {
            star->removeFromParentAndCleanup(false);
            m_pool.push_back(star);
        })));
}

void StarAniLayer::initStarAni(engine::Node* node) {
    m_size = node ? node->getContentSize() : engine::Size::ZERO;
    const float w = m_size.width;
    const float h = m_size.height;
    m_centre = engine::Vec2(0.5f * w, -1.6f * h);
    m_inner = 2.0f * h;
    m_band = 3.0f * h - m_inner;
    if (h <= 0.0f) return;
    for (int i = 0; i < kStartStars; ++i) {
        engine::Sprite* star = newStar();
        const float x = w * static_cast<float>(engine::Random::uniform01());
        const float v = m_band * static_cast<float>(engine::Random::uniform01());
        const float dx = x - m_centre.x;
        const float r = m_inner + v;
        // A star farther aside than the radius (very wide areas) starts on the centre's level.
        const float dy = std::sqrt(std::max(0.0f, r * r - dx * dx));
        star->setPosition(engine::Vec2(x, m_centre.y + dy));
        addChild(star);
        star->setScale(v / m_band * 1.8f + kStartScale);
        star->setOpacity(static_cast<int>(v / m_band * 255.0f));
        fly(star, engine::Vec2(dx, dy) * ((m_band - v) / r), (m_band - v) / kSpeed);
    }
    schedule([this](float) { launch(); }, kInterval, kTimerKey);
}

void StarAniLayer::launch() {
    engine::Sprite* star = nullptr;
    if (!m_pool.empty()) {
        star = m_pool.back();
        m_pool.pop_back();
    } else {
        star = newStar();
    }
    addChild(star);
    const float x = m_size.width * static_cast<float>(engine::Random::uniform01());
    const float dx = x - m_centre.x;
    const float dy = std::sqrt(std::max(0.0f, m_inner * m_inner - dx * dx));
    star->setPosition(engine::Vec2(x, m_centre.y + dy));
    star->setScale(kStartScale);
    star->setOpacity(0);
    const float h = m_size.height;
    fly(star, engine::Vec2(dx, dy) * (h / m_inner), h / kSpeed);
}
