/*
 * Plays the part of an ads SDK from a script. Loads, showings and initialisation post closures
 * with a due time into one queue, and BeginFrame runs those that have come due, so callers hear
 * results on a later frame. One set of fields describes the full-screen showing in progress: Show
 * fills it, ScheduleClose queues its end, and the closed callback or OnDestroyed frees the slot.
 * Entries posted with ad id 0 outlive the ad, which is how the application gets its resume even
 * after a Destroy.
 */
#include "platform/ads/AdsService.h"

#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/Log.h"

namespace cordon::ads {

namespace {
const char* FormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Banner: return "banner";
    }
    return "?";
}
}  // namespace

// Ads get weak pointers to anchor_; it expires with the service, which is how they notice that the
// world is gone.
AdsService::AdsService(World& world) : world_(world), anchor_(std::make_shared<AdsService* const>(this)) {}

AdsService::~AdsService() = default;

double AdsService::Now() const { return world_.time().unscaledTime(); }

void AdsService::Post(float delay, std::uint64_t adId, std::string what, std::function<void()> fn) {
    // The rising seq settles ties: callbacks with the same due time are delivered in the order
    // they were posted. A negative delay counts as none.
    queue_.push_back({Now() + std::max(0.0f, delay), ++seq_, adId, std::move(what), std::move(fn)});
}

void AdsService::DropFor(std::uint64_t adId) {
    // Ad ids start at 1, so dropping for an ad cannot touch the untied entries posted with 0.
    std::erase_if(queue_, [adId](const Pending& p) { return p.adId == adId; });
}

