#include "Screen.h"

#include <SDL.h>
#include <cairo.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventKeyboard.h"
#include "engine/EventTouch.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"

bool Screenshots::prepare(std::string* error) {
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
    if (!engine::FileUtils::getInstance()->createDirectory(folder_)) {
        *error = "cannot create " + folder_;
        return false;
    }
    return true;
}

void Screenshots::write(unsigned long frame, int state, const std::string& label) {
    engine::render::Image image = renderer_.renderRunningScene();
    if (image.empty()) return;
    char name[64];
    std::snprintf(name, sizeof(name), "frame-%06lu-state%02d", frame, state);
    std::string path = folder_ + name;
    if (!label.empty()) path += "-" + label;
    path += ".png";
    if (image.writePng(path))
        std::cout << "== snapshot " << path << std::endl;
    else
        std::cout << "== snapshot failed: " << path << std::endl;
}

Window::~Window() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || sdl_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::open(float scale, std::string* error) {
    scale_ = scale;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
        *error = "no display for a window (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = std::string("no display for a window: ") + SDL_GetError();
        return false;
    }
    const engine::Size design = engine::Director::getInstance()->getWinSize();
    width_ = static_cast<int>(std::lround(design.width * scale_));
    height_ = static_cast<int>(std::lround(design.height * scale_));
    window_ = SDL_CreateWindow("Robot kit companion", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_,
                               height_, 0);
    if (window_) sdl_ = SDL_CreateRenderer(window_, -1, 0);
    if (sdl_)
        texture_ =
            SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    if (!texture_) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    renderer_.setScale(scale_);
    frame_ = engine::render::Image(width_, height_);
    return true;
}

void Window::postClose() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

bool Window::onFrame() {
    engine::Director* director = engine::Director::getInstance();
    engine::EventDispatcher* events = director->getEventDispatcher();
    auto toDesign = [&](int x, int y) { return engine::Vec2(x / scale_, (height_ - y) / scale_); };
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button != SDL_BUTTON_LEFT) break;
                pressed_ = true;
                events->dispatchTouches(engine::EventTouch::EventCode::BEGAN, {0},
                                        {toDesign(event.button.x, event.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (!pressed_) break;
                events->dispatchTouches(engine::EventTouch::EventCode::MOVED, {0},
                                        {toDesign(event.motion.x, event.motion.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button != SDL_BUTTON_LEFT || !pressed_) break;
                pressed_ = false;
                events->dispatchTouches(engine::EventTouch::EventCode::ENDED, {0},
                                        {toDesign(event.button.x, event.button.y)});
                break;
            case SDL_KEYDOWN:
                if (event.key.keysym.sym == SDLK_ESCAPE && !event.key.repeat) {
                    engine::EventKeyboard press(engine::EventKeyboard::KeyCode::KEY_BACK, true);
                    events->dispatchEvent(&press);
                    engine::EventKeyboard release(engine::EventKeyboard::KeyCode::KEY_BACK, false);
                    events->dispatchEvent(&release);
                }
                break;
            default:
                break;
        }
    }
    // The app sets its design size at launch, after the window opened.
    const engine::Size design = director->getWinSize();
    const int w = static_cast<int>(std::lround(design.width * scale_));
    const int h = static_cast<int>(std::lround(design.height * scale_));
    if (w != width_ || h != height_) {
        width_ = w;
        height_ = h;
        SDL_SetWindowSize(window_, w, h);
        SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        frame_ = engine::render::Image(w, h);
        if (!texture_ || frame_.empty()) return false;
    }
    engine::Node* scene = director->getRunningScene();
    renderer_.renderInto(scene, frame_);
    cairo_surface_t* surface = frame_.surface();
    SDL_UpdateTexture(texture_, nullptr, cairo_image_surface_get_data(surface),
                      cairo_image_surface_get_stride(surface));
    SDL_RenderClear(sdl_);
    SDL_RenderCopy(sdl_, texture_, nullptr, nullptr);
    SDL_RenderPresent(sdl_);
    return true;
}
