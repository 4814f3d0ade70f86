// The window script: entries become SDL events in time order, keys by the
// game's names or SDL's, and a broken entry is refused naming its place.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/desktop/WindowScript.h"

namespace cordon::app {
namespace {

// Feeds JSON text to ParseWindowScript and checks both outcomes: a list of entries sorted by time,
// each holding an SDL event or a screenshot name, or a refusal whose first error names the script,
// the entry's index and the field.
TEST(WindowScript, EntriesBecomeWindowEventsInTimeOrder) {
    std::vector<WindowScriptEntry> out;
    std::vector<std::string> errors;
    ASSERT_TRUE(ParseWindowScript(R"([
        {"time": 2, "type": "key_up", "key": "UpArrow"},
        {"time": 1, "type": "mouse_down", "x": 10, "y": 20, "button": "right"},
        {"time": 1, "type": "key_down", "key": "Return"},
        {"time": 3, "type": "screenshot", "file": "a.png"}
    ])",
                                  "s.json", out, errors))
        << errors.front();
    ASSERT_EQ(out.size(), 4u);
    // Listed second in the script but first here: times 2, 1, 1, 3 come out as 1, 1, 2, 3.
    EXPECT_EQ(out[0].event.type, SDL_MOUSEBUTTONDOWN);
    EXPECT_EQ(out[0].event.button.button, SDL_BUTTON_RIGHT);
    EXPECT_EQ(out[0].event.button.y, 20);
    EXPECT_EQ(out[1].event.key.keysym.sym, SDLK_RETURN);  // same time: file order kept
    // "UpArrow" is the game's name; SDL calls this key "Up".
    EXPECT_EQ(out[2].event.key.keysym.sym, SDLK_UP);
    EXPECT_EQ(out[3].screenshot, "a.png");
}

TEST(WindowScript, ABrokenEntryIsRefusedNamingItsPlace) {
    // Time 0 is valid and -1 is not: the entries at 0 must be refused for another field.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"({"type": "key_down", "key": "A"})", "s.json: entry 0: field 'time'"},
        {R"({"time": -1, "type": "key_down", "key": "A"})", "s.json: entry 0: field 'time'"},
        {R"({"time": 0, "type": "jump"})", "s.json: entry 0: field 'type'"},
        {R"({"time": 0, "type": "key_down", "key": "NoSuchKey"})", "s.json: entry 0: field 'key'"},
        {R"({"time": 0, "type": "mouse_up", "x": 1})", "s.json: entry 0: field 'y'"},
        {R"({"time": 0, "type": "mouse_up", "x": 1, "y": 2, "button": "fourth"})", "s.json: entry 0: field 'button'"},
        {R"({"time": 0, "type": "screenshot"})", "s.json: entry 0: field 'file'"},
    };
    for (const auto& [entry, message] : cases) {
        // Fresh for each case, so an error left by an earlier one cannot satisfy the checks.
        std::vector<WindowScriptEntry> out;
        std::vector<std::string> errors;
        EXPECT_FALSE(ParseWindowScript(std::string("[") + entry + "]", "s.json", out, errors)) << entry;
        ASSERT_FALSE(errors.empty()) << entry;
        // rfind from position 0 can match only at the start, so the message must begin with this
        // text and may go on with any reason.
        EXPECT_EQ(errors.front().rfind(message, 0), 0u) << errors.front();
    }
}

}  // namespace
}  // namespace cordon::app
