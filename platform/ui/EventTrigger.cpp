#include "platform/ui/EventTrigger.h"

namespace cordon::ui {

void TriggerEvent::Invoke(const PointerEventData& data) const {
    const auto calls = persistent;  // a handler may rewire the trigger
    for (const PersistentCall& c : calls) detail::InvokePersistentCall(c, nullptr);
    runtime_.Raise(data);
}

void EventTrigger::Entry::Describe(FieldVisitor& v) {
    static const EnumNames kIds{{"PointerEnter", 0}, {"PointerExit", 1},  {"PointerDown", 2},
                                {"PointerUp", 3},    {"PointerClick", 4}, {"Drag", 5}};
    v.Enum("eventID", eventID, kIds);
    FieldRef calls;
    calls.kind = FieldKind::Calls;
    calls.ptr = &callback.persistent;
    v.Visit("callback", calls);
}

void EventTrigger::Describe(FieldVisitor& v) { v.Field("triggers", triggers); }

TriggerEvent& EventTrigger::Add(EventTriggerType id) {
    Entry e;
    e.eventID = id;
    triggers.push_back(std::move(e));
    return triggers.back().callback;
}

void EventTrigger::Run(EventTriggerType id, const PointerEventData& e) {
    // By index over the count at the start, with a copy of each callback: a
    // callback may append entries, which moves the list.
    const size_t count = triggers.size();
    for (size_t i = 0; i < count && i < triggers.size(); ++i) {
        if (triggers[i].eventID != id) continue;
        const TriggerEvent callback = triggers[i].callback;
        callback.Invoke(e);
    }
}

}  // namespace cordon::ui
