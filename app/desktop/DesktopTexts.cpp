/*
 * Looks a desktop text up by its English wording, returning that wording unchanged while the
 * localization system is absent or not initialized.
 */
#include "app/desktop/DesktopTexts.h"

#include "game/localization/LocalizedTMPArabicFix.h"
#include "platform/l10n/Localization.h"
#include "platform/text/Arabic.h"

namespace cordon::app {

std::string DesktopText(World& world, std::string_view english) {
    auto* l10n = world.FindSystem<l10n::Localization>();
    if (!l10n || !l10n->IsInitialized() || !l10n->HasEntry(kDesktopTable, english)) return std::string(english);
    std::string text = l10n->GetString(kDesktopTable, english);
    // An entry can exist yet be empty; this keeps the label from vanishing.
    if (text.empty()) return std::string(english);
    if (game::LocalizedTMPArabicFix::ContainsArabic(text)) text = text::ShapeArabic(text, true, true);
    return text;
}

}  // namespace cordon::app
