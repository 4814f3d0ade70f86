/*
 * Turns JSON text into materials and registers them with the render system. LoadMaterialLibrary
 * reads the file and hands its text to ParseMaterials, which touches neither the disk nor the
 * render system. Errors are appended to the caller's list and parsing goes on with the next
 * material, so one run can report several faults while the valid materials still load.
 */
#include "platform/render/MaterialLibrary.h"

#include <fstream>
#include <set>
#include <sstream>

#include "platform/core/StrictJson.h"

#include "platform/render/RenderSystem.h"

namespace cordon {
namespace {

bool ReadColor(const nlohmann::json& j, Color& out) {
    // The length check must precede the loop, because c has four slots and a longer array would be
    // written past its end.
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    // Alpha starts at 1, so [1, 0, 0] reads as opaque red.
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i)
        if (!strictjson::ToFloat(j[i], c[i])) return false;
    // Assigned only after every component converted, so a failure leaves the caller's colour
    // untouched.
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

}  // namespace

std::vector<Material> ParseMaterials(std::string_view jsonText, const std::string& file,
                                     std::vector<std::string>& errors) {
    std::vector<Material> out;
    std::string parseError;
    auto parsed = strictjson::Parse(jsonText, file, parseError);
    if (!parsed) {
        errors.push_back(parseError);
        return out;
    }
    const strictjson::Json& doc = *parsed;
    if (!doc.is_object() || !doc.contains("materials") || !doc["materials"].is_array()) {
        errors.push_back(file + ": materials: missing or not a list");
        return out;
    }
    std::set<std::string> seen;
    const auto& list = doc["materials"];
    for (size_t i = 0; i < list.size(); ++i) {
        // The index counts skipped entries too, so it matches the position in the file, starting
        // from 0.
        const std::string where = file + ": materials[" + std::to_string(i) + "]";
        const auto& m = list[i];
        if (!m.is_object() || !m.contains("name") || !m["name"].is_string() || m["name"].get<std::string>().empty()) {
            errors.push_back(where + ".name: missing or not a string");
            continue;
        }
        const std::string name = m["name"].get<std::string>();
        // The first entry claims the name even if one of its fields later proves bad, so a second
        // entry of that name is rejected either way.
        if (!seen.insert(name).second) {
            errors.push_back(where + ".name: '" + name + "' is defined twice");
            continue;
        }
        // A new material already has a white "_Color", which stays unless the entry sets another.
        Material mat(name);
        // A bad field clears this but does not end the loop, so the remaining fields are checked
        // as well. The partly filled material is dropped at the end.
        bool ok = true;
        for (const auto& [key, value] : m.items()) {
            if (key == "name") continue;
            if (key == "colors" && value.is_object()) {
                for (const auto& [prop, c] : value.items()) {
                    Color color;
                    if (!ReadColor(c, color)) {
                        errors.push_back(where + ".colors." + prop + ": not [r, g, b] or [r, g, b, a]");
                        ok = false;
                    } else {
                        mat.SetColor(prop, color);
                    }
                }
            } else if (key == "floats" && value.is_object()) {
                for (const auto& [prop, f] : value.items()) {
                    float value = 0;
                    if (!strictjson::ToFloat(f, value)) {
                        errors.push_back(where + ".floats." + prop + ": not a number within float range");
                        ok = false;
                    } else {
                        mat.SetFloat(prop, value);
                    }
                }
            } else if (key == "keywords" && value.is_array()) {
                for (const auto& k : value) {
                    if (!k.is_string()) {
                        errors.push_back(where + ".keywords: not a list of names");
                        ok = false;
                    } else {
                        mat.EnableKeyword(k.get<std::string>());
                    }
                }
            } else {
                // Known fields of the wrong type land here too, such as "floats" given as a list,
                // so neither they nor misspelled keys are silently ignored.
                errors.push_back(where + "." + key + ": unknown field or wrong type");
                ok = false;
            }
        }
        if (ok) out.push_back(std::move(mat));
    }
    return out;
}

bool LoadMaterialLibrary(RenderSystem& render, const std::filesystem::path& file, std::vector<std::string>& errors) {
    std::error_code ec;
    // Success needs certainty that the file is absent. If the check itself fails, ec is set and
    // opening the file below decides.
    if (!std::filesystem::exists(file, ec) && !ec) return true;
    std::ifstream in(file);
    if (!in) {
        errors.push_back(file.string() + ": cannot be read");
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // The list may already hold errors from elsewhere, so only its growth counts as failure.
    const size_t before = errors.size();
    // Valid materials are registered even when others fail, so a false result does not mean that
    // nothing was added.
    for (auto& m : ParseMaterials(ss.str(), file.string(), errors)) render.AddMaterial(std::move(m));
    return errors.size() == before;
}

}  // namespace cordon
