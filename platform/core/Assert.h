#pragma once
// Runtime checks for misuse of the engine, in debug builds: the message says
// what the caller most likely did wrong and what to do instead, so the
// failure reads as a diagnosis rather than a condition. Release builds
// compile them out; the engine still logs and refuses the call there.
//
//   CORDON_ASSERT(dt >= 0, "negative frame time: did you subtract the clocks the wrong way round?");
//
// A failed check calls the installed handler; the default prints the
// message with the file and line to stderr and aborts. Tests that exercise a
// refusal install a ScopedAssertHandler and count what fired.

#include <string>
#include <string_view>
#include <vector>

namespace cordon {

using AssertHandler = void (*)(std::string_view condition, std::string_view message, const char* file, int line);

// Installs `handler` (nullptr: the default) and returns the previous one.
AssertHandler SetAssertHandler(AssertHandler handler);

// Records failed checks instead of aborting, while it lives.
class ScopedAssertHandler {
public:
    ScopedAssertHandler();
    ~ScopedAssertHandler();
    ScopedAssertHandler(const ScopedAssertHandler&) = delete;
    ScopedAssertHandler& operator=(const ScopedAssertHandler&) = delete;
    // The messages of the checks that failed (none in release builds).
    const std::vector<std::string>& Messages() const;

private:
    AssertHandler previous_;
};

namespace detail {
void AssertFailed(std::string_view condition, std::string_view message, const char* file, int line);
}  // namespace detail

}  // namespace cordon

#ifdef NDEBUG
#define CORDON_ASSERT(cond, message) ((void)0)
#define CORDON_ASSERT_FAIL(message) ((void)0)
#else
#define CORDON_ASSERT(cond, message) \
    ((cond) ? (void)0 : ::cordon::detail::AssertFailed(#cond, (message), __FILE__, __LINE__))
// For a misuse already detected by the code around it (which then refuses).
#define CORDON_ASSERT_FAIL(message) ::cordon::detail::AssertFailed("", (message), __FILE__, __LINE__)
#endif
