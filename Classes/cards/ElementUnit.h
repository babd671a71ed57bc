#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cards/BaseProgrammingActor.h"
#include "cards/ElementIndex.h"
#include "engine/Geometry.h"
#include "engine/Layer.h"

class ColorEdit;
class ElementImage;

namespace engine {
class EventListenerTouchOneByOne;
class Ref;
namespace ui {
class Button;
class ListView;
class Widget;
class ControlColourPicker;
class ControlPotentiometer;
class ControlSwitch;
}  // namespace ui
}  // namespace engine

// The kind of a card widget.
enum eElementType : int {
    ElementTypeNormal = 0,  // placed on the canvas
    ElementTypeMenu = 1,    // in a palette
    ElementTypeSign = 2,    // the translucent preview of a drop
};

// One card of the card editor: a layer that holds the layout of its card kind (its
// widgets found by node name in `getElementNode()`), its binder and the links of the
// card tree: the card below, the card in its centre slot and, for bracket cards, the
// first card in each mouth of its pictures. Links are plain pointers; the card
// editor's controller keeps the cards.
class ElementUnit : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(ElementUnit)

    ~ElementUnit() override;

    // Children fade with the card.
    bool init() override;

    // Builds the card once: its layout (drawn at 1.5 times its size except in a
    // palette), widgets, binder, pictures and connectors. An index is never rebuilt.
    virtual void initElementByIndex(eElementIndex index);
    // The layout file of an index, "element_node_%03d".
    static std::string layoutName(eElementIndex index);
    // The layout root; the widgets of the card live in it.
    engine::Node* getElementNode() const { return m_elementNode; }

    virtual int getType() const { return m_type; }
    virtual void setType(int type) { m_type = type; }
    virtual bool getIsOpenTop() const { return m_isOpenTop; }
    virtual void setIsOpenTop(bool open) { m_isOpenTop = open; }
    virtual bool getIsOpenBottom() const { return m_isOpenBottom; }
    virtual void setIsOpenBottom(bool open) { m_isOpenBottom = open; }
    virtual bool getIsOpenCentr() const { return m_isOpenCentr; }
    virtual void setIsOpenCentr(bool open) { m_isOpenCentr = open; }
    virtual void setIsLoadCentr(bool load) { m_isLoadCentr = load; }
    virtual void setIsGroup(bool group) { m_isGroup = group; }
    virtual bool getIsTouch() const { return m_isTouch; }
    virtual void setIsTouch(bool touch) { m_isTouch = touch; }
    virtual bool getIsStartMove() const { return m_isStartMove; }
    virtual void setIsStartMove(bool moving) { m_isStartMove = moving; }
    virtual engine::Vec2 getInitialPointText() const { return m_initialPointText; }
    virtual void setInitialPointText(const engine::Vec2& point) { m_initialPointText = point; }

    // The card's index; 0 before the card was built.
    virtual eElementIndex getIndex() const { return m_index; }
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
    // The parent forgets this card as its centre or bottom card, and the mouth it
    // heads forgets it; the card keeps its own parent and mouth links. An if card that
    // loses its condition shows its own true card in the slot again.
    void removeFromParentElement();
    // Takes the card out of its chain; the card below takes its place.
    void disconnectLink();
    // The top card of the tree (this card without a parent).
    ElementUnit* getMostElementParent();
    // The last card down the chain below this one.
    ElementUnit* getMostChildElement();
    // Deletes the card with everything below and inside it. The start card stays,
    // only losing the cards below it.
    void deleteSelf();
    // The mouth the card sits in, or null.
    virtual ElementImage* getAnnexImage() const { return m_annexImage; }
    virtual void setAnnexImage(ElementImage* image) { m_annexImage = image; }

    // The card's pictures in layout order; the card holds a reference on each.
    const std::vector<ElementImage*>& getElementImages() const { return m_elementImages; }
    // The mouths a document gave a card this app cannot build ("GroupArray", compact JSON),
    // written back as they were; empty for none.
    const std::string& getKeptGroups() const { return m_keptGroups; }
    void setKeptGroups(std::string groups) { m_keptGroups = std::move(groups); }
    // Gives each picture of the card a copy of the listener, so a touch anywhere on the card's
    // face reaches it.
    void listenOnImages(engine::EventListenerTouchOneByOne* listener);
    BaseProgrammingActor* getActor() const { return m_actor.get(); }

    virtual engine::Size getImageSize() const { return m_imageSize; }
    virtual void setImageSize(const engine::Size& size) { m_imageSize = size; }

    // Lays out the mouths (group cards take their size from their stretched pictures,
    // 1.5 times the layout), then places the linked cards.
    void orderChildren();
    // Places the card below and the centre card, each laid out in turn.
    void orderChildrenMove();
    // Moves the card and every card linked to it.
    void setElementMove(const engine::Vec2& delta);
    // Widest width and summed height of this card and the cards below it.
    engine::Size getElementSizeAndChildren() const;
    // The picked-up look (a bounce, translucent, raised) or the resting one, down the tree.
    void changeStateImplement(bool picked);
    void changeSelectState(bool picked);
    // Greys the card's pictures; the start card and palette cards never turn grey.
    void setGreyScaleSingle(bool grey);
    void setGreyScale(bool grey);
    bool getIsGrey() const { return m_isGrey; }
    void setTitleText(const std::string& text);
    std::string getTitleText() const;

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

    // ---- The custom-variable card (1000) and the custom-colour card (1001) ----
    // They list the user's named values, each row with a delete button, under an add
    // button that opens a naming dialog over the current card screen.
    void onAddVariableClick(engine::Ref* sender);
    void onAddColorClick(engine::Ref* sender);
    // Checks a name from the naming dialog in order (empty, letters digits and Chinese
    // characters only, fewer than 5 characters, not listed yet) and adds it; a refused
    // name leaves the dialog open under an alert.
    void addCustomVar(std::string name);
    void onDeleteVariableClick(engine::Ref* sender);
    // `message` in a one-button dialog over the current card screen, 0.1 s later.
    void addAlertLayer(std::string message);
    engine::ui::ListView* getCustomList() const;
    static constexpr int kNameDialogTag = 1006;
    static constexpr std::size_t kMostCustomRows = 36;
    static constexpr float kCustomListHeight = 350.0f;
    // The refusal text key of a name, or null for a name that may be added to `rows`.
    static const char* refusalOf(const std::string& name, const std::vector<std::string>& rows);

