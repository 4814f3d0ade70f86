/*
 * Writes each line to the optional file first, then to the sink, or to stderr when no sink is set.
 * File and sink share one process-wide state behind a mutex. LogCapture swaps its own sink in and
 * later restores the previous one, so nested captures must end in reverse order.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <fstream>
#include <memory>

namespace cordon {
namespace {

struct LogState {
    std::mutex mutex;
    Log::Sink sink;
    std::unique_ptr<std::ofstream> file;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        case LogLevel::Info: break;
    }
    return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    Sink sink;
    {
        LogState& s = State();
        std::lock_guard lock(s.mutex);
        if (s.file) {
            *s.file << Prefix(level) << line << '\n';
            s.file->flush();
        }
        // Copied under the lock but called after it is released, so a sink may itself log or
        // change the sink without deadlocking.
        sink = s.sink;
    }
    if (sink) {
        sink(level, line);
        return;
    }
    // The explicit length is needed because a string_view need not end in a NUL.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
}

Log::Sink Log::SetSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::swap(s.sink, sink);
    return sink;
}

bool Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // The old file closes first, so a failed open leaves no file logging.
    s.file.reset();
    if (path.empty()) return true;
    auto f = std::make_unique<std::ofstream>(path, std::ios::app);
    if (!*f) return false;
    s.file = std::move(f);
    return true;
}

LogCapture::LogCapture() {
    previous_ = Log::SetSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

size_t LogCapture::Count(std::string_view fragment) const {
    size_t n = 0;
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace cordon
