#pragma once
// The message boxes of the sensor screens, built from text-table keys.
#include <functional>
#include <string>

class PopMenu;

namespace engine {
class Node;
}  // namespace engine

namespace sensordialogs {

// A dialog of `kind` (0 none, 1 one, 2 two buttons) on `parent` at `zOrder`; every key is a
// text-table key (empty: no text). Null when the dialog could not be built.
PopMenu* show(engine::Node* parent, int zOrder, int kind, const std::string& titleKey,
              const std::string& contentKey, const std::string& confirmKey, const std::string& cancelKey,
              std::function<void()> confirm = nullptr, std::function<void()> cancel = nullptr);

}  // namespace sensordialogs
