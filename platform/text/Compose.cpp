/*
 * Writes composite formats in one left-to-right scan that copies literal text and replaces each
 * item with its argument's text. ComposeArgs parses the index, alignment and format, then passes
 * the format to FormatArg::Write, which picks the formatter by the stored type. FormatItemIndices
 * scans the same syntax separately and leniently: it passes over what it cannot read instead of
 * reporting it.
 */
#include "platform/text/Compose.h"

#include <cctype>
#include <stdexcept>

#include "platform/text/NumberFormat.h"

namespace cordon::text {
namespace {

[[noreturn]] void Fail(std::string_view format, size_t at, std::string_view why) {
    throw std::invalid_argument("composite format \"" + std::string(format) + "\" at " + std::to_string(at) + ": " +
                                std::string(why));
}

}  // namespace

std::string FormatArg::Write(std::string_view format) const {
    switch (type_) {
        case Type::Integer: return FormatInt(integer_, format);
        case Type::Single: return FormatFloat(single_, format);
        case Type::Double: return FormatDouble(double_, format);
        case Type::String: return std::string(string_);
        case Type::Bool: return integer_ ? "True" : "False";
    }
    return {};
}

std::string ComposeArgs(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    const size_t n = format.size();
    size_t i = 0;
    // Reads a run of digits and moves the caller's position past it. The limit is tested after
    // each digit, so the value never exceeds 10,000,009 before the throw and always fits an int.
    auto digits = [&](size_t& at, const char* what) {
        if (at >= n || !std::isdigit(static_cast<unsigned char>(format[at]))) Fail(format, at, what);
        long long value = 0;
        while (at < n && std::isdigit(static_cast<unsigned char>(format[at]))) {
            value = value * 10 + (format[at++] - '0');
            if (value > 1'000'000) Fail(format, at, "number too large");
        }
        return static_cast<int>(value);
    };
    auto skipSpaces = [&](size_t& at) {
        while (at < n && format[at] == ' ') ++at;
    };

    while (i < n) {
        const char c = format[i];
        // The item branch below consumes its own closing brace, so a '}' met here is literal text
        // and must be doubled.
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            Fail(format, i, "'}' without '{' (write \"}}\" for a brace)");
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        const size_t start = i++;
        skipSpaces(i);
        const int index = digits(i, "expected an argument index");
        skipSpaces(i);
        int width = 0;
        bool leftAlign = false;
        if (i < n && format[i] == ',') {
            ++i;
            skipSpaces(i);
            if (i < n && format[i] == '-') {
                leftAlign = true;
                ++i;
            }
            width = digits(i, "expected an alignment");
            skipSpaces(i);
        }
        std::string_view itemFormat;
        if (i < n && format[i] == ':') {
            // The item format ends at the first '}', so it cannot hold a brace itself. In "{0:D2}"
            // the colon is at 2 and the brace at 5, which gives "D2"; i stays on the brace for the
            // shared check below.
            const size_t end = format.find('}', i + 1);
            if (end == std::string_view::npos) Fail(format, start, "unterminated item");
            itemFormat = format.substr(i + 1, end - i - 1);
            i = end;
        }
        if (i >= n || format[i] != '}') Fail(format, start, "unterminated item");
        ++i;
        // Too few arguments is an error, while arguments that no item uses are ignored.
        if (static_cast<size_t>(index) >= args.size()) {
            Fail(format, start,
                 "index " + std::to_string(index) + " but only " + std::to_string(args.size()) + " argument(s)");
        }
        std::string text = args[index].Write(itemFormat);
        // Text already as long as the width is kept whole, and the test also keeps the unsigned
        // subtraction from wrapping. With "{0,-8}", "abc" gets five spaces after it.
        if (static_cast<int>(text.size()) < width) {
            const std::string pad(width - text.size(), ' ');
            text = leftAlign ? text + pad : pad + text;
        }
        out += text;
    }
    return out;
}

std::vector<int> FormatItemIndices(std::string_view format) {
    std::vector<int> indices;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '{') continue;
        if (i + 1 < format.size() && format[i + 1] == '{') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < format.size() && format[j] == ' ') ++j;
        if (j == format.size() || !std::isdigit(static_cast<unsigned char>(format[j]))) continue;
        int index = 0;
        // The bound stops the reading once the value passes 1,000,000, so a long digit run cannot
        // overflow the int.
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])) && index <= 1'000'000)
            index = index * 10 + (format[j++] - '0');
        indices.push_back(index);
        // Leaves i on the last digit so the loop's increment steps past it; the rest of the item
        // is scanned like ordinary text.
        i = j - 1;
    }
    return indices;
}

}  // namespace cordon::text
