/*
 * Loads the string tables a set number of frames after initialisation is requested, then answers
 * text lookups for the selected locale. InitializationOperation creates op_, BeginFrame counts
 * down, and Complete loads the tables, picks a locale if none is selected and raises the events.
 * Once op_ exists Configure is refused, because selected_ points into settings_.locales and
 * replacing that list would leave it dangling.
 */
#include "platform/l10n/Localization.h"

#include <algorithm>
#include <system_error>

#include "platform/core/Log.h"

namespace cordon::l10n {

// Anchor() hands out only weak pointers to this, so they can expire once the system is destroyed.
Localization::Localization(World&) : anchor_(std::make_shared<Localization* const>(this)) {}

void Localization::Configure(LocalizationSettings settings) {
    if (op_) {
        Log::Error("l10n: Configure after initialisation started is ignored");
        return;
    }
    settings_ = std::move(settings);
    if (settings_.initFrames < 1) settings_.initFrames = 1;
    // The old pointer referred to the locale list that was just replaced.
    selected_ = nullptr;
}

std::shared_ptr<const LocalizationInitOperation> Localization::InitializationOperation() {
    if (!op_) {
        op_ = std::make_shared<LocalizationInitOperation>();
        framesLeft_ = settings_.initFrames;
    }
    return op_;
}

const Locale* Localization::FindLocale(std::string_view code) const {
    for (const Locale& l : settings_.locales)
        if (l.code == code) return &l;
    return nullptr;
}

// The argument is matched by code, so a Locale from elsewhere works and selected_ still points
// into the project's own list. Before initialisation no text is readable, so TextsChanged is left
// to Complete.
void Localization::SetSelectedLocale(const Locale* locale) {
    const Locale* next = locale ? FindLocale(locale->code) : nullptr;
    if (locale && !next)
        Log::Warning("l10n: locale \"" + locale->code + "\" is not in the project's list; none selected");
    if (next == selected_) return;
    selected_ = next;
    SelectedLocaleChanged.Raise(selected_);
    if (IsInitialized()) TextsChanged.Raise();
}

void Localization::BeginFrame(World&) {
    if (!op_ || op_->done_) return;
    // With initFrames at 3, the third BeginFrame after the request completes the initialisation.
    if (--framesLeft_ <= 0) Complete();
}

void Localization::Complete() {
    LoadTables();
    // Set after the tables are loaded and before the locale is chosen: SetSelectedLocale raises
    // TextsChanged only once IsInitialized is true, and handlers calling GetString would otherwise
    // get empty text.
    op_->done_ = true;
    if (!selected_ && !settings_.locales.empty()) {
        const Locale* startup = FindLocale(settings_.startupLocaleCode);
        SetSelectedLocale(startup ? startup : &settings_.locales.front());  // raises TextsChanged
    } else {
        TextsChanged.Raise();
    }
    InitializationCompleted.Raise();
}

void Localization::LoadTables() {
    const auto& dir = settings_.tablesDirectory;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".csv") files.push_back(it->path());
    if (ec) {
        Log::Error("l10n: string table folder " + dir.string() + " cannot be read: " + ec.message());
        return;
    }
    // Directory order is unspecified. Sorting makes the outcome repeatable when two files give the
    // same table name: the later path replaces the earlier one.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        StringTable table;
        std::vector<std::string> errors;
        const bool ok = LoadStringTable(file, table, errors);
        for (const auto& e : errors) Log::Error("l10n: " + e);
        if (!ok) continue;
        for (const Locale& l : settings_.locales)
            if (std::find(table.codes.begin(), table.codes.end(), l.code) == table.codes.end())
                Log::Warning("l10n: " + file.string() + ": no column for locale \"" + l.code + "\"");
        for (const auto& code : table.codes)
            if (!FindLocale(code))
                Log::Warning("l10n: " + file.string() + ": column \"" + code + "\" matches no project locale");
        // The key is copied first because table itself is moved from in the next call.
        std::string name = table.name;
        tables_.insert_or_assign(std::move(name), std::move(table));
    }
}

bool Localization::LogOnce(const std::string& table, const std::string& entry, const std::string& code) {
    return reported_.emplace(table, entry, code).second;
}

// With "ar" selected and only an "en" text present, the "en" text is returned with a warning. With
// no locale selected the fallback is read directly, without one.
std::string Localization::GetString(std::string_view tableName, std::string_view entry) {
    if (!IsInitialized()) return {};
    const std::string t(tableName), e(entry);
    const auto it = tables_.find(t);
    if (it == tables_.end()) {
        if (LogOnce(t, {}, {})) Log::Error("l10n: no string table \"" + t + "\" (asked for entry \"" + e + "\")");
        return e;
    }
    const StringTable& table = it->second;
    const std::string code = selected_ ? selected_->code : std::string();
    if (selected_)
        if (const std::string* s = table.Find(e, code)) return *s;
    if (const std::string* s = table.Find(e, settings_.fallbackLocaleCode)) {
        if (selected_ && LogOnce(t, e, code))
            Log::Warning("l10n: " + table.file.string() + ": entry \"" + e + "\" has no \"" + code +
                         "\" text; using \"" + settings_.fallbackLocaleCode + "\"");
        return *s;
    }
    // Recorded under the fallback code, not the selected one, so an entry missing in both is
    // reported once even if the selection changes.
    if (LogOnce(t, e, settings_.fallbackLocaleCode))
        Log::Error("l10n: " + table.file.string() + ": no entry \"" + e + "\" with a \"" + code + "\" or \"" +
                   settings_.fallbackLocaleCode + "\" text");
    return e;
}

}  // namespace cordon::l10n
