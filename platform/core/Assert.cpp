/*
 * Sends failed checks through one process-wide handler pointer that is never null: the default
 * prints and aborts, while a ScopedAssertHandler swaps in one that appends messages to a single
 * shared list.
 */
#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace cordon {

namespace {
void AbortHandler(std::string_view condition, std::string_view message, const char* file, int line) {
    // The views need not end in a null, so "%.*s" gets explicit lengths. An empty condition, as
    // CORDON_ASSERT_FAIL passes, drops the ": " too.
    std::fprintf(stderr, "%s:%d: assertion failed%s%.*s\n  %.*s\n", file, line, condition.empty() ? "" : ": ",
                 static_cast<int>(condition.size()), condition.data(), static_cast<int>(message.size()),
                 message.data());
    std::fflush(stderr);
    std::abort();
}

AssertHandler g_handler = &AbortHandler;
std::vector<std::string> g_recorded;

void RecordHandler(std::string_view, std::string_view message, const char*, int) { g_recorded.emplace_back(message); }
}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
    AssertHandler previous = g_handler;
    g_handler = handler ? handler : &AbortHandler;
    return previous;
}

// Messages() refers to the shared list, which the destructor clears, so read it before the scope
// ends.
ScopedAssertHandler::ScopedAssertHandler() : previous_(SetAssertHandler(&RecordHandler)) { g_recorded.clear(); }
ScopedAssertHandler::~ScopedAssertHandler() {
    SetAssertHandler(previous_);
    g_recorded.clear();
}
const std::vector<std::string>& ScopedAssertHandler::Messages() const { return g_recorded; }

namespace detail {
void AssertFailed(std::string_view condition, std::string_view message, const char* file, int line) {
    g_handler(condition, message, file, line);
}
}  // namespace detail

}  // namespace cordon
