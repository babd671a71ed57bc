/*
 * Plugs a data block into a socket of another block; the child is placed, keyed and linked to its
 * holder before the holder lays out its row again.
 */
#include "program/ProgrammingData.h"
#include "program/blocks/ElementBase.h"

void ProgrammingData::addChangeElement(ElementBase* parent, engine::Node* socket, ElementBase* child,
                                       std::string key) {
    if (!parent || !socket || !child) return;
    parent->getMapChangeElement().emplace(key, child);
    child->addToParent(socket->getParent(), 10);
    const engine::Size size = child->getTouchRect().size;
    // Half a width left and half a height up from the socket: a 60 by 40 block for a socket at
    // (100, 50) goes to (70, 70).
    child->setPosition(engine::Vec2(socket->getPositionX() - size.width / 2.0f,
                                    socket->getPositionY() + size.height / 2.0f));
    if (ElementData* data = elementDataOf(child)) data->key = key;
    child->setDataTypePosParentE(parent);
    child->setCurState(parent->getCurState());
    // A parent still taking its values is laid out once they are all set.
    if (!parent->valuesPending()) parent->changedData();
    socket->setVisible(false);
}
