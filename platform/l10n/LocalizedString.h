#pragma once
// LocalizedString: a reference to one entry of one string table, with
// arguments set by code, that delivers its text for the selected locale to
// its listeners: when bound (once initialisation has completed), on every
// change of the selected locale, when initialisation completes, and on
// RefreshString(). Arguments are composed into "{0}"-style items
// (platform/text/Compose.h); a text whose items do not fit the arguments is
// delivered as it stands, with an error naming the table and entry, and a
// text with items waits until its arguments are set.
//
// LocalizeStringEvent is the component form for scene data: the binding of
// a text on its object, delivering while the component is enabled: the Text
// on the same object (if any) shows the string, then OnUpdateString runs
// (scene-bound calls first, then listeners added by code).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/PersistentEvent.h"
#include "platform/l10n/Localization.h"

namespace cordon::ui {
class Text;
}

namespace cordon::l10n {

using LocalizedArgument = std::variant<std::int64_t, float, double, bool, std::string>;

class LocalizedString {
public:
    LocalizedString() = default;
    LocalizedString(std::string table, std::string entry);
    ~LocalizedString();
    LocalizedString(const LocalizedString&) = delete;
    LocalizedString& operator=(const LocalizedString&) = delete;

    const std::string& TableReference() const { return table_; }
    const std::string& TableEntryReference() const { return entry_; }
    // Changing the reference or the arguments delivers the new text when bound.
    void SetReference(std::string table, std::string entry);
    void SetArguments(std::vector<LocalizedArgument> arguments);
    // Both at once, delivering once.
    void Set(std::string table, std::string entry, std::vector<LocalizedArgument> arguments);
    const std::vector<LocalizedArgument>& Arguments() const { return arguments_; }
    bool IsEmpty() const { return table_.empty() || entry_.empty(); }

    // Starts following `l10n`; delivers at once when it has initialised.
    void Bind(Localization& l10n);
    void Unbind();
    bool IsBound() const { return !l10n_.expired(); }

    // The current text; empty when unbound, empty or not initialised yet.
    std::string GetLocalizedString() const;
    // Delivers the current text to StringChanged (nothing before
    // initialisation, nor while the text has "{0}"-style items and no
    // arguments have been set yet).
    void RefreshString();
    bool AwaitsArguments() const;
    // Bound to an initialised localization system, with a reference.
    bool CanDeliver() const;

    Event<const std::string&> StringChanged;

private:
    Localization* Target() const;

    std::string table_, entry_;
    std::vector<LocalizedArgument> arguments_;
    std::weak_ptr<Localization* const> l10n_;
    Event<>::Token textsToken_ = 0;
};

class LocalizeStringEvent : public Component {
    CORDON_COMPONENT(LocalizeStringEvent)
public:
    std::string TableReference;
    std::string TableEntryReference;
    // Values set in the scene data, for a label that shows one fixed value in
    // each language's words (a price); used until the code sets its own.
    std::vector<std::string> Arguments;
    PersistentEvent<std::string> OnUpdateString;

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    LocalizedString& StringReference() { return string_; }
    void RefreshString() { string_.RefreshString(); }
    void SetArguments(std::vector<LocalizedArgument> arguments) { string_.SetArguments(std::move(arguments)); }
    // Another entry of the same table, with its arguments (a value whose
    // wording depends on its size, such as "{0}K" for thousands).
    void SetEntry(std::string entry, std::vector<LocalizedArgument> arguments);

private:
    LocalizedString string_;
};

// Writes a text that carries values the code fills in (counts, money,
// times). When the text's object has a LocalizeStringEvent, the arguments go
// to it: it shows its entry in the selected language composed with them, and
// composes them again at every change of language. Without one, or while it
// cannot deliver yet (before initialisation, object inactive), the text shows
// `format` composed with the arguments at once.
void ShowArguments(ui::Text& text, std::string_view format, std::vector<LocalizedArgument> arguments);
// The same with the entry chosen by the code among those of the binding's
// table; `format` is that entry's text in the rules' own words.
void ShowEntry(ui::Text& text, std::string entry, std::string_view format, std::vector<LocalizedArgument> arguments);

}  // namespace cordon::l10n
