#pragma once
// The one JSON reader every data loader goes through. It is stricter than the
// library's default so that a file means exactly one thing:
// - // and /* */ comments are allowed (data files carry notes for their editors);
// - a key given twice in one object is an error (no silent "last one wins");
// - a number outside the range of a double (1e400) is an error, not a throw;
// - nesting deeper than kMaxJsonDepth is an error (the loaders recurse).
// Nothing here throws: every problem comes back as one message naming the file
// and the line and column, or the path of the offending key.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace cordon::strictjson {

using Json = nlohmann::json;
// The same document with each object's keys in the order the file gives them,
// for tools that write JSON back out (the level tool).
using OrderedJson = nlohmann::ordered_json;

inline constexpr int kMaxJsonDepth = 200;

// On failure `error` reads "<file>: parse error at line L, column C: ..." or
// "<file>: <json pointer>: duplicate key 'k'".
std::optional<Json> Parse(std::string_view text, std::string_view file, std::string& error);
// The same rules and messages, keeping key order.
std::optional<OrderedJson> ParseOrdered(std::string_view text, std::string_view file, std::string& error);

// Whether `key` is one of `names` (the allowed keys of an object).
bool IsOneOf(std::string_view key, std::initializer_list<const char*> names);

// Checked number reads: false unless `v` is a number that the target holds
// (a float: finite and within its range; a double: finite).
bool ToFloat(const Json& v, float& out);
bool ToDouble(const Json& v, double& out);

}  // namespace cordon::strictjson
