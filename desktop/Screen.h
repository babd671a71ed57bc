#pragma once
// What the desktop app shows: PNG screenshots of the running scene and, with a
// display, an SDL2 window whose mouse is one touch and whose Escape is the back key.
#include <memory>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/SceneRenderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

class Screenshots {
public:
    explicit Screenshots(std::string folder) : folder_(std::move(folder)) {}
    bool prepare(std::string* error);
    // frame-000123-state07[-label].png
    void write(unsigned long frame, int state, const std::string& label);

private:
    std::string folder_;
    engine::render::SceneRenderer renderer_{1.0f};
};

class Window {
public:
    ~Window();
    // False, with the reason, without a display.
    bool open(float scale, std::string* error);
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
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    engine::render::Image frame_;
    engine::render::SceneRenderer renderer_;
};
