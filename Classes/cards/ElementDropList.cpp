#include "cards/ElementDropList.h"

#include "engine/ui/Button.h"

ElementDropList* ElementDropList::create(const std::string& name) {
    ElementDropList* list = engine::createAndInit<ElementDropList>();
    if (list != nullptr) {
        list->setName(name);
    }
    return list;
}

bool ElementDropList::init() {
    if (!engine::Node::init()) {
        return false;
    }
    m_button = engine::ui::Button::create();
    m_button->setName("Button_1");
    m_button->setTag(-1);
    m_button->setContentSize(engine::Size(90, 30));
    addChild(m_button);
    return true;
}
