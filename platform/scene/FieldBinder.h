#pragma once
// Binds a component's data (a JSON object of field name -> value) onto the
// fields its Describe lists. Used by the scene builder for component data and
// for template overrides. Every problem is reported, not just the first, as
// "file: object path: Type.field: message".

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/scene/JsonValues.h"

namespace cordon::scenedata {

struct BindContext {
    std::string file;
    std::string objectPath;
    // Resolves an object reference written in this data; nullptr with `error` set when missing.
    std::function<GameObject*(std::string_view path, std::string& error)> findObject;
    // Empty when the template exists and loads, else why not.
    std::function<std::string(std::string_view name)> checkTemplate;
    std::vector<std::string>* errors = nullptr;

    void Error(std::string_view field, std::string_view message) const;
};

// `fields` must be an object; keys that Describe does not list are errors.
// Fields the data leaves out keep the component's defaults. Handler bindings
// (FieldKind::Calls) are checked against their targets, so every object the
// data names must exist already.
void BindComponentFields(Component& comp, const Json& fields, const BindContext& ctx);

}  // namespace cordon::scenedata
