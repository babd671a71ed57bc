#pragma once
// The modal popup with the change notes of an available update: a title, the notes in a
// scrolling area and one OK button that closes it. Built over the running scene.
#include <string>

namespace engine {
class Node;
}  // namespace engine

class UpdateNotesPopup {
public:
    static constexpr const char* kLayout = "helpInterface/promptLayer";
    static constexpr const char* kFont = "font/LanTing_Regular.ttf";
    static constexpr float kFontSize = 17.0f;
    static constexpr float kTextWidth = 361.0f;
    static constexpr int kZOrder = 100;
    static constexpr const char* kMaskName = "updateNotes";

    // Shows the popup; the mask it lies on is returned (null when nothing could be shown).
    static engine::Node* show(const std::string& text);
};
