#pragma once
// Component types by name, for scene data. Each module registers its types in
// a Register...Components function that the app and the tests call; nothing
// registers itself from a static initialiser (static libraries would drop it).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace cordon {

class ComponentRegistry {
public:
    struct Entry {
        std::function<std::unique_ptr<Component>()> make;
        uint8_t phases = 0;
    };

    // The process-wide table. Registering a name twice keeps the first.
    static ComponentRegistry& Global();

    template <class T>
    void Register() {
        entries_.try_emplace(std::string(T::kTypeName),
                             Entry{[] { return std::make_unique<T>(); }, detail::PhasesOf<T>()});
    }

    const Entry* Find(std::string_view typeName) const {
        auto it = entries_.find(std::string(typeName));
        return it == entries_.end() ? nullptr : &it->second;
    }
    bool Has(std::string_view typeName) const { return Find(typeName) != nullptr; }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& [n, e] : entries_) out.push_back(n);
        return out;
    }

private:
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace cordon
