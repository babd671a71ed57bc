/*
 * Edits the linked tree of program blocks and keeps the stored values and labels of their
 * parameter nodes in step. A block has a next link, up to two body heads, and back links to the
 * block before it and the container around it. Removing a block changes those links, its scene
 * parent and the container's size together, because a chained block hangs in the scene under the
 * one it follows. The refresh functions read the text in a node's ElementData, bring it into range
 * or replace it, write it back and then update the label through one shared step.
 */
#include "program/blocks/GlobalFunctionBlocks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <stdexcept>
#include <unordered_set>

#include "app/base/CultrureService.h"
#include "app/base/FixedText.h"
#include "app/GlobalFunction.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"
#include "link/records/Sensor.h"
#include "link/sensors/SensorTool.h"
#include "program/blocks/CopyElement.h"
#include "program/blocks/ElementBase.h"

namespace {

// Moves a block onto the editor's canvas at the same place on screen.
void moveToCanvas(ElementBase* block) {
    engine::Node* canvas = ElementBase::getProgrammingCanvas();
    engine::Node* parent = block->getParent();
    if (!canvas || canvas == parent) return;
    // The world position has to be taken while the old parent still holds the block, since a
    // position is relative to its parent; without a parent the position is read as world
    // coordinates.
    const engine::Vec2 world =
        parent ? parent->convertToWorldSpace(block->getPosition()) : block->getPosition();
    block->setPosition(canvas->convertToNodeSpace(world));
    block->addToParent(canvas, 0);
}

// The body (1 or 2) whose head is the block, or 0.
int headOfBody(ElementBase* block) {
    // Blocks further down a body can carry the container link too, so the container's own head
    // pointer decides.
    if (ElementBase* c = block->getProCenterElement1(); c && c->getCenterElement1() == block) return 1;
    if (ElementBase* c = block->getProCenterElement2(); c && c->getCenterElement2() == block) return 2;
    return 0;
}

// Container 1 wins if both are given; with neither, nothing is laid out.
void relayoutContainer(ElementBase* container1, ElementBase* container2) {
    if (container1) {
        container1->freshProElementSize(1);
    } else if (container2) {
        container2->freshProElementSize(2);
    }
}

ElementData* dataOf(engine::Node* node) { return elementDataOf(node); }

void setText(engine::Node* label, const std::string& text) {
    if (auto* t = dynamic_cast<engine::ui::Text*>(label)) t->setString(text);
}

std::string format(const char* pattern, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

// A sensor type as the sensor records write it.
std::string typeText(int type) {
    char buffer[8];
    // Masked to two lower-case digits: 126 gives "0x7e" and 300 gives "0x2c". The exact text
    // matters, because RefreshWLSensorType and defaultSensorType compare it as a string.
    std::snprintf(buffer, sizeof buffer, "0x%02x", type & 0xFF);
    return buffer;
}

void showLabel(ElementBase* block, engine::Node* node, const std::string& text) {
    engine::Node* label = ElementBase::labelOf(node);
    // The text goes in before the block refits the node around its label; without a block just the
    // text changes.
    setText(label, text);
    if (block) block->refreshNodeSize(node, label);
}

}  // namespace

ElementBase* GlobalFunction::getLastElement(ElementBase* block) {
    return block ? block->getLastElement() : nullptr;
}

void GlobalFunction::ergodicNormalElement(ElementBase* start,
                                          const std::function<bool(ElementBase*)>& visitor) {
    if (!visitor) throw std::bad_function_call();
    if (!start) return;
    std::deque<ElementBase*> queue{start};
    // A corrupted program that links back is walked once.
    std::unordered_set<ElementBase*> seen{start};
    while (!queue.empty()) {
        ElementBase* block = queue.front();
        queue.pop_front();
        // The block's links are read after the visitor returns, so a visitor that answers false
        // must leave the block alive, and links it changed are followed in their new form.
        if (visitor(block)) return;
        for (ElementBase* next :
             {block->getNextElement(), block->getCenterElement1(), block->getCenterElement2()}) {
            if (next && seen.insert(next).second) queue.push_back(next);
        }
    }
}

void GlobalFunction::removeFromParentElement(ElementBase* block, bool discard) {
    if (!block) return;
    // Read now, because setAllProElementNullptr below clears the back links that lead to the
    // container.
    ElementBase* c1 = block->getProCenterElement1();
    ElementBase* c2 = block->getProCenterElement2();
    if (ElementBase* pro = block->getProElement()) {
        // Inside a chain, cutting the link before the block is enough: its own next link stays, so
        // the blocks after it come along.
        pro->setNextElementWithPro(nullptr);
        relayoutContainer(c1, c2);
    } else if (const int body = headOfBody(block)) {
        ElementBase* container = body == 1 ? c1 : c2;
        if (body == 1)
            container->setCenterElement1(nullptr);
        else
            container->setCenterElement2(nullptr);
        container->freshProElementSize(body);
    }
    block->setAllProElementNullptr();
    if (discard) {
        block->removeFromParentAndCleanup(false);
    } else {
        moveToCanvas(block);
    }
}

void GlobalFunction::removeSelfFromParentElement(ElementBase* block, bool discard) {
    if (!block) return;
    // For a two-part block the gap closes behind its companion. In P, loop, companion, S the tail
    // is the companion and the successor S, which leaves P followed by S while loop and companion
    // stay linked.
    ElementBase* tail = block->hasTwoParts() && block->getNextElement() ? block->getNextElement() : block;
    ElementBase* successor = tail->getNextElement();
    // With nothing behind it there is no gap to close, and taking the rest of the chain takes just
    // this block and its companion.
    if (!successor) {
        removeFromParentElement(block, discard);
        return;
    }
    // Cut first, or the block would carry its followers along.
    tail->setNextElementWithPro(nullptr);
    ElementBase* c1 = block->getProCenterElement1();
    ElementBase* c2 = block->getProCenterElement2();
    if (ElementBase* pro = block->getProElement()) {
        pro->setNextElementWithPro(nullptr);
        pro->setNextElementWithPro(successor);
        // The successor becomes a child of the block before it, so its position is given in that
        // block's space.
        successor->setPosition(pro->getNextElementPos());
        successor->addToParent(pro, 0);
        block->setAllProElementNullptr();
        relayoutContainer(c1, c2);
    } else if (const int body = headOfBody(block)) {
        ElementBase* container = body == 1 ? c1 : c2;
        block->setAllProElementNullptr();
        if (body == 1) {
            container->setCenterElement1(successor);
            successor->setPosition(container->getCenterElementPos1());
        } else {
            container->setCenterElement2(successor);
            successor->setPosition(container->getCenterElementPos2());
        }
        successor->addToParent(container, 0);
        // The body is measured after the new head is in place.
        container->freshProElementSize(body);
    } else {
        engine::log("childe type = %s nextElement type = %s", block->getElementType().c_str(),
                    successor->getElementType().c_str());
        // A free-standing block leaves its follower where it was on screen, moved to the block's
        // own parent. A drop placeholder is left out of this.
        if (successor->getElementType() != elementTypes().CopyE) {
            engine::Node* parent = block->getParent();
            // The follower of a two-part block hangs under its second part, not the block.
            engine::Node* holder = successor->getParent();
            const engine::Vec2 world =
                holder ? holder->convertToWorldSpace(successor->getPosition()) : successor->getPosition();
            if (parent) {
                successor->setPosition(parent->convertToNodeSpace(world));
                successor->addToParent(parent, 0);
            }
        }
    }
    // For a free-standing block this is the first clearing; the two branches above have already
    // done it.
    block->setAllProElementNullptr();
    if (discard) {
        block->removeFromParentAndCleanup(false);
    } else {
        moveToCanvas(block);
    }
}

void GlobalFunction::removeCopyFromElement(ElementBase* block, int mode) {
    if (!block) return;
    auto* copy = dynamic_cast<CopyElement*>(block->getSelfCopyElement());
    if (!copy) {
        block->setSelfCopyElement(nullptr);
        return;
    }
    if (engine::Node* node = copy->getAddToElement()) {
        copy->setAddToElement(nullptr);
        ElementData* data = dataOf(node);
        // In modes 1 and 2 the placeholder stood in for a node, which is shown again. Mode 2 then
        // refreshes the condition of the holding block, mode 1 the owner of the node's data.
        if (mode == 2 || mode == 1) {
            node->setVisible(true);
            copy->removeFromParentAndCleanup(true);
            if (data) data->copyElement = nullptr;
            if (mode == 2) {
                if (auto* holder = dynamic_cast<ElementBase*>(node)) {
                    if (ElementBase* c = holder->getProConditionElement()) c->refreshData();
                }
            } else if (data && data->owner) {
                data->owner->refreshData();
            }
        } else if (mode == 0) {
            // In mode 0 the placeholder sits in the chain like a block, so the gap it leaves has
            // to be closed.
            removeSelfFromParentElement(copy, true);
        }
    }
    block->setSelfCopyElement(nullptr);
}

void GlobalFunction::refreshSpeed(engine::Node* node, ElementBase* block, std::string forwardKey,
                                  std::string backwardKey, std::string stopKey) {
    ElementData* data = dataOf(node);
    if (!data) return;
    // Fractions are cut and text that is no number reads as 0: "12.7" gives 12. The value is then
    // held to -100..100, so "-150" is stored as "-100" and labelled with the backward text and
    // 100.
    const int v = std::atoi(data->value.c_str());
    CultrureService* texts = CultrureService::getInstance();
    int c = 0;
    std::string label;
    if (v >= 1) {
        c = std::min(v, 100);
        label = texts->getString(forwardKey) + std::to_string(c);
    } else if (v < 0) {
        c = std::max(v, -100);
        label = texts->getString(backwardKey) + std::to_string(-c);
    } else {
        label = texts->getString(stopKey) + "0";
    }
    data->value = std::to_string(c);
    showLabel(block, node, label);
}

void GlobalFunction::refreshTime(engine::Node* node, ElementBase* block) {
    ElementData* data = dataOf(node);
    if (!data) return;
    data->value = getMaxIntAndOneFloatToTime(static_cast<float>(fixedtext::parse(data->value)));
    // The unit goes on the label alone, so the stored text can be parsed again.
    showLabel(block, node, data->value + "s");
}

void GlobalFunction::refreshAngle(engine::Node* node, ElementBase* block) {
    refreshAngleByMaxAngle(node, block, 65535);
}

void GlobalFunction::refreshAngleByMaxAngle(engine::Node* node, ElementBase* block, int maximum) {
    ElementData* data = dataOf(node);
    if (!data) return;
    double x = std::fabs(fixedtext::parse(data->value));
    // NaN would pass through std::min unchanged, so it is caught first. With a maximum of 65535,
    // "-89.6" ends as 90 and "70000" as 65535.
    if (std::isnan(x)) x = 0.0;
    x = std::min(std::round(x), static_cast<double>(maximum));
    data->value = format("%.0f", x);
    showLabel(block, node, data->value);
}

bool GlobalFunction::isRightSensor(const Sensor& sensor, int wanted) {
    const bool line = sensor.kind == "03";
    const bool wired = sensor.kind == "00" &&
                       (sensor.workStates == "00" || sensor.workStates == "01" || sensor.workStates == "02");
    switch (wanted) {
        case 1:
            return line;
        case 2:
            return wired;
        case 3:
            return line || wired;
        default:
            return false;
    }
}

namespace {

void refreshSensor(ElementBase* block, engine::Node* node,
                   const std::function<bool(const Sensor&)>& suitable) {
    ElementData* data = dataOf(node);
    if (!data || !block) return;
    std::string label = CultrureService::getInstance()->getString("sensorless");
    // Set back to 1 each time, since an earlier refresh without a sensor may have left it at 0.
    block->setSentenceCount(1);
    const Sensor* chosen = nullptr;
    const Sensor* first = nullptr;
    // Pointers to the records are used after the loop, so the list must outlive it.
    for (const Sensor& sensor : SensorTool::getInstance()->getSensorList()) {
        if (!suitable(sensor)) continue;
        if (sensor.registerId == data->value) {
            chosen = &sensor;
            break;
        }
        if (!first) first = &sensor;
    }
    // A stored id that no suitable sensor has is replaced by the first suitable one: with "05"
    // stored and "02" and "07" suitable, "02" is taken.
    if (!chosen && first) {
        data->value = first->registerId;
        chosen = first;
    }
    if (chosen) {
        label = chosen->name;
    } else {
        // No such sensor: the block compiles to nothing.
        data->value = "-1";
        block->setSentenceCount(0);
    }
    showLabel(block, node, label);
}

}  // namespace

void GlobalFunction::RefreshSensorType(ElementBase* block, engine::Node* node, int type, int wanted) {
    refreshSensor(block, node, [type, wanted](const Sensor& sensor) {
        // The type is compared as a number, so letter case and leading zeros in the record do not
        // matter.
        return std::strtol(sensor.typeText.c_str(), nullptr, 16) == type && isRightSensor(sensor, wanted);
    });
}

void GlobalFunction::RefreshWLSensorType(ElementBase* block, engine::Node* node, int type) {
    const std::string wanted = typeText(type);
    refreshSensor(block, node, [wanted](const Sensor& sensor) {
        return sensor.typeText == wanted && sensor.kind == "00";
    });
}

void GlobalFunction::defaultSensorType(engine::Node* node, int type) {
    ElementData* data = dataOf(node);
    if (!data) return;
    // The type is stored even if no sensor matches; the value then keeps its old text.
    data->dataType = typeText(type);
    for (const Sensor& sensor : SensorTool::getInstance()->getSensorList()) {
        if (sensor.typeText == data->dataType) {
            data->value = sensor.registerId;
            return;
        }
    }
}
