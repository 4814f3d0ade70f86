#pragma once
// The engine log: plain lines, one per message, to stderr unless a sink is
// installed. Tests install a LogCapture and assert on the lines it holds.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace cordon {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, std::string_view line);

    // Replaces the current sink and returns the previous one, so scoped users
    // can put it back. An empty sink means stderr.
    static Sink SetSink(Sink sink);
    // Sends every line to the file as well as to the current sink; empty path stops it.
    static bool SetFile(const std::string& path);
};

// Collects every line written while it lives (and still forwards nothing to
// stderr). Not thread-safe against its own reads; the engine logs from one thread.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    size_t Count(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    Log::Sink previous_;
};

}  // namespace cordon
