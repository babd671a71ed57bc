#pragma once

#include <functional>
#include <string>

// A dialog the link or its sensor registry asks for: the screens put it up over the
// running scene, with the texts already looked up. Each button closes the dialog after
// running its action; a button without one only closes it.
struct LinkPrompt {
    // The dialog widget's kind numbers.
    enum Buttons : int {
        OneButton = 1,
        CancelAndConfirm = 2,
    };

    std::string title;
    std::string content;
    std::string confirmText;  // the one button of OneButton
    std::string cancelText;
    Buttons buttons = OneButton;
    // The confirm button is the one that backs out (it reads "Cancel"): the back key
    // presses it rather than the cancel button.
    bool backKeyConfirms = false;
    int zOrder = 0;
    std::function<void()> onConfirm;
    std::function<void()> onCancel;
};
