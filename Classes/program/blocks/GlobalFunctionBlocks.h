#pragma once
// The block-chain and block-label helpers of GlobalFunction: they work on blocks,
// so they are declared in the program room, under the framework's name.
#include <functional>
#include <string>

class ElementBase;
struct Sensor;

namespace engine {
class Node;
}  // namespace engine

namespace GlobalFunction {

// Last block along the next links; null for null.
ElementBase* getLastElement(ElementBase* block);
// Breadth first from `start`: visits each block, queueing its next block and
// the heads of its bodies; a visitor answering true ends the walk.
void ergodicNormalElement(ElementBase* start, const std::function<bool(ElementBase*)>& visitor);
// Takes the block and every block after it out of its chain; `discard` only
// detaches it, otherwise it lands on the editor's canvas where it was on screen.
void removeFromParentElement(ElementBase* block, bool discard);
// Takes the block alone (a loop or joystick block with its companion) out of
// its chain and closes the gap.
void removeSelfFromParentElement(ElementBase* block, bool discard);
// Takes down the block's drop placeholder; mode is its position type.
void removeCopyFromElement(ElementBase* block, int mode);
void refreshSpeed(engine::Node* node, ElementBase* block, std::string forwardKey, std::string backwardKey,
                  std::string stopKey);
void refreshTime(engine::Node* node, ElementBase* block);
void refreshAngle(engine::Node* node, ElementBase* block);
void refreshAngleByMaxAngle(engine::Node* node, ElementBase* block, int maximum);
bool isRightSensor(const Sensor& sensor, int wanted);
void RefreshSensorType(ElementBase* block, engine::Node* node, int type, int wanted);
void RefreshWLSensorType(ElementBase* block, engine::Node* node, int type);
void defaultSensorType(engine::Node* node, int type);

}  // namespace GlobalFunction
