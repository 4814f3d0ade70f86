/*
 * Checks the filling of numbered items in a text with arguments, and the listing of the item
 * numbers a format uses. The two treat bad input differently: Compose throws and quotes the
 * format, while FormatItemIndices skips what is not an item.
 */
#include "platform/text/Compose.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace cordon::text {
namespace {

TEST(Compose, ItemsFormatsAndEscapes) {
    EXPECT_EQ(Compose("{0}/{1}", 3, 10), "3/10");
    EXPECT_EQ(Compose("{0:D2}:{1:D2}:{2:D2}", 1, 2, 30), "01:02:30");
    EXPECT_EQ(Compose("{1} {0} {1}", "a", std::string("b")), "b a b");
    EXPECT_EQ(Compose("{0:0.#}K", 1.5f), "1.5K");
    EXPECT_EQ(Compose("{0:N2}", 1234.567), "1,234.57");
    // Read from the left: an escaped brace, the item {0}, then an escaped closing brace.
    EXPECT_EQ(Compose("{{{0}}}", 5), "{5}");
    // A positive width pads on the left, a negative one on the right.
    EXPECT_EQ(Compose("{0,5}|{1,-3}|", 42, "x"), "   42|x  |");
    EXPECT_EQ(Compose("{0} {1:D2}", true, "ab"), "True ab");  // formats do not apply to these
    EXPECT_EQ(Compose("no items"), "no items");
    EXPECT_EQ(Compose("{0}", 0.1f), "0.1");
}

TEST(Compose, MalformedFormatsThrowNamingTheFormat) {
    // With a single argument, {1} is out of range.
    const char* bad[] = {"{1}", "{0", "}", "{a}", "{0:D2", "{0,}"};
    for (const char* format : bad) {
        try {
            Compose(format, 1);
            ADD_FAILURE() << format << " did not throw";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(format), std::string::npos) << e.what();
        }
    }
}

TEST(Compose, ItemIndicesInOrderWithoutEscapedBraces) {
    EXPECT_EQ(FormatItemIndices("{1:D2} of { 0} and {1}"), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(FormatItemIndices("{{0}} {x} { } plain"), std::vector<int>{});
    EXPECT_EQ(FormatItemIndices("+{0}"), std::vector<int>{0});
}

}  // namespace
}  // namespace cordon::text
