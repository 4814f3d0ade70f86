#include "platform/l10n/LocalizedString.h"

#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/text/Compose.h"
#include "platform/ui/Text.h"

namespace cordon::l10n {

LocalizedString::LocalizedString(std::string table, std::string entry)
    : table_(std::move(table)), entry_(std::move(entry)) {}

LocalizedString::~LocalizedString() { Unbind(); }

Localization* LocalizedString::Target() const {
    const auto anchor = l10n_.lock();
    return anchor ? *anchor : nullptr;
}

void LocalizedString::SetReference(std::string table, std::string entry) {
    table_ = std::move(table);
    entry_ = std::move(entry);
    RefreshString();
}

void LocalizedString::SetArguments(std::vector<LocalizedArgument> arguments) {
    arguments_ = std::move(arguments);
    RefreshString();
}

void LocalizedString::Set(std::string table, std::string entry, std::vector<LocalizedArgument> arguments) {
    table_ = std::move(table);
    entry_ = std::move(entry);
    arguments_ = std::move(arguments);
    RefreshString();
}

void LocalizedString::Bind(Localization& l10n) {
    Unbind();
    l10n_ = l10n.Anchor();
    textsToken_ = l10n.TextsChanged.Add([this] { RefreshString(); });
    RefreshString();
}

void LocalizedString::Unbind() {
    if (Localization* l10n = Target()) { l10n->TextsChanged.Remove(textsToken_); }
    l10n_.reset();
}

namespace {

std::vector<text::FormatArg> FormatArgs(const std::vector<LocalizedArgument>& arguments) {
    std::vector<text::FormatArg> args;
    args.reserve(arguments.size());
    for (const auto& a : arguments) std::visit([&args](const auto& v) { args.emplace_back(v); }, a);
    return args;
}

}  // namespace

std::string LocalizedString::GetLocalizedString() const {
    Localization* l10n = Target();
    if (!l10n || !l10n->IsInitialized() || IsEmpty()) return {};
    std::string raw = l10n->GetString(table_, entry_);
    if (arguments_.empty()) return raw;
    try {
        return text::ComposeArgs(raw, FormatArgs(arguments_));
    } catch (const std::invalid_argument& e) {
        Log::Error("l10n: table \"" + table_ + "\" entry \"" + entry_ + "\": " + e.what());
        return raw;
    }
}

bool LocalizedString::CanDeliver() const {
    Localization* l10n = Target();
    return l10n && l10n->IsInitialized() && !IsEmpty();
}

bool LocalizedString::AwaitsArguments() const {
    Localization* l10n = Target();
    if (!arguments_.empty() || !l10n || !l10n->IsInitialized() || IsEmpty()) return false;
    return !text::FormatItemIndices(l10n->GetString(table_, entry_)).empty();
}

void LocalizedString::RefreshString() {
    Localization* l10n = Target();
    if (!l10n || !l10n->IsInitialized() || IsEmpty()) return;
    // A text whose values the code fills in is not shown with its bare
    // "{0}" items: its holder keeps what it shows until the values come.
    if (AwaitsArguments()) return;
    StringChanged.Raise(GetLocalizedString());
}

void LocalizeStringEvent::Describe(FieldVisitor& v) {
    v.Field("TableReference", TableReference);
    v.Field("TableEntryReference", TableEntryReference);
    v.Field("Arguments", Arguments);
    v.Field("OnUpdateString", OnUpdateString);
    v.Method("RefreshString", this, &LocalizeStringEvent::RefreshString);
}

void LocalizeStringEvent::Awake() {
    // The text on the same object shows the string; scene-bound calls and
    // listeners added by code (such as a right-to-left repair) come after.
    string_.StringChanged.Add([this](const std::string& s) {
        if (ui::Text* text = GetComponent<ui::Text>()) text->text = s;
        OnUpdateString.Invoke(s);
    });
}

void LocalizeStringEvent::OnEnable() {
    // Scene data sets the two fields after construction; take them as they are now.
    if (string_.TableReference() != TableReference || string_.TableEntryReference() != TableEntryReference)
        string_.SetReference(TableReference, TableEntryReference);
    if (string_.Arguments().empty() && !Arguments.empty())
        string_.SetArguments(std::vector<LocalizedArgument>(Arguments.begin(), Arguments.end()));
    string_.Bind(world().System<Localization>());
}

void LocalizeStringEvent::OnDisable() { string_.Unbind(); }

void LocalizeStringEvent::SetEntry(std::string entry, std::vector<LocalizedArgument> arguments) {
    TableEntryReference = entry;
    string_.Set(TableReference, std::move(entry), std::move(arguments));
}

void ShowEntry(ui::Text& text, std::string entry, std::string_view format, std::vector<LocalizedArgument> arguments) {
    auto* binding = text.GetComponent<LocalizeStringEvent>();
    if (binding && binding->StringReference().CanDeliver()) {
        // The binding shows the values; the same ones again (a text the
        // rules rewrite every frame) are neither composed nor shaped again.
        if (binding->TableEntryReference != entry || binding->StringReference().Arguments() != arguments)
            binding->SetEntry(std::move(entry), std::move(arguments));
        return;
    }
    // Until the binding can deliver (before the localization system has
    // initialised, or while the object is inactive), the values show at once
    // in the rules' own words.
    text.text = text::ComposeArgs(format, FormatArgs(arguments));
    if (binding) binding->SetEntry(std::move(entry), std::move(arguments));
}

void ShowArguments(ui::Text& text, std::string_view format, std::vector<LocalizedArgument> arguments) {
    const auto* binding = text.GetComponent<LocalizeStringEvent>();
    ShowEntry(text, binding ? binding->TableEntryReference : std::string(), format, std::move(arguments));
}

}  // namespace cordon::l10n
