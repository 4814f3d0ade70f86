#include "game/boot/NavBake.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "game/boot/GameBoot.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavSystem.h"

namespace cordon::game {

namespace {

// Templates that may hold a surface with a baked file, by name, sorted. A
// text look first: making every template in a world would cost seconds.
std::vector<std::string> BakedTemplates(const std::filesystem::path& dataDir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dataDir / "templates", ec)) {
        if (e.path().extension() != ".json") continue;
        std::ifstream f(e.path());
        const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        if (text.find("\"bakedFile\"") != std::string::npos) names.push_back(e.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Makes each baked template in a world of its own, its surfaces' files left
// unread, and hands every surface with a baked file to `visit`; errors are
// "templates/<name>.json: ...".
void ForEachBakedSurface(const std::filesystem::path& dataDir, std::vector<std::string>& errors,
                         const std::function<void(NavMeshSurface&, const std::string& where)>& visit) {
    RegisterAllComponents();
    const BootResult project = LoadProject(dataDir);
    for (const std::string& e : project.errors) errors.push_back(e);
    if (!project.ok) return;
    for (const std::string& name : BakedTemplates(dataDir)) {
        const std::string where = "templates/" + name + ".json";
        LogCapture log;  // the template's own create steps talk; only the bake counts
        World world(MakeWorldConfig(project.settings));
        InstallSystems(world, dataDir, project.settings);
        world.System<NavSystem>().SetBaking(true);
        if (!world.Instantiate(TemplateRef{name}, Vector3{0}, math::Identity())) {
            errors.push_back(where + ": the template cannot be made");
            continue;
        }
        for (NavMeshSurface* s : world.FindObjectsOfType<NavMeshSurface>(true))
            if (!s->bakedFile.empty()) visit(*s, where);
    }
}

}  // namespace

bool BakeNavMeshes(const std::filesystem::path& dataDir, std::vector<std::string>& errors) {
    const size_t before = errors.size();
    ForEachBakedSurface(dataDir, errors, [&](NavMeshSurface& s, const std::string& where) {
        LogCapture log;
        if (!s.BakeToFile())
            errors.push_back(where + ": " + (log.Lines().empty() ? "the bake failed" : log.Lines().front()));
    });
    return errors.size() == before;
}

std::vector<std::string> CheckNavMeshes(const std::filesystem::path& dataDir) {
    std::vector<std::string> errors;
    ForEachBakedSurface(dataDir, errors, [&](NavMeshSurface& s, const std::string& where) {
        if (std::string why = s.BakedFileProblem(); !why.empty()) errors.push_back(where + ": " + why);
    });
    return errors;
}

}  // namespace cordon::game
