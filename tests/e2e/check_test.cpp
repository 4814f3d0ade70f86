// The data folder as shipped validates, and a broken file is reported with
// its file, object path and field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/boot/GameBoot.h"
#include "platform/scene/DataFolder.h"
#include "platform/scene/DataValidator.h"
#include "tests/support/TempDir.h"

namespace cordon {
namespace {

TEST(DataCheck, ShippedDataHasNoErrors) {
    game::RegisterAllComponents();
    const auto errors = ValidateDataFolder(DataDirectory());
    // ADD_FAILURE doesn't end the test, so one run lists every error found.
    for (const auto& e : errors) ADD_FAILURE() << e;
}

TEST(DataCheck, BrokenSceneIsReportedPreciselyAndAllErrorsAtOnce) {
    game::RegisterAllComponents();
    test::TempDir dir;
    // Works on a full copy, so the shipped folder stays untouched and Start.json is the only file
    // that differs from it.
    std::filesystem::copy(DataDirectory(), dir.Path(), std::filesystem::copy_options::recursive);
    {
        // Opening truncates the copied scene. The inner block closes the stream, so the text is
        // flushed to disk before validation reads it.
        std::ofstream f(dir.Path() / "scenes" / "Start.json");
        f << R"({"objects": [ {"name": "Root", "children": [
                 {"name": "Cam", "components": [ {"type": "Camera", "fields": {"fieldOfVeiw": 60}} ]},
                 {"name": "Other", "components": [ {"type": "NoSuchComponent"} ]} ]} ]})";
    }
    const auto errors = ValidateDataFolder(dir.Path());
    // At least two, since both mistakes must come out of one pass; a validator stopping at the
    // first would give 1.
    ASSERT_GE(errors.size(), 2u);
    // True only when a single error holds all the parts; file, path and field scattered over
    // different errors don't match.
    auto has = [&](std::initializer_list<const char*> parts) {
        for (const auto& e : errors) {
            bool all = true;
            for (const char* p : parts) all = all && e.find(p) != std::string::npos;
            if (all) return true;
        }
        return false;
    };
    EXPECT_TRUE(has({"Start.json", "Root/Cam", "fieldOfVeiw"}));
    EXPECT_TRUE(has({"Start.json", "Root/Other", "NoSuchComponent"}));
}

}  // namespace
}  // namespace cordon
