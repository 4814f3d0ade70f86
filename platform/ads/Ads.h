#pragma once
// The ad objects the stand-in hands out. Each belongs to the AdsService of
// one world; after that world is gone, or after Destroy, an ad does nothing
// and answers CanShowAd false. Destroy drops every callback of the ad still
// waiting in the queue. All events are raised at the start of a frame
// (AdsService::BeginFrame), never inside the call that caused them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/core/Alive.h"
#include "platform/core/Event.h"

namespace cordon::ads {

class AdsService;

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    // Loaded, not shown yet and not destroyed: an ad shows once.
    bool CanShowAd() const;
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }
    const std::string& UnitId() const { return unitId_; }
    AdFormat Format() const { return format_; }
    std::uint64_t Id() const { return id_; }

    Event<> OnAdFullScreenContentOpened;
    Event<> OnAdFullScreenContentClosed;
    Event<const AdError&> OnAdFullScreenContentFailed;

protected:
    FullScreenAd(std::weak_ptr<AdsService* const> service, AdFormat format, std::string unitId, std::uint64_t id);
    void ShowWith(std::function<void(const Reward&)> onReward);

private:
    friend class AdsService;

    std::weak_ptr<AdsService* const> service_;
    AdFormat format_;
    std::string unitId_;
    std::uint64_t id_;
    bool shown_ = false;
    bool destroyed_ = false;
};

class RewardedAd : public FullScreenAd {
public:
    RewardedAd(std::weak_ptr<AdsService* const> service, std::string unitId, std::uint64_t id)
        : FullScreenAd(std::move(service), AdFormat::Rewarded, std::move(unitId), id) {}
    // `onReward` is called for every reward report of this showing.
    void Show(std::function<void(const Reward&)> onReward) { ShowWith(std::move(onReward)); }
};

class InterstitialAd : public FullScreenAd {
public:
    InterstitialAd(std::weak_ptr<AdsService* const> service, std::string unitId, std::uint64_t id)
        : FullScreenAd(std::move(service), AdFormat::Interstitial, std::move(unitId), id) {}
    void Show() { ShowWith({}); }
};

class BannerView {
public:
    BannerView(std::weak_ptr<AdsService* const> service, std::string unitId, AdSize size, AdPosition position,
               std::uint64_t id);
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;
    ~BannerView();

    // Visible from creation; Show and Hide flip it; loading leaves it alone.
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();

    bool IsVisible() const { return visible_ && !destroyed_; }
    bool IsLoaded() const { return loaded_; }
    bool IsDestroyed() const { return destroyed_; }
    const std::string& UnitId() const { return unitId_; }
    AdSize Size() const { return size_; }
    AdPosition Position() const { return position_; }
    std::uint64_t Id() const { return id_; }

    Event<> OnBannerAdLoaded;
    Event<const AdError&> OnBannerAdLoadFailed;
    Event<> OnAdClicked;

private:
    friend class AdsService;

    std::weak_ptr<AdsService* const> service_;
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    std::uint64_t id_;
    bool visible_ = true;
    bool loaded_ = false;
    bool destroyed_ = false;
};

}  // namespace cordon::ads
