#pragma once
// One balance angle of the balance-angle row: its picture, its chosen picture and text.
// A tap that does not move further than 15 chooses it: the row scrolls to it, the pictures
// swap with a short animation and the angle goes to the controller.
#include <string>

#include "engine/Layer.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

class AngleNode : public engine::Layer {
public:
    static constexpr const char* kLayout = "AngleNode";
    static constexpr float kMoveLimit = 15.0f;
    static constexpr float kScroll = 0.3f;
    static constexpr float kStepTime = 0.3f;

    static AngleNode* create(std::string image, std::string selectedImage, std::string text, int index);
    virtual bool init(std::string image, std::string selectedImage, std::string text, int index);

    // The value sent for an index: 27000 - 4500 x index, 18000 outside 0 to 4.
    static int angleValue(int index);
    static void sendAngleToCC(int index);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    int getIndex() const { return m_index; }
    engine::Node* getRoot() const { return m_root; }
    // Shows the item as chosen (true) or plain, without animation.
    void showChosen(bool chosen);

private:
    // The reveal after a tap; runs on the picture of the tapped item.
    void animateChoice();

    engine::Node* m_root = nullptr;
    engine::Rect m_rect;
    int m_index = 0;
    bool m_armed = false;
};
