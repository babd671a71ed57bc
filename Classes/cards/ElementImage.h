#pragma once

#include "engine/Geometry.h"
#include "engine/Ref.h"

class ElementUnit;

namespace engine {
namespace ui {
class ImageView;
}  // namespace ui
}  // namespace engine

// One piece of a card's picture: a plain body, a condition body, the top bar of a
// bracket (a mouth that holds a chain of cards), a side piece or a bottom bar. The
// picture's file name tells which. Links are plain pointers: the card holds the piece.
class ElementImage : public engine::Ref {
public:
    ENGINE_CREATE_FUNC(ElementImage)

    bool init();
    // Takes the piece's kind from the view's picture file name.
    void initElementImage(engine::ui::ImageView* view);

    virtual engine::ui::ImageView* getImage() const { return m_image; }
    virtual void setImage(engine::ui::ImageView* image) { m_image = image; }
    virtual bool getIsOpenCentr() const { return m_isOpenCentr; }
    virtual void setIsOpenCentr(bool open) { m_isOpenCentr = open; }
    virtual bool getIsOpenTop() const { return m_isOpenTop; }
    virtual void setIsOpenTop(bool open) { m_isOpenTop = open; }
    virtual bool getIsOpenBottom() const { return m_isOpenBottom; }
    virtual void setIsOpenBottom(bool open) { m_isOpenBottom = open; }
    virtual bool getIsLoadCentr() const { return m_isLoadCentr; }
    virtual void setIsLoadCentr(bool load) { m_isLoadCentr = load; }
    virtual bool getIsGroupImage() const { return m_isGroupImage; }
    virtual void setIsGroupImage(bool group) { m_isGroupImage = group; }
    virtual engine::Vec2 getPointTargetBottom() const { return m_pointTargetBottom; }
    virtual void setPointTargetBottom(const engine::Vec2& point) { m_pointTargetBottom = point; }
    virtual engine::Size getInitialContentSize() const { return m_initialContentSize; }
    virtual void setInitialContentSize(const engine::Size& size) { m_initialContentSize = size; }
    virtual engine::Size getInitialImageSize() const { return m_initialImageSize; }
    virtual void setInitialImageSize(const engine::Size& size) { m_initialImageSize = size; }
    virtual engine::Size getImageSize() const { return m_imageSize; }
    virtual void setImageSize(const engine::Size& size) { m_imageSize = size; }
    virtual ElementImage* getChildrenBottom() const { return m_childrenBottom; }
    virtual void setChildrenBottom(ElementImage* piece) { m_childrenBottom = piece; }
    // The first card in this piece's mouth, or null.
    virtual ElementUnit* getChildrenElement() const { return m_childrenElement; }
    virtual void setChildrenElement(ElementUnit* card) { m_childrenElement = card; }
    // The card that owns the piece.
    virtual ElementUnit* getCruElement() const { return m_cruElement; }
    virtual void setCruElement(ElementUnit* card) { m_cruElement = card; }

    // A mouth stretches its side piece to the cards inside (14 high when empty), moves
    // the pieces below and places its first card at the attach point; the pieces of a
    // card with a condition slot widen with the condition inside.
    void orderChildren();
    // Moves the picture, the mouth's cards and the pieces below.
    void setElementMove(const engine::Vec2& delta);
    // Moves the attach point of this piece and of the pieces below.
    void setPointTargetMove(const engine::Vec2& delta);

    // True when the piece's picture is the else mouth of the if-else card.
    bool isElseMouth() const;

private:
    engine::ui::ImageView* m_image = nullptr;
    bool m_isOpenCentr = false;
    bool m_isOpenTop = false;
    bool m_isOpenBottom = false;
    bool m_isLoadCentr = false;
    bool m_isGroupImage = false;
    engine::Vec2 m_pointTargetBottom;
    engine::Size m_initialContentSize;
    engine::Size m_initialImageSize;
    engine::Size m_imageSize;
    ElementImage* m_childrenBottom = nullptr;
    ElementUnit* m_childrenElement = nullptr;
    ElementUnit* m_cruElement = nullptr;
};
