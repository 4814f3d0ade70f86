// The notice the game spawns when the saves cannot be opened for writing
// (game/boot/StoreNotice.h) is a template the code names: it must be there and
// carry StoreNotice on its root, without which it would never go away.
#include "app/check/DataCheck.h"

#include "game/boot/StoreNotice.h"

namespace cordon::check {

void CheckStoreNotice(const DataSet& data, Report& report) {
    const std::string name = game::StoreNoticeSystem::kTemplate;
    for (const BuiltFile& b : data.built) {
        if (!b.isTemplate || b.name != name) continue;
        const GameObject* root = b.roots.empty() ? nullptr : b.roots.front();
        if (root && !root->GetComponent<game::StoreNotice>())
            report.Error(b.file + ": " + root->Path() + ": no StoreNotice on the root, so the notice would never go");
        return;
    }
    std::error_code ec;
    const auto file = data.dir / "templates" / (name + ".json");
    if (!std::filesystem::exists(file, ec))  // one that is there but broken is reported by its loader
        report.Error(file.string() + ": missing; the game shows it when the saves cannot be opened for writing");
}

}  // namespace cordon::check
