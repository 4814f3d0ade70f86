/*
 * Turns SDL events into injected game input, with positions converted from window points to the
 * game's bottom-left pixel space. Each frame, Poll stores the screen size and who holds the
 * pointer, settles the pause state and any held-back Escape, then drains the SDL queue through
 * Handle, which routes each event by type. The handlers share the away flag, the finger slots and
 * the look area, so a press handled in one call decides what a later release or motion does.
 */
#include "app/desktop/WindowInput.h"

#include <algorithm>

#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "app/desktop/KeyNames.h"
#include "game/v1/gameplay/FixedTouchFieldOld.h"
#include "game/vehicle/FixedTouchField.h"
#include "platform/ads/AdsService.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiSystem.h"

namespace cordon::app {
namespace {

// The look areas of the shown HUD, the topmost (last drawn) last.
std::vector<Component*> ShownLookAreas(World& world) {
    std::vector<Component*> out;
    for (auto* f : world.FindObjectsOfType<game::FixedTouchField>())
        if (f->isActiveAndEnabled()) out.push_back(f);
    for (auto* f : world.FindObjectsOfType<game::FixedTouchFieldOld>())
        if (f->isActiveAndEnabled()) out.push_back(f);
    const auto& order = world.System<ui::UiSystem>().DrawOrder();
    // Rank is the position in the draw order. An area whose graphic is not found there gets -1 and
    // sorts below every drawn one, so it is picked only when no area is drawn.
    const auto rank = [&](Component* c) {
        const auto* g = c->gameObject().GetComponent<ui::Graphic>();
        const auto it = std::find(order.begin(), order.end(), g);
        return it == order.end() ? -1 : static_cast<int>(it - order.begin());
    };
    std::stable_sort(out.begin(), out.end(), [&](Component* a, Component* b) { return rank(a) < rank(b); });
    return out;
}

}  // namespace

ScreenSize ReadScreenSize(SDL_Window* window) {
    ScreenSize s;
    SDL_GL_GetDrawableSize(window, &s.pixelsW, &s.pixelsH);
    SDL_GetWindowSize(window, &s.pointsW, &s.pointsH);
    return s;
}

// Each axis is scaled on its own, then y is flipped. With a 1280x720 point window on a 2560x1440
// drawable, the point (640, 180) gives x = 1280 and y = 1440 - 360 = 1080. A window side of 0
// scales by 1 instead of dividing by zero.
Vector2 ToScreenPixels(const ScreenSize& s, float x, float y) {
    const float sx = s.pointsW > 0 ? static_cast<float>(s.pixelsW) / static_cast<float>(s.pointsW) : 1.0f;
    const float sy = s.pointsH > 0 ? static_cast<float>(s.pixelsH) / static_cast<float>(s.pointsH) : 1.0f;
    return {x * sx, static_cast<float>(s.pixelsH) - y * sy};
}

// Counts up from 0 to the first gap: with slots 0 and 2 held, the next finger gets 1.
int FingerSlots::Press(SDL_FingerID finger) {
    int slot = 0;
    while (used_.count(slot)) ++slot;
    used_.insert(slot);
    slots_[finger] = slot;
    return slot;
}

// Returns -1 for a finger that holds no slot; OnFinger relies on this to drop the rest of a touch
// whose press was never injected.
int FingerSlots::Find(SDL_FingerID finger) const {
    auto it = slots_.find(finger);
    return it == slots_.end() ? -1 : it->second;
}

void FingerSlots::Release(SDL_FingerID finger) {
    auto it = slots_.find(finger);
    if (it == slots_.end()) return;
    used_.erase(it->second);
    slots_.erase(it);
}

void WindowInput::BeginFrame(const ScreenSize& screen, bool uiTakesPointer) {
    screen_ = screen;
    uiTakesPointer_ = uiTakesPointer;
    // The pause is settled before the held Escape goes out, so the key reaches a game whose pause
    // state already follows the window and not the closed advert.
    SyncPause();
    DeliverHeldEscape();
}

bool WindowInput::Poll(const ScreenSize& screen, bool uiTakesPointer) {
    BeginFrame(screen, uiTakesPointer);
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) Handle(ev);
    // Nothing sets running_ back to true, so once a close was asked for, every later call returns
    // false too. Events queued behind the close are still handled.
    return running_;
}

