#pragma once
// The UI's engine service: lays out the rectangles, hit-tests screen points
// and routes pointer events to the UI, right after the input system has
// latched the frame's events and before any component's update.
//
// Hit testing: screen-space root canvases that are shown, by sortingOrder
// (then scene order); inside one, the hierarchy depth first, so a later
// sibling or a child draws over what came before. The topmost active,
// enabled raycastTarget graphic under the point is hit.
//
// Routing, per pointer id: a press goes to the first object from the hit up
// through its parents with a down handler (or, without one, a click handler)
// and is remembered; the release goes to that object, and a click follows
// when the release is over the same click target. Moving a pressed pointer
// past dragThreshold (any movement, for a handler that opts out of it)
// starts a drag on the first drag handler above the press (which, when it is
// another object, cancels the press with an up and no click). Enter and
// exit follow the hovered object; a touch stops hovering when it lifts, the
// mouse does not.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/World.h"
#include "platform/ui/PointerEvents.h"

namespace cordon::ui {

class Graphic;
class InputField;
class RectTransform;

class UiSystem : public WorldSystem {
public:
    explicit UiSystem(World& world);

    // After the input system (-200), before everything else.
    int Priority() const override { return -100; }
    void BeginFrame(World& world) override;
    // Once more after the late update, so that the window draws this frame's layout.
    void AfterLateUpdate(World&) override { Layout(); }

    // The screen in pixels (the window's drawable size; headless default
    // 1920 x 1080). Changing it lays the UI out at once.
    Vector2 ScreenSize() const { return screenSize_; }
    void SetScreenSize(Vector2 size);
    void Layout();
    // Called by each RectTransform when it wakes: layout passes walk only
    // the branches that lead to one.
    void Track(RectTransform& r);

    // Graphics of shown screen-space canvases in draw order (back to front).
    std::vector<Graphic*> DrawOrder();
    // Hits under the point, topmost first.
    std::vector<Graphic*> RaycastAll(Vector2 screenPoint);
    Graphic* Raycast(Vector2 screenPoint);

    // Pointer events, as the frame's input routes them.
    void PointerDown(int pointerId, Vector2 position);
    void PointerUp(int pointerId, Vector2 position);
    void PointerMove(int pointerId, Vector2 position);
    float dragThreshold = 10;  // pixels; none for a drag handler that opts out (a joystick)

    // Clicks the object at `path` (a "Canvas/Panel/Button" path) as the
    // mouse would: a press and release at the centre of its rectangle,
    // through the hit test. False, with an error naming the path, when the
    // object is missing or inactive, its canvas is hidden, nothing on it or
    // above it takes a press, its control is not interactable, or another
    // object takes the press at that point (the error names what covers it).
    // The mouse's device position is not moved.
    bool ClickByPath(std::string_view path);

    // A scripted joystick deflection, played as a finger would: the first
    // non-zero deflection presses the joystick at the point that gives it,
    // later ones move that pointer, and zero lifts it.
    void HoldJoystick(std::string_view path, Vector2 deflection);
    // Pointer ids of scripted joysticks, counting down from here; below the
    // mouse's id so that no touch slot or the mouse is taken.
    static constexpr int kScriptedPointerBase = -100;

    // The input field being typed into, if any. Focusing one ends editing
    // in the previous one.
    InputField* Focused() const;
    void SetFocused(InputField* field);

private:
    struct PointerState {
        bool pressed = false;
        bool dragging = false;
        bool eligibleForClick = false;
        Handle<GameObject> press, drag, hover;
        Vector2 pressPosition{0, 0}, lastPosition{0, 0};
    };

    void Route(World& world);
    void UpdateHover(PointerState& s, GameObject* now, const PointerEventData& data);
    GameObject* HitObject(Vector2 p);
    float ThresholdFor(const GameObject& drag) const;
    // Where a press on `path` lands: the centre of its rectangle laid out
    // now, when the object itself takes a press there. Otherwise nothing,
    // with the error logged under `what` ("UI click", "UI joystick input").
    std::optional<Vector2> PressPoint(std::string_view path, std::string_view what);
    // The object at `path` when a press could reach it (laid out now), else
    // nothing with the error logged.
    GameObject* Pressable(std::string_view path, std::string_view what);
    // Whether a press at `pos` reaches `obj`'s press handler; logs what
    // covers it when not.
    bool TakesPressAt(GameObject& obj, Vector2 pos, std::string_view path, std::string_view what);
    void EndEditUnless(GameObject* pressed);

    World& world_;
    Vector2 screenSize_{1920, 1080};
    std::map<int, PointerState> pointers_;
    std::map<std::string, int, std::less<>> scriptedJoysticks_;  // path -> pointer id
    Handle<InputField> focused_;
    std::vector<Handle<RectTransform>> tracked_;
    std::unordered_set<const GameObject*> layoutPath_;  // scratch of Layout
};

// The same as world.System<UiSystem>().ClickByPath(path).
bool ClickByPath(World& world, std::string_view path);

}  // namespace cordon::ui
