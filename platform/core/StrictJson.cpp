/*
 * Turns JSON text into a document, or into one error message that says where the trouble is.
 * ParseAs runs the library's parser with StrictSax as its listener; the listener forwards values,
 * keys and brackets to the library's DOM builder and keeps a stack of open containers beside it.
 * That stack is what finds duplicate keys and excess depth and spells the path to them. A false
 * from a handler ends the parse, and ParseAs then picks the message to report. The number readers
 * check the range before they write.
 */
#include "platform/core/StrictJson.h"

#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace cordon::strictjson {

namespace {

// Builds the document through the library's own DOM builder and watches the
// event stream for what the library lets through. `J` is the document type:
// the plain one, or the one that keeps each object's keys in file order.
template <class J>
class StrictSax {
public:
    // The builder writes straight into root, so root must outlive this object.
    explicit StrictSax(J& root) : dom_(root, /*allow_exceptions=*/false) {}

    // Value() returns true in all cases; the && just makes it count the array element before the
    // builder takes the value.
    bool null() { return Value() && dom_.null(); }
    bool boolean(bool v) { return Value() && dom_.boolean(v); }
    bool number_integer(typename J::number_integer_t v) { return Value() && dom_.number_integer(v); }
    bool number_unsigned(typename J::number_unsigned_t v) { return Value() && dom_.number_unsigned(v); }
    bool number_float(typename J::number_float_t v, const std::string& s) { return Value() && dom_.number_float(v, s); }
    bool string(std::string& v) { return Value() && dom_.string(v); }
    bool binary(typename J::binary_t& v) { return Value() && dom_.binary(v); }

    bool start_object(std::size_t n) {
        if (!Open(true)) return false;
        return dom_.start_object(n);
    }
    bool key(std::string& k) {
        Frame& f = frames_.back();
        // An insert that finds the key present stops the parse. The path leaves out the innermost
        // frame, so {"a":{"b":1,"b":2}} gives "/a: duplicate key 'b'".
        if (!f.keys.insert(k).second) {
            problem_ = Pointer(frames_.size() - 1) + ": duplicate key '" + k + "'";
            return false;
        }
        f.key = k;
        return dom_.key(k);
    }
    bool end_object() {
        frames_.pop_back();
        return dom_.end_object();
    }
    bool start_array(std::size_t n) {
        if (!Open(false)) return false;
        return dom_.start_array(n);
    }
    bool end_array() {
        frames_.pop_back();
        return dom_.end_array();
    }

    template <class Exception>
    bool parse_error(std::size_t position, const std::string&, const Exception& ex) {
        errorAt_ = position;
        std::string what = ex.what();
        // Drop the library's "[json.exception.parse_error.101] " tag.
        if (auto p = what.find("] "); what.rfind("[json.exception", 0) == 0 && p != std::string::npos)
            what = what.substr(p + 2);
        libraryError_ = std::move(what);
        return false;
    }

    const std::string& problem() const { return problem_; }
    const std::string& libraryError() const { return libraryError_; }
    std::size_t errorAt() const { return errorAt_; }

private:
    struct Frame {
        bool object = false;
        size_t index = 0;  // arrays: elements seen so far
        std::string key;   // objects: the key being read
        std::set<std::string> keys;
    };

    // A value is about to be added to the innermost container.
    bool Value() {
        if (!frames_.empty() && !frames_.back().object) ++frames_.back().index;
        return true;
    }
    bool Open(bool object) {
        // Counts the new container in its parent before any push, so that a depth error names this
        // element and not the one before it.
        Value();
        // With 200 containers open, the next one is refused.
        if (static_cast<int>(frames_.size()) >= kMaxJsonDepth) {
            problem_ = Pointer(frames_.size()) + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
            return false;
        }
        frames_.push_back({object, 0, {}, {}});
        return true;
    }
    // The JSON pointer of the container at depth `depth` ("/objects/2").
    std::string Pointer(size_t depth) const {
        std::string out;
        for (size_t i = 0; i < depth && i + 1 <= frames_.size(); ++i) {
            const Frame& f = frames_[i];
            // The index is already past the current element: in the third element of "objects" it
            // is 3, giving "/objects/2".
            out += "/" + (f.object ? f.key : std::to_string(f.index - 1));
        }
        return out.empty() ? "top level" : out;
    }

    nlohmann::detail::json_sax_dom_parser<J> dom_;
    std::vector<Frame> frames_;
    std::string problem_;
    std::string libraryError_;
    std::size_t errorAt_ = 0;
};

std::string LineColumn(std::string_view text, std::size_t pos) {
    pos = std::min(pos, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < pos; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

template <class J>
std::optional<J> ParseAs(std::string_view text, std::string_view file, std::string& error) {
    J root;
    StrictSax<J> sax(root);
    bool ok = false;
    try {
        ok = J::sax_parse(text.begin(), text.end(), &sax, nlohmann::detail::input_format_t::json,
                          /*strict=*/true, /*ignore_comments=*/true);
    } catch (const std::exception& e) {  // the library promises none with a SAX; keep the boundary anyway
        error = std::string(file) + ": " + e.what();
        return std::nullopt;
    }
    if (ok) return root;
    // A handler that returns false by itself leaves no library message, so its own problem is
    // looked at first. Syntax errors follow, and the last branch adds the position for messages
    // without one, such as a number overflow.
    if (!sax.problem().empty()) {
        error = std::string(file) + ": " + sax.problem();
    } else if (sax.libraryError().rfind("parse error at line", 0) == 0) {
        error = std::string(file) + ": " + sax.libraryError();  // already says where
    } else {
        error = std::string(file) + ": parse error at " + LineColumn(text, sax.errorAt()) + ": " +
                (sax.libraryError().empty() ? "unreadable value" : sax.libraryError());
    }
    return std::nullopt;
}

}  // namespace

std::optional<Json> Parse(std::string_view text, std::string_view file, std::string& error) {
    return ParseAs<Json>(text, file, error);
}

std::optional<OrderedJson> ParseOrdered(std::string_view text, std::string_view file, std::string& error) {
    return ParseAs<OrderedJson>(text, file, error);
}

bool IsOneOf(std::string_view key, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (key == n) return true;
    return false;
}

// Integers pass too, converted to double. out keeps its old value on failure.
bool ToDouble(const Json& v, double& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d)) return false;
    out = d;
    return true;
}

bool ToFloat(const Json& v, float& out) {
    double d = 0;
    // The range is tested before the cast, since converting a double beyond the float range is
    // undefined: 1e39 is refused, 0.1 is rounded.
    if (!ToDouble(v, d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

}  // namespace cordon::strictjson
