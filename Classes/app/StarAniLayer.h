#pragma once
// A decorative layer of rising stars: small stars appear on an arc below the area and fly
// outward, growing and brightening, then vanish while new ones keep coming. Finished stars
// are reused.
#include <vector>

#include "engine/Geometry.h"
#include "engine/Layer.h"

namespace engine {
class Sprite;
}  // namespace engine

class StarAniLayer : public engine::Layer {
public:
    static constexpr const char* kStarPicture = "Texture/star.png";
    static constexpr const char* kTimerKey = "star";
    static constexpr float kSpeed = 150.0f;
    static constexpr float kInterval = 0.12f;
    static constexpr int kStartStars = 30;
    static constexpr float kStartScale = 0.2f;
    static constexpr float kEndScale = 2.0f;

    static StarAniLayer* create(engine::Node* node);
    ~StarAniLayer() override;
    using engine::Layer::init;
    virtual bool init(engine::Node* node);
    void initStarAni(engine::Node* node);
    // The vector scaled to the given length.
    static engine::Vec2 getVByVecAndDis(const engine::Vec2& vector, float distance);

    const std::vector<engine::Sprite*>& getPool() const { return m_pool; }
    std::size_t getStarCount() const { return m_stars.size(); }
    engine::Vec2 getCentre() const { return m_centre; }
    std::string getDescription() const override { return "StarAniLayer"; }

private:
    engine::Sprite* newStar();
    // Flies the star from where it stands to the outer radius.
    void fly(engine::Sprite* star, const engine::Vec2& by, float seconds);
    void launch();

    std::vector<engine::Sprite*> m_pool;
    std::vector<engine::Sprite*> m_stars;  // every star made; one reference each
    engine::Size m_size;
    engine::Vec2 m_centre;
    float m_inner = 0.0f;
    float m_band = 0.0f;
};
