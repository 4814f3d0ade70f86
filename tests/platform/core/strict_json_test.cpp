// The data files' JSON reader: what it refuses that the library would take
// (or throw on), and where it says the problem is.
#include <gtest/gtest.h>

#include "platform/core/StrictJson.h"

namespace cordon {
namespace {

TEST(StrictJson, RefusesWhatWouldLoadWrongOrThrowAndSaysWhere) {
    struct Case {
        std::string text;
        const char* expected;
    };
    // A duplicate key is reported by the path of the object that holds it, with array indices from
    // 0, or as "top level" for the root. 1e400 is beyond the range of a double. In the two-line
    // text the number fills columns 8 to 12, so column 13 is the position just past it.
    const Case cases[] = {
        {R"({"a": 1, "a": 2})", "f.json: top level: duplicate key 'a'"},
        {R"({"objects": [{"name": "A"}, {"name": "B", "tag": "x", "tag": "y"}]})",
         "f.json: /objects/1: duplicate key 'tag'"},
        {R"({"o": {"p": [0, {"q": 1, "q": 1}]}})", "f.json: /o/p/1: duplicate key 'q'"},
        {"{\n  \"x\": 1e400\n}", "f.json: parse error at line 2, column 13: number overflow"},
        {R"([-1e400])", "number overflow"},
        {std::string(300, '[') + std::string(300, ']'), "nested deeper than 200 levels"},
        {R"({"a": )", "f.json: parse error at line 1"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(strictjson::Parse(c.text, "f.json", error)) << c.text;
        // Looks for a part of the message, so cases can pin the place or the reason without fixing
        // the rest of the wording.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(StrictJson, AcceptsCommentsAndTheSameKeyInSeparateObjects) {
    std::string error;
    // Uses both comment styles. The key "a" repeats across two array elements, which is fine
    // because duplicates are judged within one object.
    auto doc = strictjson::Parse("// note\n[{\"a\": 1}, {\"a\": 2 /* again */}]", "f.json", error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ((*doc)[1]["a"], 2);
}

TEST(StrictJson, OrderedFormKeepsFileOrderUnderTheSameRules) {
    std::string error;
    auto doc = strictjson::ParseOrdered(R"({"z": 1, "a": {"y": 2, "b": 3}, "m": [4]})", "f.json", error);
    ASSERT_TRUE(doc) << error;
    // "z" comes before "a" in the input, so an object that sorts its keys would fail this
    // comparison.
    EXPECT_EQ(doc->dump(), R"({"z":1,"a":{"y":2,"b":3},"m":[4]})");
    EXPECT_FALSE(strictjson::ParseOrdered(R"({"a": {"b": 1, "b": 2}})", "f.json", error));
    // The whole string is compared, so a failed parse has to set the message afresh and not append
    // to what was there.
    EXPECT_EQ(error, "f.json: /a: duplicate key 'b'");
    EXPECT_FALSE(strictjson::ParseOrdered("[1e400]", "f.json", error));
    EXPECT_NE(error.find("f.json: parse error at line 1"), std::string::npos) << error;
}

TEST(StrictJson, NumberReadsRefuseWhatTheTargetCannotHold) {
    // 7 is a marker. It must still be there after the three refused reads, which shows that a
    // failed read leaves its target untouched.
    float f = 7;
    double d = 7;
    EXPECT_FALSE(strictjson::ToFloat(strictjson::Json(1e300), f));
    EXPECT_FALSE(strictjson::ToFloat(strictjson::Json(-1e39), f));
    // A string holding digits is refused, not converted.
    EXPECT_FALSE(strictjson::ToFloat(strictjson::Json("1"), f));
    EXPECT_EQ(f, 7);
    // Just under the largest float, about 3.4028e38, so the limit must not be drawn too tight.
    EXPECT_TRUE(strictjson::ToFloat(strictjson::Json(3.4e38), f));
    EXPECT_TRUE(strictjson::ToDouble(strictjson::Json(1e300), d));
    EXPECT_EQ(d, 1e300);
}

}  // namespace
}  // namespace cordon
