// The guide of the go-anywhere car's remote control: calibration, tilt, cruise and horn.
#include "app/AdaptUIManager.h"
#include "app/base/CultrureService.h"
#include "control/AllInstructionScene.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "link/BlueService.h"

namespace {

// Runs four steps, each of which hands an image, a point index, a fallback place and a Pointer to
// suvsCarStep for drawing. The opener's points wait in m_points, in step order and in world
// coordinates; a step whose point is missing takes its fallback, counted from a corner of the
// visible area. The first two steps point away from the top-right corner, the last two up from the
// bottom-left.
std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }

// Takes shares of the visible area, with (0, 0) its bottom left and (1, 1) its top right. For 960
// by 640 at origin (0, 0), step 1 falls back to (960 - 146, 640 - 55) = (814, 585).
engine::Vec2 corner(float x, float y) {
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    return origin + engine::Vec2(x * visible.width, y * visible.height);
}

}  // namespace

void AllInstructionScene::startInsSuvsCarEdit(std::vector<engine::Vec2> points) {
    m_points = std::move(points);
    startGuide(
        {&AllInstructionScene::instructionSuvsCarEditAni1, &AllInstructionScene::instructionSuvsCarEditAni2,
         &AllInstructionScene::instructionSuvsCarEditAni3, &AllInstructionScene::instructionSuvsCarEditAni4});
}

void AllInstructionScene::suvsCarStep(const char* image, int point, const engine::Vec2& fallback, bool scaled,
                                      const Pointer& pointer, const char* titleKey,
                                      const char* descriptionKey, bool breakDescription) {
    m_holder->removeAllChildrenWithCleanup(true);
    engine::Sprite* highlight = guideSprite(image);
    highlight->setName("highlight");
    highlight->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_holder->addChild(highlight);
    if (scaled) AdaptUIManager::getInstance()->setScaleScreenMin(highlight, true);
    // Three points cover indexes 0 to 2, so step 4, with index 3, then takes its fallback.
    const bool given = static_cast<int>(m_points.size()) >= point + 1;
    highlight->setPosition(
        m_holder->convertToNodeSpace(given ? m_points[static_cast<size_t>(point)] : fallback));
    const std::string description = text(descriptionKey);
    pointerMark(highlight, pointer, text(titleKey),
                breakDescription ? withFirstBreak(description) : description);
}

void AllInstructionScene::instructionSuvsCarEditAni1() {
    Pointer left;
    // Anchored at their right ends, the line and texts grow left, so longer translations run into
    // the screen and not off its edge.
    left.lineAnchor = engine::Vec2(1.0f, 0.5f);
    left.midpoint = engine::Vec2(1.0f, 0.0f);
    left.direction = engine::Vec2(-1.0f, 0.0f);
    // Below the line's end: level with it the words run over the title bar's title and
    // battery in the longer languages.
    left.titleShift = engine::Vec2(-22.0f, -50.0f);
    left.titleAnchor = engine::Vec2(1.0f, 0.5f);
    left.descriptionAnchor = engine::Vec2(1.0f, 1.0f);
    left.descriptionShift = engine::Vec2(0.0f, -20.0f);
    suvsCarStep("Texture/SuvCarsicon/wheel.png", 0, corner(1.0f, 1.0f) + engine::Vec2(-146.0f, -55.0f), true,
                left, "Off-road vehicle guidance1", "Off-road vehicle guidance2", false);
}

void AllInstructionScene::instructionSuvsCarEditAni2() {
    Pointer down;
    down.lineAnchor = engine::Vec2(1.0f, 0.5f);
    down.midpoint = engine::Vec2(1.0f, 0.0f);
    // The line runs left from its right end; turned by -90 it runs down. The rotation has to agree
    // with direction, which places the end mark.
    down.rotation = -90.0f;
    down.direction = engine::Vec2(0.0f, -1.0f);
    down.titleShift = engine::Vec2(0.0f, -22.0f);
    down.titleAnchor = engine::Vec2(1.0f, 0.5f);
    down.descriptionAnchor = engine::Vec2(1.0f, 1.0f);
    down.descriptionShift = engine::Vec2(0.0f, -20.0f);
    suvsCarStep("Texture/SuvCarsicon/gyro.png", 1, corner(1.0f, 1.0f) + engine::Vec2(-55.0f, -55.0f), true,
                down, "Off-road vehicle guidance3", "Off-road vehicle guidance4", false);
}

namespace {

// Steps 3 and 4: the line grows upwards, the texts to its right.
template <typename P>
P upwards(float descriptionRise) {
    // Pointer is private to the class, so this free function cannot name it; the member steps pass
    // it in as P. The line is anchored at its left end, which the same -90 turns upwards.
    P up;
    up.lineAnchor = engine::Vec2(0.0f, 0.5f);
    up.midpoint = engine::Vec2(0.0f, 0.0f);
    up.rotation = -90.0f;
    up.direction = engine::Vec2(0.0f, 1.0f);
    up.titleShift = engine::Vec2(22.0f, 0.0f);
    up.titleAnchor = engine::Vec2(0.0f, 0.5f);
    up.descriptionAnchor = engine::Vec2(0.0f, 1.0f);
    up.descriptionShift = engine::Vec2(0.0f, descriptionRise);
    return up;
}

}  // namespace

void AllInstructionScene::instructionSuvsCarEditAni3() {
    suvsCarStep("Texture/SuvCarsicon/speed.png", 2, corner(0.0f, 0.0f) + engine::Vec2(55.0f, 50.0f), false,
                upwards<Pointer>(80.0f), "Off-road vehicle guidance5", "Off-road vehicle guidance6", true);
}

void AllInstructionScene::instructionSuvsCarEditAni4() {
    const engine::Vec2 notched = corner(0.0f, 0.0f) + engine::Vec2(131.0f, 50.0f);
    const bool notch = BlueService::getInstance()->getLiuHaiPixel() > 0.001;
    // A notch moves the horn, so its highlight follows whatever point was given.
    std::vector<engine::Vec2> saved;
    if (notch && m_points.size() >= 4) {
        saved = m_points;
        // Cut to three points, the list no longer covers index 3, so suvsCarStep uses the notched
        // fallback, 131 in and 50 up, in place of the fourth point.
        m_points.resize(3);
    }
    suvsCarStep("Texture/SuvCarsicon/sound.png", 3,
                notch ? notched : corner(0.0f, 0.0f) + engine::Vec2(50.0f, 135.0f), false,
                upwards<Pointer>(60.0f), "Off-road vehicle guidance7", "Off-road vehicle guidance8", true);
    // Puts the full list back for later use; saved is empty when nothing was cut.
    if (!saved.empty()) m_points = std::move(saved);
}
