// Tags the game's code looks for (game/Tags.h) must be tags the project
// lists: an object cannot carry any other, so a search or a trigger test for
// it can never succeed.
#include "app/check/DataCheck.h"

#include "game/Tags.h"

namespace cordon::check {

void CheckTags(const DataSet& data, Report& report) {
    for (const std::string_view tag : game::tags::kAll)
        if (!data.settings.HasTag(tag))
            report.Error((data.dir / "project.json").string() + ": tags: '" + std::string(tag) +
                         "' is looked for by the game but not in the tag list");
}

}  // namespace cordon::check
