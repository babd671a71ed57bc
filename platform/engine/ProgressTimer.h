#pragma once
// Shows part of an inner picture node by a percentage, as a bar or a
// radial sweep. The stand-in keeps the state only.
#include "engine/Node.h"

namespace engine {

class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    // The inner node is usually a sprite; it is retained.
    static ProgressTimer* create(Node* sprite);
    bool init(Node* sprite);
    ~ProgressTimer() override;

    Type getType() const { return type_; }
    void setType(Type type) { type_ = type; }
    // Clamped to 0..100.
    float getPercentage() const { return percentage_; }
    void setPercentage(float percentage);
    Node* getSprite() const { return sprite_; }
    void setSprite(Node* sprite);
    bool isReverseDirection() const { return reverseDirection_; }
    void setReverseDirection(bool reverse) { reverseDirection_ = reverse; }
    // Bar: where the bar grows from, and which axes change.
    const Vec2& getMidpoint() const { return midpoint_; }
    void setMidpoint(const Vec2& midpoint) { midpoint_ = midpoint; }
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    void setBarChangeRate(const Vec2& rate) { barChangeRate_ = rate; }

    std::string getDescription() const override;

private:
    using Node::init;
    Type type_ = Type::RADIAL;
    float percentage_ = 0.0f;
    Node* sprite_ = nullptr;
    bool reverseDirection_ = false;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.0f, 1.0f};
};

}  // namespace engine
