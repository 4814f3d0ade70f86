#pragma once
// JSON reading shared by the scene loader, templates and project settings:
// file and text parsing with messages that name the file and line, and the
// conversions from JSON values to the engine's maths types.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace cordon::scenedata {

using Json = nlohmann::json;

// Comments (// and /* */) are allowed: data files carry notes for their editors.
// On failure `error` reads "<file>: line L, column C: ...".
std::optional<Json> ParseJson(std::string_view text, std::string_view file, std::string& error);
// Reads a whole file; `error` names the file when it cannot be read.
bool ReadTextFile(const std::filesystem::path& path, std::string& out, std::string& error);

// "a string", "a number", "an object"... for "expected X, got Y" messages.
std::string JsonTypeName(const Json& v);

// Each returns an empty string on success, else what is wrong with the value.
// Vectors: [x, y(, z(, w))] or {"x":..,"y":..}.
std::string ToVector2(const Json& v, Vector2& out);
std::string ToVector3(const Json& v, Vector3& out);
std::string ToVector4(const Json& v, Vector4& out);
// [x, y, z] Euler degrees (applied Z, X, Y) or {"x":..,"y":..,"z":..,"w":..}.
std::string ToQuaternion(const Json& v, Quaternion& out);
// [r, g, b(, a)], {"r":..,"g":..,"b":..(,"a":..)} or "#RRGGBB" / "#RRGGBBAA".
std::string ToColor(const Json& v, Color& out);
// Integers, and floats that hold a whole number (2.0), within int range.
std::string ToInt(const Json& v, int& out);
std::string ToFloat(const Json& v, float& out);

}  // namespace cordon::scenedata
