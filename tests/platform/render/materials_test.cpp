// Material assets from data.
#include <gtest/gtest.h>

#include "platform/render/MaterialLibrary.h"

namespace cordon {
namespace {

// A colour of three numbers gets alpha 1, so [1, 0, 0] reads back as (1, 0, 0, 1), and color()
// returns the "_Color" entry.
TEST(MaterialLibrary, ParsesColoursFloatsAndKeywords) {
    std::vector<std::string> errors;
    auto mats = ParseMaterials(R"({"materials": [
        {"name": "Beacon", "colors": {"_Color": [1, 0, 0], "_EmissionColor": [1, 0.5, 0, 1]},
         "floats": {"_Glossiness": 0.25}, "keywords": ["_EMISSION"]}]})",
                               "materials.json", errors);
    // The message is evaluated only when the assertion fails, which means errors has an element
    // for front() to return.
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(mats.size(), 1u);
    EXPECT_EQ(mats[0].color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(mats[0].GetColor("_EmissionColor"), (Color{1, 0.5f, 0, 1}));
    EXPECT_FLOAT_EQ(mats[0].GetFloat("_Glossiness"), 0.25f);
    EXPECT_TRUE(mats[0].IsKeywordEnabled("_EMISSION"));
}

TEST(MaterialLibrary, ErrorsNameTheFileMaterialAndField) {
    struct Case {
        const char* json;
        const char* fragment;
    };
    // Each fragment is the path of the offending field, with indexes from zero. Two materials
    // named "A" are reported at the later one, materials[1].name.
    const Case cases[] = {
        {R"({"materials": [{"colors": {}}]})", "materials[0].name"},
        {R"({"materials": [{"name": "A", "colors": {"_Color": [1, 0]}}]})", "materials[0].colors._Color"},
        {R"({"materials": [{"name": "A", "shine": 1}]})", "materials[0].shine"},
        {R"({"materials": [{"name": "A"}, {"name": "A"}]})", "materials[1].name"},
        {R"({"stuff": []})", "materials: missing"},
        {R"({"materials": [)", "parse error at line 1"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> errors;
        ParseMaterials(c.json, "m.json", errors);
        // The checks below read errors[0], so an empty list has to end the test here.
        ASSERT_FALSE(errors.empty()) << c.json;
        EXPECT_NE(errors[0].find("m.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.fragment), std::string::npos) << errors[0];
    }
}

}  // namespace
}  // namespace cordon
