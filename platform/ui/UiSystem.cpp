/*
 * Lays out the UI's rectangles, then turns the frame's input events into handler calls on the
 * objects under each pointer. Route passes the events to PointerDown, PointerMove and PointerUp,
 * which share one PointerState per pointer id; between events that state names its objects by
 * handle, because handlers run in between may destroy them. The scripted ways in, ClickByPath and
 * HoldJoystick, first check that the target can be reached and then use the same three functions.
 * Hit tests read the rectangles as the last Layout left them, so Layout has to come before
 * routing.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <optional>
#include <string>

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace cordon::ui {
namespace {

// A disabled or destroyed handler does not count, so HandlerAbove walks past it and may settle on
// a parent instead.
template <class H>
bool HasHandler(const GameObject& o) {
    for (const auto& c : o.Components())
        if (!c->IsDestroyed() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

// The first object from `start` up through its parents with an H handler.
template <class H>
GameObject* HandlerAbove(GameObject* start) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent())
        if (HasHandler<H>(t->gameObject())) return &t->gameObject();
    return nullptr;
}

// Calls every active H handler on the object, in component order. The list
// is taken first and each entry re-checked, since a handler may disable or
// destroy its neighbours.
template <class H>
void Send(GameObject* obj, void (H::*fn)(const PointerEventData&), const PointerEventData& data, const char* what) {
    if (!obj) return;
    std::vector<Handle<Component>> targets;
    // Disabled handlers are listed too. Whether one runs is decided in the loop below, so a
    // handler that an earlier one switches on still gets the event.
    for (const auto& c : obj->Components())
        if (dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    for (const Handle<Component>& h : targets) {
        Component* c = h.Get();
        if (!c || c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        H* handler = dynamic_cast<H*>(c);
        c->world().SafeCall(*c, what, [&] { (handler->*fn)(data); });
    }
}

std::string PointText(Vector2 p) {
    return "(" + std::to_string(static_cast<int>(p.x)) + ", " + std::to_string(static_cast<int>(p.y)) + ")";
}

// The object a press on `o` goes to, as PointerDown picks it.
GameObject* PressTarget(GameObject* o) {
    // A down handler wins even when a click handler is nearer: with a click handler on a label and
    // a down handler on the panel around it, the press goes to the panel.
    GameObject* down = HandlerAbove<PointerDownHandler>(o);
    return down ? down : HandlerAbove<PointerClickHandler>(o);
}

// No threshold when every drag handler on the object follows at once.
bool WaitsForThreshold(const GameObject& o) {
    // One active handler that wants the threshold makes the whole object wait, since the drag
    // starts for all its handlers together.
    for (const auto& c : o.Components())
        if (auto* d = dynamic_cast<const DragHandler*>(c.get()); d && c->isActiveAndEnabled() && d->UsesDragThreshold())
            return true;
    return false;
}

// Innermost object first, root last; empty for null. UpdateHover relies on this order to find
// where two chains meet.
std::vector<GameObject*> ChainUp(GameObject* o) {
    std::vector<GameObject*> chain;
    for (Transform* t = o ? &o->transform() : nullptr; t; t = t->parent()) chain.push_back(&t->gameObject());
    return chain;
}

void CollectGraphics(GameObject& o, std::vector<Graphic*>& out) {
    if (!o.activeInHierarchy()) return;
    // A disabled canvas hides its whole branch, while a disabled graphic hides only itself and its
    // children are still visited.
    for (Canvas* c : o.GetComponents<Canvas>())
        if (!c->enabled()) return;
    for (Graphic* g : o.GetComponents<Graphic>())
        if (g->isActiveAndEnabled()) out.push_back(g);
    for (Transform* child : o.transform().children()) CollectGraphics(child->gameObject(), out);
}

// Depth first over the branches in `path`; the caller checked the root is
// active, so each child needs only its own flag.
void LayOut(GameObject& o, const std::unordered_set<const GameObject*>& path) {
    if (o.IsDestroyed()) return;
    // The object is placed before its children, so a child that reads its parent's rectangle finds
    // this pass's value. An object without a RectTransform is only passed through, to reach the
    // rectangles below it.
    if (RectTransform* r = o.GetComponent<RectTransform>()) r->ApplyLayout();
    for (Transform* child : o.transform().children()) {
        GameObject& c = child->gameObject();
        if (c.activeSelf() && path.contains(&c)) LayOut(c, path);
    }
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world) { world.System<input::InputSystem>(); }

void UiSystem::SetScreenSize(Vector2 size) {
    // Setting the same size again costs no layout pass, so it can be called every frame.
    if (size == screenSize_) return;
    screenSize_ = size;
    Layout();
}

void UiSystem::Track(RectTransform& r) { tracked_.emplace_back(&r); }

void UiSystem::Layout() {
    // The objects from each awake rectangle up to its root; everything else
    // (bodies, meshes, bars never shown) has nothing to place.
    layoutPath_.clear();
    std::vector<GameObject*> roots;
    size_t live = 0;
    for (const Handle<RectTransform>& h : tracked_) {
        RectTransform* r = h.Get();
        if (!r || r->IsDestroyed()) continue;
        // Closes the gaps left by dead handles while reading. `live` never runs ahead of the read
        // position, so only slots already read are overwritten: of five handles with the second
        // dead, four end up in front and the resize below drops the rest.
        tracked_[live++] = h;
        // The walk stops at the first object already in the set, because an earlier walk has added
        // everything above it. Only the walk that gets to the top adds the root, so each root is
        // listed once, however many rectangles lie under it.
        for (Transform* t = &r->transform(); t && layoutPath_.insert(&t->gameObject()).second; t = t->parent())
            if (!t->parent()) roots.push_back(&t->gameObject());
    }
    tracked_.resize(live);
    // In the world's order of roots (creation order).
    std::sort(roots.begin(), roots.end(),
              [](const GameObject* a, const GameObject* b) { return a->SceneOrder() < b->SceneOrder(); });
    for (GameObject* root : roots)
        if (root->activeSelf()) LayOut(*root, layoutPath_);
}

void UiSystem::BeginFrame(World& world) {
    // Placed first, so that the frame's events are tested against current rectangles. What a
    // handler moves during Route is placed at the next Layout; Pressable runs one of its own for
    // that reason.
    Layout();
    Route(world);
}

void UiSystem::Route(World& world) {
    using input::InputEventType;
    // The loop works on its own list, whatever the handlers it calls do to the input system.
    const std::vector<input::InputEvent> events = world.System<input::InputSystem>().FrameEvents();
    for (const input::InputEvent& e : events) {
        switch (e.type) {
            case InputEventType::PointerDown: PointerDown(e.pointerId, e.position); break;
            case InputEventType::PointerUp: PointerUp(e.pointerId, e.position); break;
            case InputEventType::PointerMove: PointerMove(e.pointerId, e.position); break;
            case InputEventType::Click: ClickByPath(e.name); break;
            case InputEventType::Joystick: HoldJoystick(e.name, e.value); break;
            case InputEventType::Text:
                // The focus is looked up anew for each event, so text goes to the field that the
                // events before it in the same frame left focused.
                if (InputField* f = Focused()) f->TypeText(e.name);
                break;
            case InputEventType::KeyDown:
                if (InputField* f = Focused()) {
                    if (e.name == "Return")
                        f->DeactivateInputField();
                    else if (e.name == "Backspace")
                        f->Backspace();
                }
                break;
            default: break;
        }
    }
}

std::vector<Graphic*> UiSystem::DrawOrder() {
    std::vector<Canvas*> roots;
    // Only root canvases start a walk. Graphics under a nested canvas are reached from its root,
    // and starting there as well would list them twice.
    for (Canvas* c : world_.FindObjectsOfType<Canvas>())
        if (c->IsRootCanvas() && c->IsScreenSpace() && c->IsShown()) roots.push_back(c);
    // The sort must be stable: canvases with equal sortingOrder keep the order in which they were
    // found, so their drawing and hits do not swap.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<Graphic*> out;
    for (Canvas* c : roots) CollectGraphics(c->gameObject(), out);
    return out;
}

std::vector<Graphic*> UiSystem::RaycastAll(Vector2 p) {
    std::vector<Graphic*> hits;
    const std::vector<Graphic*> order = DrawOrder();
    // What is drawn last lies on top, so reading the draw order backwards gives the topmost hit
    // first. The list is built anew on each call and so reflects objects that handlers have just
    // shown or hidden.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Graphic* g = *it;
        if (!g->raycastTarget) continue;
        RectTransform* r = g->rectTransform();
        if (r && r->ScreenRect().Contains(p)) hits.push_back(g);
    }
    return hits;
}

Graphic* UiSystem::Raycast(Vector2 p) {
    const std::vector<Graphic*> hits = RaycastAll(p);
    return hits.empty() ? nullptr : hits.front();
}

GameObject* UiSystem::HitObject(Vector2 p) {
    Graphic* g = Raycast(p);
    return g ? &g->gameObject() : nullptr;
}

void UiSystem::UpdateHover(PointerState& s, GameObject* now, const PointerEventData& data) {
    GameObject* old = s.hover.Get();
    if (old == now) return;
    // Stored before any handler runs, so a nested call for this pointer compares against the new
    // object and does not send the same exits again.
    s.hover.Reset(now);
    const std::vector<GameObject*> oldChain = ChainUp(old), newChain = ChainUp(now);
    const auto inChain = [](const std::vector<GameObject*>& chain, GameObject* o) {
        return std::find(chain.begin(), chain.end(), o) != chain.end();
    };
    // Above the first shared object both chains are the same, so the exits stop there. Moving from
    // Panel/A/Icon to Panel/B sends exits to Icon and A and an enter to B; Panel hears nothing.
    // When `now` is null the new chain is empty and the whole old chain gets exits.
    for (GameObject* o : oldChain) {
        if (inChain(newChain, o)) break;
        Send<PointerExitHandler>(o, &PointerExitHandler::OnPointerExit, data, "OnPointerExit");
    }
    for (GameObject* o : newChain) {
        if (inChain(oldChain, o)) break;
        Send<PointerEnterHandler>(o, &PointerEnterHandler::OnPointerEnter, data, "OnPointerEnter");
    }
}

void UiSystem::EndEditUnless(GameObject* pressed) {
    InputField* f = Focused();
    if (!f) return;
    // A press on the field or on something inside it, such as its label, keeps the edit going. A
    // press on empty space gives an empty chain and ends it.
    for (GameObject* o : ChainUp(pressed))
        if (o == &f->gameObject()) return;
    f->DeactivateInputField();
}

void UiSystem::PointerDown(int id, Vector2 pos) {
    if (pointers_[id].pressed) PointerUp(id, pos);  // its release was lost: end that press first
    // The reference stays valid through the handler calls below even if one of them brings in
    // another pointer id, since std::map does not move its entries.
    PointerState& s = pointers_[id];
    PointerEventData d{id, pos, pos, {0, 0}};
    s.lastPosition = pos;
    GameObject* hit = HitObject(pos);
    // Hover goes first, so a touch, which hovers nothing until it lands, gets its enter before its
    // down.
    UpdateHover(s, hit, d);
    EndEditUnless(hit);
    GameObject* press = HandlerAbove<PointerDownHandler>(hit);
    s.pressed = true;
    s.dragging = false;
    s.eligibleForClick = true;
    s.pressPosition = pos;
    // The drag target is looked up apart from the press target and may be another object, such as
    // a scrolling list around a button. PointerMove settles which of the two keeps the pointer.
    s.drag.Reset(HandlerAbove<DragHandler>(hit));
    if (press) {
        s.press.Reset(press);
        Send<PointerDownHandler>(press, &PointerDownHandler::OnPointerDown, d, "OnPointerDown");
    } else {
        // An object with only a click handler is remembered without any event; it matters again at
        // the release.
        s.press.Reset(HandlerAbove<PointerClickHandler>(hit));
    }
}

void UiSystem::PointerUp(int id, Vector2 pos) {
    auto it = pointers_.find(id);
    // A release with no press to end does nothing, so a repeated release is ignored.
    if (it == pointers_.end() || !it->second.pressed) return;
    PointerState& s = it->second;
    // Built before lastPosition is overwritten, because the movement is measured from it.
    PointerEventData d{id, pos, s.pressPosition, pos - s.lastPosition};
    s.lastPosition = pos;
    s.pressed = false;
    // The press is read out and cleared before any handler is called, so a new press started from
    // a handler is not wiped afterwards.
    GameObject* press = s.press.Get();
    const bool click = s.eligibleForClick;
    s.press.Reset();
    s.drag.Reset();
    s.dragging = false;
    GameObject* hit = HitObject(pos);
    if (press) Send<PointerUpHandler>(press, &PointerUpHandler::OnPointerUp, d, "OnPointerUp");
    // The up above goes to the pressed object wherever the pointer is, but the click needs the
    // release to lead to that same object. Pressing a button, sliding off it and letting go gives
    // an up and no click.
    if (press && click && press == HandlerAbove<PointerClickHandler>(hit))
        Send<PointerClickHandler>(press, &PointerClickHandler::OnPointerClick, d, "OnPointerClick");
    UpdateHover(s, id == input::kMousePointerId ? hit : nullptr, d);
}

float UiSystem::ThresholdFor(const GameObject& drag) const { return WaitsForThreshold(drag) ? dragThreshold : 0.0f; }

void UiSystem::PointerMove(int id, Vector2 pos) {
    PointerState& s = pointers_[id];
    PointerEventData d{id, pos, s.pressPosition, pos - s.lastPosition};
    s.lastPosition = pos;
    // A touch that is not down hovers nothing; the mouse hovers all the time.
    if (id == input::kMousePointerId || s.pressed) UpdateHover(s, HitObject(pos), d);
    if (!s.pressed) return;
    GameObject* drag = s.drag.Get();
    if (!drag) return;
    // Measured from the press point and not from the last move, so small steps add up: with a
    // threshold of 10, three moves of 4 pixels in one direction reach 4, 8 and 12, and the third
    // starts the drag. The `moved > 0` test keeps a threshold of 0 from starting one without
    // movement.
    const float moved = glm::distance(pos, s.pressPosition);
    if (!s.dragging && moved > 0 && moved >= ThresholdFor(*drag)) {
        s.dragging = true;
        GameObject* press = s.press.Get();
        // When the press and the drag belong to the same object, the press stays and a click can
        // still follow the drag.
        if (press && press != drag) {
            s.press.Reset();
            s.eligibleForClick = false;
            Send<PointerUpHandler>(press, &PointerUpHandler::OnPointerUp, d, "OnPointerUp");
        }
    }
    // The move that starts the drag is delivered too, but its delta covers only the step since the
    // last move, not the whole way from the press point.
    if (s.dragging) Send<DragHandler>(drag, &DragHandler::OnDrag, d, "OnDrag");
}

GameObject* UiSystem::Pressable(std::string_view path, std::string_view what) {
    const auto fail = [&](const std::string& why) -> GameObject* {
        Log::Error(std::string(what) + " on '" + std::string(path) + "': " + why);
        return nullptr;
    };
    // Inactive objects are searched as well, so the log can tell a wrong path from an object that
    // is switched off.
    GameObject* obj = world_.FindByPathIncludingInactive(path);
    if (!obj) return fail("no such object");
    if (!obj->activeInHierarchy()) return fail("the object is inactive");
    if (Canvas* c = obj->GetComponentInParent<Canvas>(); c && !c->IsShown()) return fail("its canvas is hidden");
    GameObject* press = PressTarget(obj);
    if (!press) return fail("nothing on it or above it takes a press");
    // The down handler and the click handler may sit on different objects, and a control that is
    // not interactable on either one refuses the press.
    for (GameObject* o : {press, HandlerAbove<PointerClickHandler>(obj)}) {
        if (!o) continue;
        for (Selectable* s : o->GetComponents<Selectable>())
            if (!s->IsInteractable()) return fail("'" + o->Path() + "' is not interactable");
    }
    if (!obj->GetComponent<RectTransform>()) return fail("it has no RectTransform, so no place on the screen");
    // What was shown or hidden since the last pass (an earlier click this
    // frame) is placed first, as the screen would show it.
    Layout();
    return obj;
}

bool UiSystem::TakesPressAt(GameObject& obj, Vector2 pos, std::string_view path, std::string_view what) {
    const auto fail = [&](const std::string& why) {
        Log::Error(std::string(what) + " on '" + std::string(path) + "': " + why);
        return false;
    };
    GameObject* hit = HitObject(pos);
    if (!hit) return fail("nothing at " + PointText(pos) + " takes a pointer");
    // Targets are compared, not the objects themselves: a button's own label usually lies over its
    // centre, and a hit on it leads to the same button.
    if (PressTarget(hit) != PressTarget(&obj))
        return fail("'" + hit->Path() + "' covers it at " + PointText(pos) + " and takes the press");
    return true;
}

std::optional<Vector2> UiSystem::PressPoint(std::string_view path, std::string_view what) {
    GameObject* obj = Pressable(path, what);
    if (!obj) return std::nullopt;
    // Pressable has already made sure that there is a RectTransform.
    const Vector2 pos = obj->GetComponent<RectTransform>()->ScreenRect().center();
    if (!TakesPressAt(*obj, pos, path, what)) return std::nullopt;
    return pos;
}

bool UiSystem::ClickByPath(std::string_view path) {
    const std::optional<Vector2> pos = PressPoint(path, "UI click");
    if (!pos) return false;
    // This uses the mouse's pointer state, so a mouse press still in progress is ended first, and
    // the hover stays on the clicked object until the mouse's next event.
    PointerDown(input::kMousePointerId, *pos);
    PointerUp(input::kMousePointerId, *pos);
    return true;
}

void UiSystem::HoldJoystick(std::string_view path, Vector2 deflection) {
    const auto held = scriptedJoysticks_.find(path);
    if (deflection == Vector2{0, 0}) {
        // The path keeps its pointer id, so that ids stay apart.
        if (held != scriptedJoysticks_.end()) PointerUp(held->second, pointers_[held->second].lastPosition);
        return;
    }
    constexpr std::string_view kWhat = "UI joystick input";
    GameObject* obj = Pressable(path, kWhat);
    Joystick* j = obj ? obj->GetComponent<Joystick>() : nullptr;
    if (obj && !j) Log::Error(std::string(kWhat) + " on '" + std::string(path) + "': the object has no Joystick");
    if (!j) return;
    // A joystick already held is only moved, without asking what covers the point, as a finger
    // that is down keeps its target.
    if (held != scriptedJoysticks_.end() && pointers_[held->second].pressed) {
        PointerMove(held->second, j->PointFor(deflection));
        return;
    }
    if (!TakesPressAt(*obj, j->PointFor(deflection), path, kWhat)) return;
    // Nothing here removes a path from the map, so its size gives a fresh id each time: the first
    // joystick gets -100, the second -101, and a path seen before gets its old id back.
    const int id = held != scriptedJoysticks_.end()
                       ? held->second
                       : kScriptedPointerBase - static_cast<int>(scriptedJoysticks_.size());
    scriptedJoysticks_[std::string(path)] = id;
    PointerDown(id, j->PointFor(deflection));
}

InputField* UiSystem::Focused() const { return focused_.Get(); }

void UiSystem::SetFocused(InputField* field) {
    InputField* previous = focused_.Get();
    // Changed before the old field is told, so Focused() already names the new field while the old
    // one ends its edit. Null just clears the focus, and focusing the same field again ends
    // nothing.
    focused_.Reset(field);
    if (previous && previous != field) previous->DeactivateInputField();
}

bool ClickByPath(World& world, std::string_view path) { return world.System<UiSystem>().ClickByPath(path); }

}  // namespace cordon::ui
