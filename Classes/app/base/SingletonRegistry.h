#pragma once
// The list every singleton of the library joins when it makes its instance, with the
// function that ends that instance (deletes it and forgets it, so the next getInstance makes
// a fresh one). The app keeps its singletons for the whole run and never ends them; tests
// end them all at once between cases, so that each case starts as a new run does.
class SingletonRegistry {
public:
    using End = void (*)();

    // Called by getInstance with the instance it has just made; answers the instance. A
    // singleton made again after it was ended takes its new place in the order.
    template <class T>
    static T* joined(T* instance, End end) {
        join(end);
        return instance;
    }
    static void join(End end);

    // Ends every singleton that has joined, the one made last first, since one may still use
    // those made before it while it ends. One made while the others end is ended too.
    static void resetAll();

    // Whether a singleton of this end has joined and is not ended yet.
    static bool isJoined(End end);
};
