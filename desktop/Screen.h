#pragma once
// What the desktop app shows: PNG screenshots of the running scene and, with a
// display, an SDL2 window whose mouse is one touch and whose Escape is the back key.
// On a phone's frame with a notch both show the notch where the phone has no screen.
#include <memory>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/SceneRenderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

// The wide phone with a notch the screens are tried on: its frame in pixels, and the notch
// drawn over the picture of the screen (design points, `scale` pixels each), at the left edge.
struct PhoneFrame {
    static constexpr float kWidth = 2160.0f;
    static constexpr float kHeight = 1080.0f;
    static void paintNotch(engine::render::Image& picture, float scale);
};

class Screenshots {
public:
    explicit Screenshots(std::string folder) : folder_(std::move(folder)) {}
    void setNotch(bool notch) { notch_ = notch; }
    bool prepare(std::string* error);
    // frame-000123-state07[-label].png; a labelled one has what it shows written beside it
    // (frame-000123-state07-label.txt, see Showing.h).
    void write(unsigned long frame, int state, const std::string& label);

private:
    std::string folder_;
    bool notch_ = false;
    engine::render::SceneRenderer renderer_{1.0f};
};

class Window {
public:
    ~Window();
    // False, with the reason, without a display.
    bool open(float scale, std::string* error);
    void setNotch(bool notch) { notch_ = notch; }
    // Shows the running scene and turns the window's events into the engine's.
    // False when the window is being closed.
    bool onFrame();
    // Puts the window system's quit request on the window's queue, as its close button
    // does; the next frame sees it.
    void postClose();

private:
    float scale_ = 1.0f;
    int width_ = 0;
    int height_ = 0;
    bool pressed_ = false;
    bool textInput_ = false;
    bool notch_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    engine::render::Image frame_;
    engine::render::SceneRenderer renderer_;
};
