/*
 * Holds application-wide state (quality level, resolution, pause) and opens web links in an
 * external program. OpenURL checks a link, records it and, outside Record mode, starts the opener;
 * the process ids it keeps are collected later by ReapOpeners. The setters store the new value
 * before telling listeners, so a handler that reads it back sees the new one.
 */
#include "platform/app/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"

extern char** environ;

namespace cordon {

namespace {
// Only `s` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}
}  // namespace

Application::Application(World& world) : world_(world), language_(SystemLanguageFromEnvironment()) {}

Application::~Application() { ReapOpeners(); }

bool Application::IsOpenableUrl(std::string_view url) {
    size_t rest;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    // Unsigned, so bytes of 0x80 and above pass instead of comparing as negative.
    for (const unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    // a host must follow: not empty, and not a path, query or fragment at once
    return rest < url.size() && url[rest] != '/' && url[rest] != '?' && url[rest] != '#';
}

bool Application::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log::Error("app: OpenURL refused \"" + std::string(url) + "\": only http and https links are opened");
        return false;
    }
    openedUrls_.emplace_back(url);
    if (urlMode_ == UrlMode::Record) return true;
    // Copies, because argv needs writable, terminated strings. No shell is involved; the link is
    // one argument.
    std::string program = opener_, arg(url);
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (err != 0) {
        Log::Error("app: OpenURL could not start " + program + " for \"" + arg + "\": " + std::strerror(err));
        return false;
    }
    children_.push_back(pid);
    return true;
}

void Application::ReapOpeners() {
    // the opener returns at once; collecting it keeps no zombie behind
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        // WNOHANG returns 0 for an opener still running, which stays listed; ECHILD means there is
        // nothing left to collect.
        const pid_t r = waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

void Application::SetQualityLevelNames(std::vector<std::string> names) {
    qualityNames_ = std::move(names);
    // Clamps the current level again, as the new list may be shorter.
    SetQualityLevel(quality_);
}

void Application::SetQualityLevel(int index) {
    const int count = QualityLevelCount();
    // With 3 levels, 7 becomes 2 and -1 becomes 0.
    quality_ = count == 0 ? 0 : std::max(0, std::min(index, count - 1));
}

void Application::SetCurrentResolution(Resolution r) {
    const bool resized = r.width != current_.width || r.height != current_.height;
    current_ = r;
    if (resized) ScreenSizeChanged.Raise(r.width, r.height);
}

void Application::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    world_.SendApplicationPause(paused);
}

}  // namespace cordon
