#pragma once
// Repairs localized texts for a renderer that lays text out left to right and
// does not join letters: a string that holds Arabic has each text run between
// rich-text tags shaped into joined presentation forms in display order,
// with the tags left verbatim; other strings are written as delivered.
//
// Sits on the object of a Text and its LocalizeStringEvent and listens to the
// binding's update event (after the scene-bound calls, so it writes last).

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/ui/Text.h"

namespace cordon::l10n {
class LocalizeStringEvent;
}

namespace cordon::game {

class LocalizedTMPArabicFix : public Component {
    CORDON_COMPONENT(LocalizedTMPArabicFix)
public:
    bool forceRightAlignmentForArabic = false;

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void HandleStringUpdate(const std::string& value);

    // Any code point in the Arabic block, its supplement, extended-A or the
    // two presentation-form blocks.
    static bool ContainsArabic(std::string_view text);
    // Shapes every text run of `input` on its own; tags ("<", one or more
    // characters other than '<' and '>', ">") stay as they are.
    static std::string FixArabicPreservingTags(std::string_view input);

private:
    Handle<ui::Text> text_;
    Handle<l10n::LocalizeStringEvent> localizeEvent;
    ui::TextAlignmentOptions originalAlignment = ui::TextAlignmentOptions::TopLeft;
    Event<const std::string&>::Token listener_ = 0;
    // What this component last wrote, so that re-enabling does not shape an
    // already shaped text a second time (that would reverse it again).
    std::string written_;
    bool hasWritten_ = false;
};

}  // namespace cordon::game
