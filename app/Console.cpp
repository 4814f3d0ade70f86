/*
 * Prints the game's log to stdout and loads the project for the runners, turning a failed load
 * into an empty result.
 */
#include "app/Console.h"

#include <cstdio>
#include <string>

#include "platform/core/Log.h"

namespace cordon::app {

void LogToStdout(std::string_view indent) {
    // The sink outlives this call, so it keeps its own copy of the indent; the view's characters
    // may be gone by then.
    Log::SetSink([pad = std::string(indent)](LogLevel level, std::string_view line) {
        const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
        std::printf("%s%s%.*s\n", pad.c_str(), prefix, static_cast<int>(line.size()), line.data());
        std::fflush(stdout);
    });
}

std::optional<game::BootResult> StartProject(const std::filesystem::path& dataDir) {
    game::RegisterAllComponents();
    auto project = game::LoadProject(dataDir);
    if (!project.ok) {
        for (const auto& e : project.errors) std::fprintf(stderr, "%s\n", e.c_str());
        return std::nullopt;
    }
    return project;
}

}  // namespace cordon::app