void WindowInput::Handle(const SDL_Event& ev) {
    // ImGui's platform side is there in the window, not in a test.
    if (ImGui::GetIO().BackendPlatformUserData) ImGui_ImplSDL2_ProcessEvent(&ev);
    auto& input = world_.System<input::InputSystem>();
    switch (ev.type) {
        case SDL_QUIT: running_ = false; break;
        case SDL_WINDOWEVENT: OnWindow(ev.window); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: OnMouseButton(ev.button); break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
            // Moves are injected even while ImGui holds the pointer, so a drag or look begun in
            // the game keeps following the mouse across an ImGui window.
            input.Inject(input::InputEvent::PointerMove(
                input::kMousePointerId,
                ToScreenPixels(screen_, static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y))));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: OnFinger(ev.tfinger); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: OnKey(ev.key); break;
        case SDL_TEXTINPUT:
            if (!ImGui::GetIO().WantCaptureKeyboard) input.Inject(input::InputEvent::Typed(ev.text.text));
            break;
        default: break;
    }
}

void WindowInput::OnWindow(const SDL_WindowEvent& ev) {
    if (ev.event == SDL_WINDOWEVENT_CLOSE)
        running_ = false;
    else if (ev.event == SDL_WINDOWEVENT_MINIMIZED || ev.event == SDL_WINDOWEVENT_FOCUS_LOST)
        windowAway_ = true;
    else if (ev.event == SDL_WINDOWEVENT_RESTORED || ev.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        windowAway_ = false;
    SyncPause();
}

void WindowInput::SyncPause() {
    const bool adUp = world_.System<ads::AdsService>().IsFullScreenAdUp();
    // Under an advert the call is skipped but windowAway_ keeps its value. If focus is lost during
    // the advert, the first BeginFrame after it closes pauses the game.
    if (!adUp) world_.System<Application>().SetPaused(windowAway_);
}

// The release is checked before the press, so a key pressed in this call stays down until the next
// one. Swapping the two blocks would send down and up in the same frame.
void WindowInput::DeliverHeldEscape() {
    const bool adUp = world_.System<ads::AdsService>().IsFullScreenAdUp();
    auto& input = world_.System<input::InputSystem>();
    // Down one frame and up the next, as a hand presses it.
    if (escapeHeld_) {
        escapeHeld_ = false;
        input.Inject(input::InputEvent::KeyUp("Escape"));
    }
    if (!adUp && escapeUnderAd_) {
        escapeUnderAd_ = false;
        escapeHeld_ = true;
        input.Inject(input::InputEvent::KeyDown("Escape"));
    }
}

void WindowInput::OnMouseButton(const SDL_MouseButtonEvent& ev) {
    // Touches arrive as finger events; their mouse echoes are dropped.
    if (ev.which == SDL_TOUCH_MOUSEID) return;
    const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
    const Vector2 p = ToScreenPixels(screen_, static_cast<float>(ev.x), static_cast<float>(ev.y));
    if (ev.button == SDL_BUTTON_RIGHT) {
        // A release ends the look even over an ImGui window; otherwise the area would stay held
        // after the button came up.
        if (!down)
            EndLook(p);
        else if (!uiTakesPointer_)
            StartLook(p);
        return;
    }
    // Only the press is withheld when ImGui holds the pointer. Releases pass, so a button pressed
    // in the game does not stay down when it is let go over an ImGui window.
    if (ev.button != SDL_BUTTON_LEFT || (uiTakesPointer_ && down)) return;
    auto& input = world_.System<input::InputSystem>();
    input.Inject(down ? input::InputEvent::PointerDown(input::kMousePointerId, p)
                      : input::InputEvent::PointerUp(input::kMousePointerId, p));
}

void WindowInput::StartLook(Vector2 at) {
    const auto areas = ShownLookAreas(world_);
    if (areas.empty()) return;
    // The last area is the topmost. The pointer is kept so that EndLook can release the same area,
    // even if another has since come on top.
    look_ = areas.back();
    // The mouse pointer's id: the area follows the mouse, which the motion
    // events move, so the view turns by the pixels moved, as in a drag.
    ui::PointerEventData e;
    e.pointerId = input::kMousePointerId;
    e.position = e.pressPosition = at;
    if (auto* h = dynamic_cast<ui::PointerDownHandler*>(look_)) h->OnPointerDown(e);
}

void WindowInput::EndLook(Vector2 at) {
    if (!look_) return;
    // The area may have gone with its scene or its HUD while the button was held.
    const auto areas = ShownLookAreas(world_);
    // look_ may point to a destroyed component, so it is only compared by address until it is
    // found among the areas shown now. An area that is gone or hidden gets no pointer-up.
    if (std::find(areas.begin(), areas.end(), look_) != areas.end()) {
        ui::PointerEventData e;
        e.pointerId = input::kMousePointerId;
        e.position = at;
        if (auto* h = dynamic_cast<ui::PointerUpHandler*>(look_)) h->OnPointerUp(e);
    }
    look_ = nullptr;
}

void WindowInput::OnFinger(const SDL_TouchFingerEvent& ev) {
    auto& input = world_.System<input::InputSystem>();
    // SDL gives finger positions as fractions of the window, so they become points first: x = 0.5
    // in a 1280 point window is 640 points, or 1280 pixels on a drawable twice as wide.
    const Vector2 p =
        ToScreenPixels(screen_, ev.x * static_cast<float>(screen_.pointsW), ev.y * static_cast<float>(screen_.pointsH));
    if (ev.type == SDL_FINGERDOWN) {
        // A press that ImGui takes gets no slot, so the motion and release of that finger end at
        // the slot check below.
        if (!uiTakesPointer_) input.Inject(input::InputEvent::PointerDown(fingers_.Press(ev.fingerId), p));
        return;
    }
    const int slot = fingers_.Find(ev.fingerId);
    if (slot < 0) return;
    if (ev.type == SDL_FINGERMOTION) {
        input.Inject(input::InputEvent::PointerMove(slot, p));
    } else {
        input.Inject(input::InputEvent::PointerUp(slot, p));
        fingers_.Release(ev.fingerId);
    }
}

void WindowInput::OnKey(const SDL_KeyboardEvent& ev) {
    if (ev.repeat) return;
    const bool down = ev.type == SDL_KEYDOWN;
    // F1 is handled before the capture check, so the help can be closed again while ImGui has the
    // keyboard.
    if (down && ev.keysym.sym == SDLK_F1) help_.Toggle();
    // Key releases go through even when ImGui has the keyboard, so a key held as it took over does
    // not stay down in the game.
    if (down && ImGui::GetIO().WantCaptureKeyboard) return;
    auto& input = world_.System<input::InputSystem>();
    if (ev.keysym.sym == SDLK_ESCAPE && world_.System<ads::AdsService>().IsFullScreenAdUp()) {
        if (down) escapeUnderAd_ = !escapeUnderAd_;  // a second press takes the first back
        return;
    }
    // Keys the game has no name for inject no key event.
    if (auto name = GameKeyName(ev.keysym.sym))
        input.Inject(down ? input::InputEvent::KeyDown(*name) : input::InputEvent::KeyUp(*name));
    // The focused input field edits with these; the text event carries no control keys.
    if (down && ev.keysym.sym == SDLK_BACKSPACE) input.Inject(input::InputEvent::Typed("\b"));
    if (down && (ev.keysym.sym == SDLK_RETURN || ev.keysym.sym == SDLK_KP_ENTER))
        input.Inject(input::InputEvent::Typed("\n"));
}

}  // namespace cordon::app
