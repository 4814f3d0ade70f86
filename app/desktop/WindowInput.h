#pragma once
// The window's input: SDL events become the injected input events a script
// makes (mouse and touch in UI pixels, keys by the game's names), with the
// desktop's own rules on top:
//  - touches take the lowest free slot, as a phone numbers its touches, and
//    their mouse echoes are dropped;
//  - a press on an ImGui window (the advert panel, the F1 help) is not the
//    game's;
//  - holding the right mouse button looks: it holds the shown look area as
//    a drag would, without a press through the buttons under the cursor;
//  - focus and minimising pause the game, except while a full-screen advert
//    is up, which holds the game paused itself (on a phone the advert is the
//    application leaving, so a resume would read as the advert's end and drop
//    its reward);
//  - Escape pressed under a full-screen advert is held back and delivered once
//    the advert has closed and the game has resumed, so the pause it asks for
//    holds instead of being undone by the advert's resume.

#include <map>
#include <set>

#include <SDL.h>

#include "app/desktop/ControlsHelp.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace cordon::app {

struct ScreenSize {
    int pixelsW = 0, pixelsH = 0;  // drawable
    int pointsW = 0, pointsH = 0;  // window
    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

ScreenSize ReadScreenSize(SDL_Window* window);

// Window points (top-left origin, y down) to UI pixels (bottom-left, y up).
Vector2 ToScreenPixels(const ScreenSize& s, float x, float y);

// Touch fingers take the lowest free slot.
class FingerSlots {
public:
    int Press(SDL_FingerID finger);
    int Find(SDL_FingerID finger) const;
    void Release(SDL_FingerID finger);

private:
    std::map<SDL_FingerID, int> slots_;
    std::set<int> used_;
};

class WindowInput {
public:
    WindowInput(World& world, ControlsHelp& help) : world_(world), help_(help) {}

    // Handles every waiting event; false once the window asks to close.
    // `uiTakesPointer`: ImGui holds the pointer (last frame's answer).
    bool Poll(const ScreenSize& screen, bool uiTakesPointer);
    // Poll's parts, for a test that hands in its own events (an ImGui
    // context must exist):
    void BeginFrame(const ScreenSize& screen, bool uiTakesPointer);
    void Handle(const SDL_Event& ev);

private:
    void OnWindow(const SDL_WindowEvent& ev);
    void OnMouseButton(const SDL_MouseButtonEvent& ev);
    void OnFinger(const SDL_TouchFingerEvent& ev);
    void OnKey(const SDL_KeyboardEvent& ev);
    void StartLook(Vector2 at);
    void EndLook(Vector2 at);
    // Brings the application's pause in line with the window and the advert.
    void SyncPause();
    void DeliverHeldEscape();

    World& world_;
    ControlsHelp& help_;
    ScreenSize screen_;
    bool uiTakesPointer_ = false;
    bool running_ = true;
    FingerSlots fingers_;
    bool windowAway_ = false;  // minimised or without focus
    bool escapeUnderAd_ = false;
    bool escapeHeld_ = false;    // the held-back Escape is down
    Component* look_ = nullptr;  // the look area the right button holds
};

}  // namespace cordon::app
