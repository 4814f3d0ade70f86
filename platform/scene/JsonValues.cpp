/*
 * Reads text files and converts JSON values to numbers, vectors, rotations and colours, returning
 * failures as messages for the caller to label. The vector, quaternion and colour conversions
 * share ToFloats, which fills a local array that is copied to the output only on success. Parsing
 * and the narrowing to float are left to strictjson.
 */
#include "platform/scene/JsonValues.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/core/StrictJson.h"

namespace cordon::scenedata {

std::optional<Json> ParseJson(std::string_view text, std::string_view file, std::string& error) {
    return strictjson::Parse(text, file, error);
}

bool ReadTextFile(const std::filesystem::path& path, std::string& out, std::string& error) {
    // Binary mode keeps the bytes as they are on disk, with no line-end translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot be read (missing or not accessible)";
        return false;
    }
    std::ostringstream ss;
    // An empty file marks only `ss` as failed, not `in`, so it still returns true with empty text.
    ss << in.rdbuf();
    if (in.bad()) {
        error = path.string() + ": read failed";
        return false;
    }
    out = ss.str();
    return true;
}

std::string JsonTypeName(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        default: return "an unsupported value";
    }
}

namespace {

constexpr const char* kFloatRange = "the number is out of range for a float";

std::string Expected(const char* what, const Json& v) {
    return std::string("expected ") + what + ", got " + JsonTypeName(v);
}

// Fills out[0..n) from [a, b, ...] or {"x":..}; every component is required.
std::string ToFloats(const Json& v, size_t n, const char* const* keys, float* out, const char* what) {
    if (v.is_array()) {
        if (v.size() != n)
            return std::string("expected ") + what + " (" + std::to_string(n) + " numbers), got " +
                   std::to_string(v.size()) + " values";
        // Numbers are written as they pass, so a failure at element 2 leaves elements 0 and 1
        // already in `out`. That is why callers pass a temporary array.
        for (size_t i = 0; i < n; ++i) {
            if (!v[i].is_number())
                return std::string("element ") + std::to_string(i) + ": " + Expected("a number", v[i]);
            if (!strictjson::ToFloat(v[i], out[i]))
                return std::string("element ") + std::to_string(i) + ": " + kFloatRange;
        }
        return {};
    }
    if (v.is_object()) {
        // Unknown keys are looked for first, so {"x":1,"y":2,"z":3} given for a 2-vector is an
        // error and the z is not silently dropped.
        for (const auto& [k, val] : v.items()) {
            bool known = false;
            for (size_t i = 0; i < n; ++i) known = known || k == keys[i];
            if (!known) return "unknown key '" + k + "' in " + what;
        }
        for (size_t i = 0; i < n; ++i) {
            auto it = v.find(keys[i]);
            if (it == v.end()) return std::string("missing '") + keys[i] + "' in " + what;
            if (!it->is_number()) return std::string("'") + keys[i] + "': " + Expected("a number", *it);
            if (!strictjson::ToFloat(*it, out[i])) return std::string("'") + keys[i] + "': " + kFloatRange;
        }
        return {};
    }
    return Expected(what, v);
}

// The position in this list is the index in the output, and the first n names are used: x and y
// for a 2-vector, all four for a quaternion.
constexpr const char* kXyzw[] = {"x", "y", "z", "w"};
constexpr const char* kRgba[] = {"r", "g", "b", "a"};

// Returns 0 to 15, or -1 for any other character; 'f' gives 5 + 10 = 15.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string ToVector2(const Json& v, Vector2& out) {
    float f[2];
    if (auto e = ToFloats(v, 2, kXyzw, f, "a 2-vector"); !e.empty()) return e;
    out = {f[0], f[1]};
    return {};
}

std::string ToVector3(const Json& v, Vector3& out) {
    float f[3];
    if (auto e = ToFloats(v, 3, kXyzw, f, "a 3-vector"); !e.empty()) return e;
    out = {f[0], f[1], f[2]};
    return {};
}

std::string ToVector4(const Json& v, Vector4& out) {
    float f[4];
    if (auto e = ToFloats(v, 4, kXyzw, f, "a 4-vector"); !e.empty()) return e;
    out = {f[0], f[1], f[2], f[3]};
    return {};
}

// The JSON type picks the form: an array is three Euler angles and an object is a raw quaternion.
// An array of four numbers is therefore refused, not read as x, y, z, w.
std::string ToQuaternion(const Json& v, Quaternion& out) {
    if (v.is_array()) {
        float f[3];
        if (auto e = ToFloats(v, 3, kXyzw, f, "Euler angles [x, y, z] in degrees"); !e.empty()) return e;
        out = math::Euler(f[0], f[1], f[2]);
        return {};
    }
    if (v.is_object()) {
        float f[4];
        if (auto e = ToFloats(v, 4, kXyzw, f, "a quaternion {x, y, z, w}"); !e.empty()) return e;
        // The constructor takes w first, while ToFloats put it last, at index 3.
        const Quaternion q(f[3], f[0], f[1], f[2]);
        // A length near zero has no direction to normalise. Other lengths are accepted and scaled,
        // so {0, 0, 0, 2} becomes w = 1.
        if (glm::length(q) < 1e-6f) return "the quaternion has zero length";
        out = math::Normalize(q);
        return {};
    }
    return Expected("Euler angles [x, y, z] or a quaternion {x, y, z, w}", v);
}

std::string ToColor(const Json& v, Color& out) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        // Checking the length here keeps the indexing below within the string.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            return "expected \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"";
        float c[4] = {0, 0, 0, 1};
        // Seven characters give three rounds and nine give four, so c[i] stays in range. "#FF8000"
        // becomes 1, 128/255 (about 0.502) and 0, with alpha left at its starting 1.
        for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            const int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
            if (hi < 0 || lo < 0) return "bad hex digit in \"" + s + "\"";
            c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return {};
    }
    float f[4] = {0, 0, 0, 1};
    // Decides how many numbers to demand. Without alpha only three are read and f[3] stays 1; an
    // array of five also asks for three and fails on its size.
    const bool hasAlpha = v.is_array() ? v.size() == 4 : v.is_object() && v.contains("a");
    if (auto e = ToFloats(v, hasAlpha ? 4 : 3, kRgba, f, "a colour [r, g, b(, a)]"); !e.empty()) return e;
    out = {f[0], f[1], f[2], f[3]};
    return {};
}

std::string ToInt(const Json& v, int& out) {
    if (v.is_number_integer()) {
        const auto i = v.get<int64_t>();
        // Tested as unsigned first, because a huge value can turn negative in int64_t:
        // 18446744073709551615 would become -1 and pass the test below.
        if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
            return "the number is out of range for an int";
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            return "the number is out of range for an int";
        out = static_cast<int>(i);
        return {};
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::floor(d) != d) return "expected a whole number, got " + v.dump();
        // The range test must precede the cast, since converting an out-of-range double to int is
        // undefined.
        if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
            return "the number is out of range for an int";
        out = static_cast<int>(d);
        return {};
    }
    return Expected("a whole number", v);
}

std::string ToFloat(const Json& v, float& out) {
    if (!v.is_number()) return Expected("a number", v);
    if (!strictjson::ToFloat(v, out)) return kFloatRange;
    return {};
}

}  // namespace cordon::scenedata
