#pragma once
// What a person sees on the screen now, in the words a road expects: the screen state, the
// nodes drawn (each by its kind, the class the node tree prints, its name and its text) and the
// pop-up over the screen, if one is open.
//
// A pop-up is a shade that takes the screen's touches (a screen mask, a pop-up layer's
// backdrop) with what belongs to it: the layers that hold the shade, below the screen's own
// layer, and what is drawn after the shade beside it. The topmost shade drawn is the pop-up in
// front.
#include <string>
#include <vector>

namespace engine {
class Node;
}  // namespace engine

class Showing {
public:
    // What the running scene shows now.
    static Showing now();

    int state() const { return state_; }

    // True when the screen state is `state`, every word names a node shown (by its kind, its
    // name or its text; "@KEY" by the text of KEY in the language's text table;
    // "OUTER/INNER" a node answering to INNER held by one answering to OUTER), nothing shown
    // answers to a word "!WORD", and the pop-up in front, when one is open, is one of them.
    // Otherwise false, with what differs.
    bool matches(int state, const std::vector<std::string>& words, std::string* why) const;

    // Lines for a person and for a test: the state, the pop-up, the kinds and the texts shown.
    std::string describe() const;

    // The parts of a path of words, "OUTER/INNER", outermost first.
    static std::vector<std::string> pathParts(const std::string& path);

private:
    struct Shown {
        std::string kind;
        std::string name;
        std::string text;
        bool popUp = false;
        // On the screen: a node with a size lies at least partly on it (a carousel's pages
        // off to the side are drawn but not seen).
        bool onScreen = true;
        std::size_t holder = std::string::npos;  // the drawn node that holds it; npos: none
    };
    // True when the node answers to the word (one part of a path).
    static bool answers(const Shown& shown, const std::string& word);
    bool answersPath(const Shown& shown, const std::string& path) const;

    int state_ = 0;
    std::vector<Shown> shown_;  // the nodes drawn, in drawing order
    std::string popUp_;         // the pop-up in front, as its nodes describe it; empty when none
};
