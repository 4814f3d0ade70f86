#pragma once
// The ads SDK stand-in of one world. Outcomes come from a script: defaults
// set from code (project settings), and outcomes that tests queue per format,
// taken one per load or showing in order. Every callback and event waits in
// one queue and is delivered on the frame thread at the start of a frame
// (BeginFrame), once its unscaled due time has come; a callback due "now" is
// delivered at the next frame's start, never inside the call.
//
// A full-screen showing: opened, then application pause (World::
// SendApplicationPause(true)); after its time on screen (unscaled, so it
// closes at time scale 0 too) the reward reports, closed and application
// resume, in the order the defaults' ResumeOrder gives. From the pause to the
// resume the game is suspended as a device suspends it: the time scale is 0
// and the audio listener paused; both come back as they were at the resume
// (a time scale the game changed meanwhile stays). Only one full-screen
// ad is up at a time; Show while another is up fails to show.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"
#include "platform/ads/Ads.h"
#include "platform/core/World.h"

namespace cordon::ads {

template <class Ad>
using LoadCallback = std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)>;

class AdsService : public WorldSystem {
public:
    explicit AdsService(World& world);
    ~AdsService() override;

    // ---- the SDK surface
    // Idempotent: the first call starts initialisation; every handler, from
    // every call, is called once, after it completed.
    void Initialize(std::function<void()> onComplete);
    bool IsInitialized() const { return initialized_; }
    void LoadRewardedAd(const std::string& unitId, const AdRequest& request, LoadCallback<RewardedAd> callback);
    void LoadInterstitialAd(const std::string& unitId, const AdRequest& request, LoadCallback<InterstitialAd> callback);
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size, AdPosition position);
    // The screen's width in density-independent pixels, minus nothing: the
    // desktop and headless screens have no cut-outs.
    int GetDeviceSafeWidth() const { return screenWidth_; }
    // Banner height for a width: width / 6.4, at least 50, at most 90 and
    // at most 15% of the screen's height (but never below 50).
    AdSize AnchoredAdaptiveSize(int width) const;

    // ---- the script
    AdsDefaults& Defaults() { return defaults_; }
    void QueueLoad(AdFormat format, LoadOutcome outcome) { loads_[format].push_back(std::move(outcome)); }
    void QueueShow(AdFormat format, ShowOutcome outcome) { shows_[format].push_back(std::move(outcome)); }
    void SetScreenSize(int width, int height);
    // Closes the full-screen ad on screen now (its close callbacks come at
    // the next frame's start). No-op when none is up.
    void CloseFullScreenAd();
    bool IsFullScreenAdUp() const { return onScreen_ != 0; }
    // Called when a full-screen ad opens; a desktop window shows a panel.
    void SetFullScreenPresenter(std::function<void(const FullScreenAd&)> presenter) {
        presenter_ = std::move(presenter);
    }

    // ---- the call log
    int LoadCount(AdFormat format, const std::string& unitId = {}) const;
    int ShowCount(AdFormat format) const;
    std::vector<std::shared_ptr<BannerView>> LiveBanners() const;
    size_t PendingCallbacks() const { return queue_.size(); }

    void BeginFrame(World&) override;
    int Priority() const override { return -100; }

private:
    friend class FullScreenAd;
    friend class BannerView;

    struct Pending {
        double due;
        std::uint64_t seq;
        std::uint64_t adId;  // 0: not tied to an ad (init, load results, pause and resume)
        std::string what;
        std::function<void()> fn;
    };

    void Post(float delay, std::uint64_t adId, std::string what, std::function<void()> fn);
    void DropFor(std::uint64_t adId);
    LoadOutcome NextLoad(AdFormat format);
    ShowOutcome NextShow(AdFormat format);
    template <class Ad>
    void Load(AdFormat format, const std::string& unitId, LoadCallback<Ad> callback);
    void Show(FullScreenAd& ad, std::function<void(const Reward&)> onReward);
    void ScheduleClose(float delay);
    void Suspend();
    void ResumeFromAd();
    void OnDestroyed(FullScreenAd& ad);
    void LoadBanner(BannerView& banner);
    double Now() const;

    World& world_;
    std::shared_ptr<AdsService* const> anchor_;
    AdsDefaults defaults_;
    std::map<AdFormat, std::deque<LoadOutcome>> loads_;
    std::map<AdFormat, std::deque<ShowOutcome>> shows_;
    std::vector<Pending> queue_;
    std::uint64_t seq_ = 0, nextAdId_ = 0;
    bool initStarted_ = false, initialized_ = false;
    std::vector<std::function<void()>> initHandlers_;
    int screenWidth_ = 360, screenHeight_ = 640;

    // the full-screen showing in progress
    std::uint64_t onScreen_ = 0;
    std::weak_ptr<FullScreenAd> onScreenAd_;
    std::function<void(const Reward&)> onReward_;
    int rewardsDue_ = 0;
    bool pausedByAd_ = false;
    bool suspended_ = false;
    float savedTimeScale_ = 1;
    bool savedAudioPause_ = false;
    bool closeScheduled_ = false;
    std::function<void(const FullScreenAd&)> presenter_;

    std::map<std::pair<AdFormat, std::string>, int> loadCounts_;
    std::map<AdFormat, int> showCounts_;
    std::vector<std::weak_ptr<BannerView>> banners_;
};

}  // namespace cordon::ads
