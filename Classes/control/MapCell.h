#pragma once
// One cell of a custom joystick's 2 by 2 grids.
#include "engine/Geometry.h"
#include "engine/Node.h"

namespace engine {
class Sprite;
}

class MapCell : public engine::Node {
public:
    static MapCell* create();
    bool init() override;

    // (row, column): x the row (0 top), y the column (0 left); whole numbers.
    virtual engine::Vec2 getMapPos() const { return mMapPos; }
    virtual void setMapPos(const engine::Vec2& pos) { mMapPos = pos; }
    // 1 the left grid, 2 the right grid.
    virtual int getMapIndex() const { return mMapIndex; }
    virtual void setMapIndex(int index) { mMapIndex = index; }
    virtual bool getIsUsed() const { return mIsUsed; }

    void createIndex(int) {}
    void setBgSprite(engine::Sprite* sprite);
    engine::Sprite* getBgSprite() const { return mBgSprite; }
    void changeBgColor(bool shown);
    void setIsUsed(bool used) { mIsUsed = used; }
    void resetData() { mIsUsed = false; }

private:
    engine::Vec2 mMapPos;
    int mMapIndex = 0;
    bool mIsUsed = false;
    engine::Sprite* mBgSprite = nullptr;  // a child of the screen
};
