#pragma once
// The rules a field description gives beyond types (FieldRule), read back:
// `cordon check` reports data that breaks them, and a component can log at
// start the required references its data left unset.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Reflect.h"

namespace cordon {

// Object, component and template references, the kinds a rule can require.
bool IsReference(FieldKind kind);
// Whether a reference field points at something; true for other kinds.
bool ReferenceSet(const FieldRef& field);
// A field whose rule the data breaks, as "must be at least 0" or "required
// reference is not set"; empty when it keeps it.
std::string RuleBroken(const FieldRef& field);

// Every described field of `c`, arrays and nested structs walked into, with
// its path ("a", "list[2]", "settings.b"); an array's rule is handed to each
// of its elements.
void ForEachDescribedField(Component& c, const std::function<void(const std::string& path, const FieldRef&)>& fn);

// The field paths of `c`'s required
// references that are unset, in description order.
std::vector<std::string> UnsetReferences(Component& c);
// Logs one line per unset required reference, naming the component, its
// object and the field; returns true when none is unset.
bool LogUnsetReferences(Component& c);

}  // namespace cordon
