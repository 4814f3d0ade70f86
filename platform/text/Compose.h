#pragma once
// Composite formatting: "{0}/{1}", "{0:D2}:{1:D2}", "{0,-8}|". Each item is
// {index[,alignment][:format]}; "{{" and "}}" write single braces. Numbers
// take the formats of NumberFormat.h; strings and booleans ignore the format,
// as the runtime does ("True"/"False" for booleans). A malformed format, an
// index with no argument or a bad number format throws std::invalid_argument
// naming the composite format.

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cordon::text {

// One argument of Compose. It may view a string it was made from, so it lives
// only for the duration of the Compose call that builds it.
class FormatArg {
public:
    enum class Type { Integer, Single, Double, String, Bool };

    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T value)
        : type_(Type::Integer), integer_(static_cast<std::int64_t>(value)) {}
    FormatArg(bool value) : type_(Type::Bool), integer_(value ? 1 : 0) {}
    FormatArg(float value) : type_(Type::Single), single_(value) {}
    FormatArg(double value) : type_(Type::Double), double_(value) {}
    FormatArg(std::string_view value) : type_(Type::String), string_(value) {}
    FormatArg(const std::string& value) : type_(Type::String), string_(value) {}
    FormatArg(const char* value) : type_(Type::String), string_(value) {}

    // The argument written with one item's format.
    std::string Write(std::string_view format) const;

private:
    Type type_;
    std::int64_t integer_ = 0;
    float single_ = 0;
    double double_ = 0;
    std::string_view string_;
};

std::string ComposeArgs(std::string_view format, std::span<const FormatArg> args);

// The argument indices of a composite format's items, in order ("{1} {0}"
// gives 1, 0); escaped braces are skipped, and a malformed item that has no
// index is not counted.
std::vector<int> FormatItemIndices(std::string_view format);

template <class... Args>
std::string Compose(std::string_view format, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return ComposeArgs(format, list);
}

}  // namespace cordon::text
