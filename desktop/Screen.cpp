/*
 * Draws the running scene into an image and either saves it as a PNG or copies it to an SDL
 * window. Both ways paint the notch last, over the finished picture, at the scale the scene was
 * drawn in. The window is driven one frame at a time: it first passes mouse, keys and text to the
 * engine, then follows the state of text editing and the design size, and draws at the end, so
 * that the effects of input can show in the same frame.
 */
#include "Screen.h"

#include <SDL.h>
#include <cairo.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventKeyboard.h"
#include "engine/EventTouch.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/ui/EditBox.h"
#include "Showing.h"

void PhoneFrame::paintNotch(engine::render::Image& picture, float scale) {
    // About the size of a phone's camera cut-out: 80 by 360 of the frame's pixels, that is 40 by
    // 180 design points, rounded where it meets the screen.
    const double depth = 40.0 * scale, length = 180.0 * scale, r = 16.0 * scale;
    // Centred on the height: in a picture 1080 pixels high at scale 1, the notch reaches from 450
    // to 630.
    const double top = (picture.height() - length) / 2.0;
    cairo_t* cr = cairo_create(picture.surface());
    cairo_new_path(cr);
    cairo_move_to(cr, 0, top);
    // Cairo's y axis points down, so -90 to 0 degrees is the upper right corner. Each arc is
    // joined to the current point by a straight line, which gives the top, right and bottom edges;
    // the left side stays square against the edge of the screen.
    cairo_arc(cr, depth - r, top + r, r, -M_PI / 2, 0);
    cairo_arc(cr, depth - r, top + length - r, r, 0, M_PI / 2);
    cairo_line_to(cr, 0, top + length);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_mark_dirty(picture.surface());
}

bool Screenshots::prepare(std::string* error) {
    // File names are appended directly, so the slash has to be there. An empty folder is left as
    // it is, or it would become the root folder.
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
    if (!engine::FileUtils::getInstance()->createDirectory(folder_)) {
        *error = "cannot create " + folder_;
        return false;
    }
    return true;
}

void Screenshots::write(unsigned long frame, int state, const std::string& label) {
    engine::render::Image image = renderer_.renderRunningScene();
    // With no picture there is no text file either, and nothing is reported.
    if (image.empty()) return;
    // Scale 1 matches the scale this class's renderer is created with.
    if (notch_) PhoneFrame::paintNotch(image, 1.0f);
    // Holds just the numbered part, at most 43 characters even with a 20-digit frame and an
    // 11-character state; the label is added to the string, so its length does not matter.
    char name[64];
    std::snprintf(name, sizeof(name), "frame-%06lu-state%02d", frame, state);
    std::string path = folder_ + name;
    if (!label.empty()) path += "-" + label;
    if (image.writePng(path + ".png"))
        std::cout << "== snapshot " << path << ".png" << std::endl;
    else
        std::cout << "== snapshot failed: " << path << ".png" << std::endl;
    if (label.empty()) return;
    // Beside a labelled picture, what it shows in words: what a road expects there, and the tree.
    std::ofstream words(path + ".txt", std::ios::trunc);
    words << Showing::now().describe();
    if (const engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        words << "\n" << scene->dumpTree();
    // One check at the end also covers a failed open, since writing to a failed stream does
    // nothing and keeps the error.
    if (!words) std::cout << "== snapshot failed: " << path << ".txt" << std::endl;
}

Window::~Window() {
    // Children go before their owners: the texture belongs to the renderer, and the renderer to
    // the window.
    if (texture_) SDL_DestroyTexture(texture_);
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || sdl_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::open(float scale, std::string* error) {
    scale_ = scale;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An empty variable counts as unset.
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
    // Each step runs only if the one before it succeeded, so the single test of texture_ below
    // covers window, renderer and texture, and SDL_GetError still tells of the step that failed.
    if (window_) sdl_ = SDL_CreateRenderer(window_, -1, 0);
    if (sdl_)
        texture_ =
            SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    if (!texture_) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    renderer_.setScale(scale_);
    // Kept at the texture's size, because every upload copies the whole texture from this image.
    frame_ = engine::render::Image(width_, height_);
    // Typed text is taken only while a text box is edited.
    SDL_StopTextInput();
    return true;
}

void Window::postClose() {
    SDL_Event quit{};
    // SDL copies the event into its queue, so a local variable is enough.
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

bool Window::onFrame() {
    engine::Director* director = engine::Director::getInstance();
    engine::EventDispatcher* events = director->getEventDispatcher();
    // SDL counts y from the top and the engine from the bottom. In a window 540 pixels high at
    // scale 0.5, the mouse at (100, 40) becomes the point (200, 1000).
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
                // Remembers that the one touch is down: motion without it is no touch, and a
                // release without it ends nothing.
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
            case SDL_TEXTINPUT:
                if (engine::ui::EditBox* box = engine::ui::EditBox::beingEdited())
                    box->typeText(event.text.text);
                break;
            case SDL_KEYDOWN:
                // Asked again for each event, since an earlier one in the same frame may have
                // ended the edit. While a box is edited, no key reaches the engine's own
                // listeners.
                if (engine::ui::EditBox* box = engine::ui::EditBox::beingEdited()) {
                    // The keys of the phone's keyboard; its back key closes the keyboard first.
                    const SDL_Keycode key = event.key.keysym.sym;
                    // A held backspace goes on deleting, while return and escape ignore key
                    // repeats.
                    if (key == SDLK_BACKSPACE) box->deleteBackward();
                    if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && !event.key.repeat) box->pressReturn();
                    if (key == SDLK_ESCAPE && !event.key.repeat) box->closeKeyboard();
                    break;
                }
                // Press and release are sent together, so listeners for either one hear the back
                // key once per stroke.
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
    // The window takes typed text while a text box has the keyboard, as the phone's keyboard shows then.
    const bool editing = engine::ui::EditBox::beingEdited() != nullptr;
    // SDL is told on a change only, not on every frame.
    if (editing != textInput_) {
        if (editing)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
        textInput_ = editing;
    }
    // The app sets its design size at launch, after the window opened.
    const engine::Size design = director->getWinSize();
    const int w = static_cast<int>(std::lround(design.width * scale_));
    const int h = static_cast<int>(std::lround(design.height * scale_));
    // Texture and image are replaced together, as the upload relies on their sizes being equal. A
    // design width of 960 at scale 0.75 gives 720 pixels.
    if (w != width_ || h != height_) {
        width_ = w;
        height_ = h;
        SDL_SetWindowSize(window_, w, h);
        SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        frame_ = engine::render::Image(w, h);
        // Ends the window the same way as a close request does.
        if (!texture_ || frame_.empty()) return false;
    }
    engine::Node* scene = director->getRunningScene();
    renderer_.renderInto(scene, frame_);
    if (notch_) PhoneFrame::paintNotch(frame_, scale_);
    cairo_surface_t* surface = frame_.surface();
    // No rectangle means the whole texture. The stride is passed on because cairo may pad its rows
    // beyond width times four bytes.
    SDL_UpdateTexture(texture_, nullptr, cairo_image_surface_get_data(surface),
                      cairo_image_surface_get_stride(surface));
    SDL_RenderClear(sdl_);
    SDL_RenderCopy(sdl_, texture_, nullptr, nullptr);
    SDL_RenderPresent(sdl_);
    return true;
}
