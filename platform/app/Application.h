#pragma once
// Application services of one world: quit request, opening web links, network
// reachability, frame rate target, quality level, screen resolutions, the
// system language, pause and resume notices, and the time scale.
//
// Quit never ends the process: it raises a flag that the headless runner and
// the desktop window read at the end of their frame. OpenURL takes only
// http and https links and, in Launch mode, hands them to the desktop opener
// (xdg-open) as one argument through posix_spawnp, never through a shell.
// The default mode is Record, which keeps the links for inspection; the
// desktop build switches to Launch.

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "platform/app/SystemLanguage.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace cordon {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 60;
    friend bool operator==(const Resolution&, const Resolution&) = default;
};

enum class UrlMode { Record, Launch };

class Application : public WorldSystem {
public:
    explicit Application(World& world);
    ~Application() override;

    // ---- quitting
    void Quit() { quitRequested_ = true; }
    bool IsQuitRequested() const { return quitRequested_; }

    // ---- web links
    // True when the link was accepted (recorded or handed to the opener).
    // Refused, with an error naming the link: anything but http:// or
    // https:// followed by a host, and any link holding spaces or control
    // characters.
    bool OpenURL(std::string_view url);
    static bool IsOpenableUrl(std::string_view url);
    void SetUrlMode(UrlMode mode) { urlMode_ = mode; }
    UrlMode GetUrlMode() const { return urlMode_; }
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
    // The program run in Launch mode, looked up on PATH.
    void SetUrlOpener(std::string program) { opener_ = std::move(program); }

    // ---- network
    NetworkReachability internetReachability() const { return reachability_; }
    void SetInternetReachability(NetworkReachability r) { reachability_ = r; }

    // ---- frame rate and quality
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // The project's quality levels, in order; the level is an index into them.
    void SetQualityLevelNames(std::vector<std::string> names);
    const std::vector<std::string>& QualityLevelNames() const { return qualityNames_; }
    int QualityLevelCount() const { return static_cast<int>(qualityNames_.size()); }
    int GetQualityLevel() const { return quality_; }
    // Clamped to 0..count-1 (0 when there are no levels).
    void SetQualityLevel(int index);

    // ---- screen
    void SetResolutions(std::vector<Resolution> list) { resolutions_ = std::move(list); }
    const std::vector<Resolution>& Resolutions() const { return resolutions_; }
    const Resolution& CurrentResolution() const { return current_; }
    // Raises ScreenSizeChanged only when width or height really changed.
    void SetCurrentResolution(Resolution r);
    Event<int, int> ScreenSizeChanged;

    // ---- language
    SystemLanguage systemLanguage() const { return language_; }
    std::string_view SystemLanguageName() const { return cordon::SystemLanguageName(language_); }
    void SetSystemLanguage(SystemLanguage l) { language_ = l; }

    // ---- pause and resume (window minimised or focus lost on the desktop)
    // Forwards to World::SendApplicationPause when the state changes.
    void SetPaused(bool paused);
    bool IsPaused() const { return paused_; }

    // ---- time
    float timeScale() const { return world_.time().timeScale(); }
    void SetTimeScale(float s) { world_.time().SetTimeScale(s); }

    void EndFrame(World&) override { ReapOpeners(); }

private:
    void ReapOpeners();

    World& world_;
    bool quitRequested_ = false;
    UrlMode urlMode_ = UrlMode::Record;
    std::string opener_ = "xdg-open";
    std::vector<std::string> openedUrls_;
    std::vector<pid_t> children_;
    NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
    int targetFrameRate_ = -1;
    std::vector<std::string> qualityNames_;
    int quality_ = 0;
    std::vector<Resolution> resolutions_;
    Resolution current_{1280, 720, 60};
    SystemLanguage language_;
    bool paused_ = false;
};

}  // namespace cordon
