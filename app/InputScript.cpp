/*
 * Turns a JSON script into a list of input events ordered by time. Loading reads the whole file
 * and hands its text to the parser, which checks each entry by itself, so one pass reports the
 * errors of all bad entries.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/StrictJson.h"

namespace cordon::app {

bool ParseInputScript(const std::string& text, const std::string& file, std::vector<TimedInput>& out,
                      std::vector<std::string>& errors) {
    std::string parseError;
    auto parsed = strictjson::Parse(text, file, parseError);
    if (!parsed) {
        errors.push_back(parseError);
        return false;
    }
    const nlohmann::json& doc = *parsed;
    if (!doc.is_array()) {
        errors.push_back(file + ": the script must be an array of events");
        return false;
    }
    // The caller's list may already hold errors; only those added from here on make this call
    // fail.
    const size_t before = errors.size();
    for (size_t i = 0; i < doc.size(); ++i) {
        const auto& entry = doc[i];
        const std::string where = file + ": entry " + std::to_string(i);
        if (!entry.is_object()) {
            errors.push_back(where + ": not an object");
            continue;
        }
        auto t = entry.find("time");
        double time = 0;
        if (t == entry.end() || !strictjson::ToDouble(*t, time) || time < 0) {
            errors.push_back(where + ": field 'time': missing or not a number of seconds >= 0");
            continue;
        }
        // The time belongs to the script, not to the event, so the event's parser gets a copy
        // without it.
        nlohmann::json rest = entry;
        rest.erase("time");
        std::string error;
        auto ev = input::InputEventFromJson(rest, error);
        if (!ev) {
            errors.push_back(where + ": " + error);
            continue;
        }
        // Good entries are added even when others fail, so `out` may be partly filled on a false
        // return.
        out.push_back({time, std::move(*ev)});
    }
    // Sorts the whole of `out`, including entries the caller already had there.
    std::stable_sort(out.begin(), out.end(), [](const TimedInput& a, const TimedInput& b) { return a.time < b.time; });
    return errors.size() == before;
}

bool LoadInputScript(const std::filesystem::path& file, std::vector<TimedInput>& out,
                     std::vector<std::string>& errors) {
    std::ifstream in(file);
    if (!in) {
        errors.push_back(file.string() + ": cannot be read");
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseInputScript(ss.str(), file.string(), out, errors);
}

}  // namespace cordon::app
