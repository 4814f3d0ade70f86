#pragma once
// The localization system of one world: the project's locales, the string
// tables, the selected locale and the initialisation that loads the tables.
//
//   auto& l10n = world.System<l10n::Localization>();
//   l10n.Configure({.locales = project.locales, .tablesDirectory = dataDir / "l10n"});
//   co_await WaitForOperation(l10n.InitializationOperation());
//
// Initialisation finishes on a later frame (at the frame's start, with the
// SDK callbacks), never inside the call that starts it, so code that runs
// before it can be tested. It reads every *.csv under the tables folder; a
// table's texts for a locale are the column headed by that locale's code.
// Files are found by listing the folder: no path is ever built from a locale
// code or a stored string.
//
// Locales are kept in project order and never change after initialisation
// started, so the `const Locale*` handed out stay valid for the world's life.

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "platform/l10n/StringTableCsv.h"

namespace cordon::l10n {

struct Locale {
    std::string code;  // "en", "ar", "zh-Hans"
    std::string name;  // "English", "Arabic", "Chinese (Simplified)"
};

struct LocalizationSettings {
    std::vector<Locale> locales;            // project order
    std::filesystem::path tablesDirectory;  // data/l10n
    // Selected when initialisation completes with nothing selected yet; an
    // empty or unknown code selects the first locale.
    std::string startupLocaleCode;
    // Where a missing text is looked up next.
    std::string fallbackLocaleCode = "en";
    // Frames until initialisation completes (at least 1).
    int initFrames = 1;
};

class LocalizationInitOperation {
public:
    bool IsDone() const { return done_; }
    float Progress() const { return done_ ? 1.0f : 0.0f; }

private:
    friend class Localization;
    bool done_ = false;
};

class Localization : public WorldSystem {
public:
    explicit Localization(World& world);

    // Before initialisation only; later calls are refused with an error.
    void Configure(LocalizationSettings settings);

    // Starts initialisation on the first call; every call returns the same operation.
    std::shared_ptr<const LocalizationInitOperation> InitializationOperation();
    bool IsInitialized() const { return op_ && op_->done_; }

    const std::vector<Locale>& AvailableLocales() const { return settings_.locales; }
    // The entry with exactly this code (ordinal), or nullptr.
    const Locale* FindLocale(std::string_view code) const;
    // May be none, before initialisation and after SetSelectedLocale(nullptr).
    const Locale* SelectedLocale() const { return selected_; }
    // Selects the project's entry with the same code as `locale` (nullptr or
    // a code the project does not list selects none). Raises
    // SelectedLocaleChanged, after the selection changed, only on a change.
    void SetSelectedLocale(const Locale* locale);

    // Raised with the newly selected locale (nullptr for none).
    Event<const Locale*> SelectedLocaleChanged;
    // Raised once, when the tables are loaded and the start-up locale chosen.
    Event<> InitializationCompleted;
    // Raised once whenever the texts of the selected locale become readable
    // or change: at initialisation and after each change of the selection
    // (after SelectedLocaleChanged). Bindings follow this one, so a binding
    // delivers once per occasion.
    Event<> TextsChanged;

    // The text of `entry` in `table` for the selected locale, else for the
    // fallback locale (a warning, once per table, entry and locale), else the
    // entry key itself (an error, once). Empty before initialisation.
    std::string GetString(std::string_view table, std::string_view entry);
    bool HasTable(std::string_view table) const { return tables_.contains(std::string(table)); }
    // The table has a row for `entry` (for texts looked up by a key that may
    // have no row, without GetString's missing-text error).
    bool HasEntry(std::string_view table, std::string_view entry) const {
        auto it = tables_.find(std::string(table));
        return it != tables_.end() && it->second.entries.contains(std::string(entry));
    }

    // Lets bindings that may outlive the world tell whether it is still there.
    std::weak_ptr<Localization* const> Anchor() const { return anchor_; }

    void BeginFrame(World&) override;
    int Priority() const override { return -90; }

private:
    void Complete();
    void LoadTables();
    bool LogOnce(const std::string& table, const std::string& entry, const std::string& code);

    std::shared_ptr<Localization* const> anchor_;
    LocalizationSettings settings_;
    std::shared_ptr<LocalizationInitOperation> op_;
    int framesLeft_ = 0;
    const Locale* selected_ = nullptr;
    std::unordered_map<std::string, StringTable> tables_;
    std::set<std::tuple<std::string, std::string, std::string>> reported_;
};

}  // namespace cordon::l10n
