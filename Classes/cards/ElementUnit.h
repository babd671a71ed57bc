#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cards/BaseProgrammingActor.h"
#include "engine/Geometry.h"
#include "engine/Layer.h"

class ColorEdit;
class ElementImage;

namespace engine {
namespace ui {
class Button;
class ControlColourPicker;
class ControlPotentiometer;
class ControlSwitch;
}  // namespace ui
}  // namespace engine

// One card of the card editor: a layer that holds the widgets of its card kind (found
// by node name), its binder and the links of the card tree: the card below, the card
// in its centre slot and, for bracket cards, the first card in each mouth of its
// pictures. Links are plain pointers; the card editor's controller keeps the cards.
class ElementUnit : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(ElementUnit)

    ~ElementUnit() override;

    // Children fade with the card.
    bool init() override;

    // The card index (`eElementIndex`): 1-55, 1000 custom variables, 1001 custom colours;
    // 0 before the card was built.
    virtual int getIndex() const { return m_index; }
    // Whether the card has bracket pictures.
    virtual bool getIsGroup() const { return m_isGroup; }
    // Whether the card goes into a centre slot (the condition cards).
    virtual bool getIsLoadCentr() const { return m_isLoadCentr; }

    virtual ElementUnit* getChildrenBottom() const { return m_childrenBottom; }
    // Links the card below this one, whatever its kind, and makes this card its parent.
    virtual void setChildrenBottom(ElementUnit* card);
    virtual ElementUnit* getChildrenCentr() const { return m_childrenCentr; }
    // Puts the card into the centre slot and makes this card its parent.
    virtual void setChildrenCentr(ElementUnit* card);
    // A centre-slot card replaces the centre card (which is hidden) without a link; any
    // other card is linked below this one. Null and this card itself are ignored.
    void addChildrenElement(ElementUnit* card);
    virtual ElementUnit* getElementParent() const { return m_elementParent; }
    virtual void setElementParent(ElementUnit* card) { m_elementParent = card; }
    // The mouth the card sits in, or null.
    virtual ElementImage* getAnnexImage() const { return m_annexImage; }
    virtual void setAnnexImage(ElementImage* image) { m_annexImage = image; }

    // The card's pictures in layout order; the card holds a reference on each.
    const std::vector<ElementImage*>& getElementImages() const { return m_elementImages; }
    BaseProgrammingActor* getActor() const { return m_actor.get(); }

    virtual engine::Size getImageSize() const { return m_imageSize; }
    virtual void setImageSize(const engine::Size& size) { m_imageSize = size; }

    // Places the cards linked to this one below it and in its mouths.
    void orderChildren();

    // ---- Widgets by node name ----
    // A picker's "Button_1" (the chooser named `picker` among the card's widgets, or
    // inside `group` when given), or null.
    engine::ui::Button* getPickerButton(const std::string& picker) const;
    std::string getPickerTitle(const std::string& picker) const;
    void setPickerTitle(const std::string& picker, const std::string& title);
    // The picker button's tag; -1 without the picker.
    int getPickerTag(const std::string& picker) const;
    void setPickerTag(const std::string& picker, int tag);
    // The number field "TextField_1", directly on the card or inside the node `group`.
    ColorEdit* getField(const std::string& group = std::string()) const;
    std::string getFieldText(const std::string& group = std::string()) const;
    void setFieldText(const std::string& text, const std::string& group = std::string());
    // Whether the named widget exists and is shown.
    bool isShown(const std::string& name) const;
    void setShown(const std::string& name, bool shown);
    // The wait switch: on while "Button_3" is shown; switching shows one of
    // "Button_3" / "Button_2" and hides the other.
    bool getSwitchState() const { return isShown("Button_3"); }
    void setSwitchState(bool on);
    // The dial "ControlPotentiometer" of a group ("FileNodeSpeed", "FileNodeAngle",
    // "FileNodeSpeed_0"), or null.
    engine::ui::ControlPotentiometer* getDial(const std::string& group) const;
    engine::ui::ControlColourPicker* getColourPicker(const std::string& group) const;
    engine::ui::ControlSwitch* getOnOffSwitch() const;

protected:
    int m_index = 0;
    bool m_isGroup = false;
    bool m_isLoadCentr = false;
    std::vector<ElementImage*> m_elementImages;
    std::unique_ptr<BaseProgrammingActor> m_actor;

private:
    ElementUnit* m_childrenBottom = nullptr;
    ElementUnit* m_childrenCentr = nullptr;
    ElementUnit* m_elementParent = nullptr;
    ElementImage* m_annexImage = nullptr;
    engine::Size m_imageSize;
};