protected:
    // The card's widgets and binder, by index; a subclass adds its touch handling.
    virtual void initWidgets();

    engine::Node* m_elementNode = nullptr;
    int m_type = ElementTypeNormal;
    eElementIndex m_index = 0;
    bool m_isGroup = false;
    bool m_isLoadCentr = false;
    std::vector<ElementImage*> m_elementImages;
    std::string m_keptGroups;
    std::unique_ptr<BaseProgrammingActor> m_actor;

private:
    void buildInnerCondition();
    // Fills the custom list from its file; false when the file does not parse.
    bool buildCustomList();
    void addCustomRow(const std::string& name);
    void openNameDialog(bool colours);
    engine::ui::Widget* m_listItemTemplate = nullptr;
    void collectTree(std::vector<ElementUnit*>& out);

    bool m_isOpenTop = false;
    bool m_isOpenBottom = false;
    bool m_isOpenCentr = false;
    bool m_isTouch = true;
    bool m_isStartMove = false;
    bool m_isGrey = false;
    engine::Vec2 m_initialPointText;
    // The true/false card an if card is built with, held so it outlives a card that
    // has no parent node yet.
    ElementUnit* m_innerCondition = nullptr;
    ElementUnit* m_childrenBottom = nullptr;
    ElementUnit* m_childrenCentr = nullptr;
    ElementUnit* m_elementParent = nullptr;
    ElementImage* m_annexImage = nullptr;
    engine::Size m_imageSize;
};