void AdsService::BeginFrame(World&) {
    // Only what was due before this frame began: callbacks posted while
    // delivering wait for the next frame, so no chain runs inside one call.
    const double now = Now();
    const std::uint64_t lastSeq = seq_;
    std::vector<Pending> due;
    // Works on copies, because callbacks may post to or drop from queue_ while the batch runs.
    for (const Pending& p : queue_)
        if (p.due <= now + 1e-9 && p.seq <= lastSeq) due.push_back(p);
    if (due.empty()) return;
    std::stable_sort(due.begin(), due.end(),
                     [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (const Pending& p : due) {
        // an earlier callback in this batch may have destroyed the ad
        const auto it = std::find_if(queue_.begin(), queue_.end(), [&](const Pending& q) { return q.seq == p.seq; });
        if (it == queue_.end()) continue;
        // Taken out before the call, so a callback that throws is not delivered again.
        queue_.erase(it);
        try {
            p.fn();
        } catch (const std::exception& e) {
            Log::Error("ads: exception in the " + p.what + " callback: " + e.what());
        } catch (...) { Log::Error("ads: exception in the " + p.what + " callback"); }
    }
}

void AdsService::Initialize(std::function<void()> onComplete) {
    if (onComplete) initHandlers_.push_back(std::move(onComplete));
    auto deliver = [this] {
        initialized_ = true;
        // The list is emptied before the calls, so a handler that calls Initialize again adds to a
        // fresh list rather than the one being walked. As initialized_ is already true, that
        // handler gets its own delivery on the next frame.
        auto handlers = std::exchange(initHandlers_, {});
        for (auto& h : handlers) h();
    };
    // A call made between the start and the completion posts nothing: its handler is in the list
    // and goes out with the first delivery.
    if (initialized_) {
        Post(0, 0, "initialisation", deliver);
    } else if (!initStarted_) {
        initStarted_ = true;
        Post(defaults_.initLatency, 0, "initialisation", deliver);
    }
}

// The latency is set in every outcome returned here, so callers dereference it without a check.
LoadOutcome AdsService::NextLoad(AdFormat format) {
    auto& q = loads_[format];
    if (q.empty()) return LoadOutcome{.fill = defaults_.fill, .latency = defaults_.loadLatency};
    LoadOutcome o = std::move(q.front());
    q.pop_front();
    if (!o.latency) o.latency = defaults_.loadLatency;
    return o;
}

ShowOutcome AdsService::NextShow(AdFormat format) {
    auto& q = shows_[format];
    if (q.empty()) {
        // closeAfter stays unset here, so Show falls back to autoCloseSeconds.
        ShowOutcome o;
        o.rewards = defaults_.rewards;
        return o;
    }
    ShowOutcome o = std::move(q.front());
    q.pop_front();
    return o;
}

template <class Ad>
void AdsService::Load(AdFormat format, const std::string& unitId, LoadCallback<Ad> callback) {
    ++loadCounts_[{format, unitId}];
    // An empty id is counted as a load but takes no scripted outcome, so the queued ones stay in
    // step with the valid loads.
    if (unitId.empty()) {
        Post(0, 0, std::string(FormatName(format)) + " load", [callback] {
            if (callback) callback(nullptr, AdError{1, "Invalid request: the ad unit id is empty."});
        });
        return;
    }
    // The outcome is drawn when the load is requested, not when it is delivered: two loads take
    // theirs in call order even if the second has the shorter latency. The ad object is created
    // only at delivery.
    const LoadOutcome o = NextLoad(format);
    const std::uint64_t id = ++nextAdId_;
    Post(*o.latency, 0, std::string(FormatName(format)) + " load", [this, o, id, unitId, callback] {
        if (!callback) return;
        if (!o.fill) {
            callback(nullptr, o.error);
            return;
        }
        callback(std::make_shared<Ad>(anchor_, unitId, id), std::nullopt);
    });
}

void AdsService::LoadRewardedAd(const std::string& unitId, const AdRequest&, LoadCallback<RewardedAd> callback) {
    Load<RewardedAd>(AdFormat::Rewarded, unitId, std::move(callback));
}

void AdsService::LoadInterstitialAd(const std::string& unitId, const AdRequest&,
                                    LoadCallback<InterstitialAd> callback) {
    Load<InterstitialAd>(AdFormat::Interstitial, unitId, std::move(callback));
}

void AdsService::Show(FullScreenAd& ad, std::function<void(const Reward&)> onReward) {
    std::weak_ptr<FullScreenAd> weak = ad.weak_from_this();
    auto failed = [weak](AdError error) {
        return [weak, error] {
            if (auto a = weak.lock()) a->OnAdFullScreenContentFailed.Raise(error);
        };
    };
    // A refused showing leaves the ad's shown_ flag, the show count and the scripted outcomes
    // untouched, so an ad refused because another was up can be shown later.
    if (!ad.CanShowAd() || onScreen_ != 0) {
        const char* why = ad.shown_ ? "This ad has already been shown." : "Another full-screen ad is on screen.";
        Post(0, ad.id_, "show failure", failed(AdError{2, why}));
        return;
    }
    ad.shown_ = true;
    ++showCounts_[ad.format_];
    const ShowOutcome o = NextShow(ad.format_);
    // A scripted failure does use up the ad and counts as a showing, but it never takes the
    // screen, so no pause or close follows.
    if (o.failToShow) {
        Post(0, ad.id_, "show failure", failed(o.error));
        return;
    }
    // The slot is taken at once, before the opened event, so a second Show in the same frame is
    // already refused.
    onScreen_ = ad.id_;
    onScreenAd_ = weak;
    onReward_ = std::move(onReward);
    rewardsDue_ = ad.format_ == AdFormat::Rewarded ? std::max(0, o.rewards) : 0;
    closeScheduled_ = false;
    // The time on screen counts from the opened event, so even a close after
    // 0 s comes a frame after the open.
    const std::optional<float> closeAfter = o.closeAfter ? o.closeAfter : defaults_.autoCloseSeconds;
    Post(0, ad.id_, "opened", [this, weak, closeAfter] {
        auto a = weak.lock();
        if (!a) return;
        // CloseFullScreenAd may have scheduled the close before this ran; a second one would
        // repeat the rewards. With neither time set, the ad stays up until CloseFullScreenAd or
        // Destroy.
        if (closeAfter && !closeScheduled_) ScheduleClose(*closeAfter);
        a->OnAdFullScreenContentOpened.Raise();
        if (presenter_) presenter_(*a);
    });
    if (defaults_.pauseWhileShowing) {
        pausedByAd_ = true;
        // Posted after the opened event with the same delay, so it is delivered second. Id 0 keeps
        // it queued if the ad is destroyed first; the resume posted by OnDestroyed then follows
        // it.
        Post(0, 0, "application pause", [this] {
            Suspend();
            world_.SendApplicationPause(true);
        });
    }
}

void AdsService::Suspend() {
    // A second suspend would save the zero scale and the paused audio as if they were the game's
    // own values.
    if (suspended_) return;
    suspended_ = true;
    savedTimeScale_ = world_.time().timeScale();
    world_.time().SetTimeScale(0);
    AudioSystem& audio = world_.System<AudioSystem>();
    savedAudioPause_ = audio.pause;
    audio.pause = true;
}

void AdsService::ResumeFromAd() {
    // Makes a repeated resume harmless: the application hears one resume for each pause.
    if (!pausedByAd_) return;
    pausedByAd_ = false;
    if (suspended_) {
        suspended_ = false;
        // What game code changed meanwhile (a scale set, the audio pause
        // lifted by its own close handler) keeps the game's value.
        if (world_.time().timeScale() == 0) world_.time().SetTimeScale(savedTimeScale_);
        AudioSystem& audio = world_.System<AudioSystem>();
        if (audio.pause) audio.pause = savedAudioPause_;
    }
    world_.SendApplicationPause(false);
}

void AdsService::CloseFullScreenAd() {
    if (onScreen_ != 0 && !closeScheduled_) ScheduleClose(0);
}

// Everything is posted with one delay, so the posting order is the delivery order, and the resume
// goes first or last by ResumeOrder. Rewards and the closed event carry the ad's id and vanish if
// it is destroyed; the resume carries 0 and still arrives.
void AdsService::ScheduleClose(float delay) {
    closeScheduled_ = true;
    const std::uint64_t id = onScreen_;
    std::weak_ptr<FullScreenAd> weak = onScreenAd_;
    auto resume = [this] { ResumeFromAd(); };
    if (defaults_.resumeOrder == ResumeOrder::BeforeCallbacks) Post(delay, 0, "application resume", resume);
    auto onReward = onReward_;
    const Reward reward = defaults_.reward;
    for (int i = 0; i < rewardsDue_; ++i)
        Post(delay, id, "reward", [onReward, reward] {
            if (onReward) onReward(reward);
        });
    Post(delay, id, "closed", [this, weak, id] {
        // Freed before the event is raised, so a closed handler can show the next ad straight
        // away.
        if (onScreen_ == id) onScreen_ = 0;
        if (auto a = weak.lock()) a->OnAdFullScreenContentClosed.Raise();
    });
    if (defaults_.resumeOrder == ResumeOrder::AfterCallbacks) Post(delay, 0, "application resume", resume);
}

void AdsService::OnDestroyed(FullScreenAd& ad) {
    DropFor(ad.id_);
    if (onScreen_ != ad.id_) return;
    // the screen goes away with the ad; the application still hears its resume
    onScreen_ = 0;
    // Once a close is scheduled, its resume is already in the queue and survives DropFor, so none
    // is added.
    if (pausedByAd_ && !closeScheduled_) Post(0, 0, "application resume", [this] { ResumeFromAd(); });
}

std::shared_ptr<BannerView> AdsService::CreateBannerView(const std::string& unitId, AdSize size, AdPosition position) {
    auto view = std::make_shared<BannerView>(anchor_, unitId, size, position, ++nextAdId_);
    // The service does not own banners; entries whose owners let go are cleared out on each
    // creation.
    std::erase_if(banners_, [](const auto& w) { return w.expired(); });
    banners_.push_back(view);
    return view;
}

void AdsService::LoadBanner(BannerView& banner) {
    ++loadCounts_[{AdFormat::Banner, banner.unitId_}];
    // the view lives as long as its owner's shared_ptr; the queue reaches it
    // by id, and Destroy (also run by its destructor) drops its callbacks
    BannerView* view = &banner;
    if (banner.unitId_.empty()) {
        Post(0, banner.id_, "banner load", [view] {
            view->OnBannerAdLoadFailed.Raise(AdError{1, "Invalid request: the ad unit id is empty."});
        });
        return;
    }
    const LoadOutcome o = NextLoad(AdFormat::Banner);
    Post(*o.latency, banner.id_, "banner load", [view, o] {
        if (o.fill) {
            view->loaded_ = true;
            view->OnBannerAdLoaded.Raise();
        } else {
            view->OnBannerAdLoadFailed.Raise(o.error);
        }
    });
}

void AdsService::SetScreenSize(int width, int height) {
    screenWidth_ = std::max(0, width);
    screenHeight_ = std::max(0, height);
}

AdSize AdsService::AnchoredAdaptiveSize(int width) const {
    // On a 640-high screen, width 360 gives 56 (56.25 rounded), and width 800 gives 125, cut to
    // 90. The floor of 50 is applied last, so it wins over the 15% limit: at height 300 that limit
    // is 45, yet the result is 50.
    int h = static_cast<int>(std::lround(width / 6.4));
    h = std::min({h, 90, static_cast<int>(std::lround(screenHeight_ * 0.15))});
    return AdSize{width, std::max(h, 50)};
}

int AdsService::LoadCount(AdFormat format, const std::string& unitId) const {
    int n = 0;
    for (const auto& [key, count] : loadCounts_)
        if (key.first == format && (unitId.empty() || key.second == unitId)) n += count;
    return n;
}

int AdsService::ShowCount(AdFormat format) const {
    const auto it = showCounts_.find(format);
    return it == showCounts_.end() ? 0 : it->second;
}

std::vector<std::shared_ptr<BannerView>> AdsService::LiveBanners() const {
    // The returned pointers keep their banners alive for as long as the caller holds the list.
    std::vector<std::shared_ptr<BannerView>> out;
    for (const auto& w : banners_)
        if (auto b = w.lock(); b && !b->IsDestroyed()) out.push_back(b);
    return out;
}

}  // namespace cordon::ads
