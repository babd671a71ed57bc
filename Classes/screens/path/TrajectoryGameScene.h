#pragma once
// Path mode (screen state 5): the user draws a route with one finger; when it lifts, the
// route becomes turn values that go to the controller one per idle frame while the play
// toggle is on, and a robot marker travels the route as they go out. The controller is
// switched into path-drawing mode (8) when the screen opens.
#include <cstdint>
#include <utility>
#include <vector>

#include "screens/path/PathGeometry.h"
#include "screens/RobotModeScreen.h"

namespace engine {
class MenuItemToggle;
class MenuItemImage;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

class TrajectoryGameScene : public RobotModeScreen, public PathGeometry {
public:
    static constexpr float kTopBand = 110.0f;
    static constexpr float kTick = 0.02f;
    static constexpr float kSendDelay = 0.01f;
    static constexpr float kMinStep = 7.5f;
    static constexpr float kMaxStep = 9.0f;
    static constexpr int kPathMode = 8;
    static constexpr int kModeResends = 3;
    static constexpr int kDriveByte = 200;
    static constexpr const char* kPromptShownKey = "TrajectPromptLayerAlready";

    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(TrajectoryGameScene)

    bool init() override;
    void initVariable();
    void createUI();

    virtual bool getIsCanbegan() const { return m_isCanbegan; }
    virtual void setIsCanbegan(bool value) { m_isCanbegan = value; }
    virtual bool getIsCanmoved() const { return m_isCanmoved; }
    virtual void setIsCanmoved(bool value) { m_isCanmoved = value; }
    virtual bool getIsCanended() const { return m_isCanended; }
    virtual void setIsCanended(bool value) { m_isCanended = value; }
    virtual bool getIsendedState() const { return m_isendedState; }
    virtual void setIsendedState(bool value) { m_isendedState = value; }

    void setItemVisible(bool shown);
    void setToggleState(int index);
    void refrushCallback(engine::Ref* sender);
    void toggleCallback(engine::Ref* sender);
    void reBackCallback(engine::Ref* sender);
    void myupdate(float dt);
    void DelayCustomfun();
    void modelJudge();
    void sendAllStopfun();

    // The first touch of each event, in layer coordinates.
    void touchDown(const engine::Vec2& p);
    void touchMove(const engine::Vec2& p);
    void touchUp();
    // The area routes are drawn in: the visible size less the top band.
    engine::Rect drawingArea() const;
    // The rotation of the marker on a segment; on the final zero-length segment the last one.
    float markerRotation(int segment);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void leave() override { reBackCallback(nullptr); }

    const std::vector<Segment>& getSegments() const { return m_segments; }
    const std::vector<int>& getValues() const { return m_values; }
    const std::vector<bool>& getMarkerSteps() const { return m_markerSteps; }
    int getSendIndex() const { return m_sendIndex; }
    int getMarkerIndex() const { return m_markerIndex; }
    int getDotCount() const { return m_dotCount; }
    engine::Sprite* getMarker() const { return m_marker; }
    engine::MenuItemToggle* getToggle() const { return m_toggle; }
    engine::Node* getResetButton() const;
    bool getItemsVisible() const { return m_itemsVisible; }
    std::int64_t getEntryTime() const { return m_entryTime; }

private:
    void addRoutePoint(const engine::Vec2& q);
    void finishRoute();
    void addDot(const char* picture, const engine::Vec2& at, int zOrder);
    void onKeyUp();

    bool m_isCanbegan = true;
    bool m_isCanmoved = false;
    bool m_isCanended = false;
    bool m_isendedState = false;
    bool m_itemsVisible = false;

    engine::MenuItemToggle* m_toggle = nullptr;
    engine::MenuItemImage* m_reset = nullptr;
    engine::Node* m_gray1 = nullptr;
    engine::Node* m_gray2 = nullptr;
    engine::Sprite* m_marker = nullptr;

    engine::Vec2 m_startPoint;
    engine::Vec2 m_prePoint;
    engine::Vec2 m_lastPoint;
    std::vector<Segment> m_segments;
    std::vector<engine::Vec2> m_routePoints;
    std::vector<int> m_values;
    std::vector<bool> m_markerSteps;
    int m_dotCount = 0;
    int m_sendIndex = 0;
    int m_markerIndex = 0;
    std::int64_t m_entryTime = -1;
    float m_lastRotation = 0.0f;
    int m_modeResends = 0;
    bool m_linkLost = false;
};
