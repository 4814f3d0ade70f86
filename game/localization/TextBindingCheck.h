#pragma once
// The data check for worded texts of the current game: every Text in its
// scenes and templates (the version-1 ones, named "V1...", swap their own two
// languages) is bound to a string table through a LocalizeStringEvent, or is
// marked FixedText; every binding names an existing table and entry (and,
// with values given in the scene, enough of them for the entry's items);
// every entry has a text in each of the project's locales, with the same
// "{n}" items as its English text.

#include <filesystem>
#include <string>
#include <vector>

namespace cordon::game {

// Each problem as "<file>: <object path>: <field>: <message>".
std::vector<std::string> CheckTextBindings(const std::filesystem::path& dataDir);

}  // namespace cordon::game
