#pragma once
// EventTrigger: a list of (pointer event kind, callback) entries on a UI
// object. Entries may be appended at run time (a hold button wires its down
// and up entries before the first frame) and the ones already there stay.
// Every entry of the event's kind runs, in list order.

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/PersistentEvent.h"
#include "platform/ui/PointerEvents.h"

namespace cordon::ui {

// A trigger's callback: scene-bound calls first, then code-added listeners,
// which receive the pointer's data.
class TriggerEvent {
public:
    std::vector<PersistentCall> persistent;

    Event<const PointerEventData&>::Token AddListener(std::function<void(const PointerEventData&)> fn) {
        return runtime_.Add(std::move(fn));
    }
    void RemoveListener(Event<const PointerEventData&>::Token t) { runtime_.Remove(t); }
    void RemoveAllListeners() { runtime_.Clear(); }
    void Invoke(const PointerEventData& data) const;

private:
    Event<const PointerEventData&> runtime_;
};

class EventTrigger : public Component,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public DragHandler {
    CORDON_COMPONENT(EventTrigger)
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        TriggerEvent callback;
        void Describe(FieldVisitor& v);
    };
    std::vector<Entry> triggers;

    void Describe(FieldVisitor& v) override;

    // Appends an entry and returns its callback for listeners to be added to.
    TriggerEvent& Add(EventTriggerType id);

    void OnPointerEnter(const PointerEventData& e) override { Run(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(const PointerEventData& e) override { Run(EventTriggerType::PointerExit, e); }
    void OnPointerDown(const PointerEventData& e) override { Run(EventTriggerType::PointerDown, e); }
    void OnPointerUp(const PointerEventData& e) override { Run(EventTriggerType::PointerUp, e); }
    void OnPointerClick(const PointerEventData& e) override { Run(EventTriggerType::PointerClick, e); }
    void OnDrag(const PointerEventData& e) override { Run(EventTriggerType::Drag, e); }

private:
    void Run(EventTriggerType id, const PointerEventData& e);
};

}  // namespace cordon::ui
