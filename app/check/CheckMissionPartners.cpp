// The mission finds its partners by tag and name when it starts: the officer
// and the siren in the scene (or the map it spawns), and in every vehicle
// template it may spawn the vehicle's tagged parts. Without them the mission
// starts with empty references; this check names what is missing.
#include "app/check/DataCheck.h"

#include <algorithm>

namespace cordon::check {

namespace {

struct Need {
    const char* tag;        // or null: found by name
    const char* name;       // or null: found by tag
    const char* component;  // or null: any object will do
};

// SceneReferences, when the scene starts.
constexpr Need kScene[] = {
    {"RPMalePlayer", nullptr, nullptr},
    {nullptr, "PlayerCharacter", "ThirdPersonUserControl"},
    {nullptr, "PlayerCharacter", "PlayerCharacterDamageReceiverManager"},
    {nullptr, "ActivistPoliceTarget_Object", nullptr},
    {nullptr, "ActivistDetentionTarget_Object", nullptr},
    {"SirenSoundsManager", nullptr, nullptr},
};

// SceneReferences, when GameManager has spawned a vehicle.
constexpr Need kVehicle[] = {
    {"PlayerVehicle", nullptr, nullptr},
    {"DriveVehicle", nullptr, "VehicleMovementControlV2"},
    {"VehicleCameraSwitcher", nullptr, "VehicleCameraSwitcher"},
    {nullptr, "ActivistVehicleTarget_Object", nullptr},
};
constexpr Need kGasVehicle = {"GasGrenadeControl", nullptr, "GasGrenadeControl"};

const BuiltFile* Template(const DataSet& data, const std::string& name) {
    for (const BuiltFile& b : data.built)
        if (b.isTemplate && b.name == name) return &b;
    return nullptr;
}

bool HasComponent(const GameObject& o, const char* type) {
    if (!type) return true;
    for (const auto& c : o.Components())
        if (c->TypeName() == type) return true;
    return false;
}

// Active objects only, as the lookups at start see them.
bool Finds(const std::vector<const BuiltFile*>& files, const Need& need) {
    bool found = false;
    for (const BuiltFile* f : files)
        for (GameObject* root : f->roots)
            root->VisitHierarchy(false, [&](const GameObject& o) {
                const bool match = need.tag ? o.CompareTag(need.tag) : o.name() == need.name;
                found = found || (match && HasComponent(o, need.component));
                return !found;
            });
    return found;
}

std::string Describe(const Need& need) {
    std::string s = need.tag ? std::string("an active object tagged '") + need.tag + "'"
                             : std::string("an active object named '") + need.name + "'";
    if (need.component) s += std::string(" with a ") + need.component;
    return s;
}

bool BoolField(Component& c, std::string_view name) {
    struct Finder : FieldVisitor {
        std::string_view name;
        bool value = false;
        void Visit(std::string_view n, const FieldRef& f) override {
            if (n == name && f.kind == FieldKind::Bool) value = *static_cast<const bool*>(f.ptr);
        }
    } finder;
    finder.name = name;
    c.Describe(finder);
    return finder.value;
}

}  // namespace

void CheckMissionPartners(const DataSet& data, Report& report) {
    for (const BuiltFile& scene : data.built) {
        if (scene.isTemplate) continue;
        bool mission = false;
        std::vector<const BuiltFile*> sceneAndMap{&scene};
        std::vector<std::pair<Site, std::string>> vehicles;  // GameManager._vehicles[i] -> template
        ForEachComponent(data, [&](const Site& site) {
            mission = mission || (&site.file == &scene && site.component.TypeName() == "SceneReferences");
        });
        if (!mission) continue;
        ForEachField(data, [&](const Site& site, const FieldRef& f) {
            if (&site.file != &scene) return;
            if (site.component.TypeName() != "GameManager" || f.kind != FieldKind::Template) return;
            const std::string& name = static_cast<const TemplateRef*>(f.ptr)->name;
            if (name.empty()) return;
            if (site.field == "_map") {
                if (const BuiltFile* map = Template(data, name)) sceneAndMap.push_back(map);
            } else if (site.field.rfind("_vehicles[", 0) == 0) {
                vehicles.emplace_back(site, name);
            }
        });
        for (const Need& need : kScene)
            if (!Finds(sceneAndMap, need))
                report.Error(scene.file + ": SceneReferences needs " + Describe(need) + " in the scene or its map");
        for (const auto& [site, name] : vehicles) {
            const BuiltFile* vehicle = Template(data, name);
            if (!vehicle) continue;  // the template's own errors are reported already
            std::vector<Need> needs(std::begin(kVehicle), std::end(kVehicle));
            for (GameObject* root : vehicle->roots)
                root->VisitHierarchy(false, [&](const GameObject& o) {
                    for (const auto& c : o.Components())
                        if (c->TypeName() == "VehicleMovementControlV2" && BoolField(*c, "bZptDriveActive") &&
                            std::none_of(needs.begin(), needs.end(),
                                         [](const Need& n) { return n.tag == kGasVehicle.tag; }))
                            needs.push_back(kGasVehicle);
                    return true;
                });
            for (const Need& need : needs)
                if (!Finds({vehicle}, need))
                    report.Error(site.Where() + ": the vehicle template '" + name + "' has no " +
                                 Describe(need).substr(3) + " for SceneReferences to find");
        }
    }
}

}  // namespace cordon::check
