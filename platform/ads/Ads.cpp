/*
 * Ad objects hold only their own flags and a weak link to the service; showing, loading and queued
 * callbacks are handed on to AdsService, which writes some of those flags back as a friend.
 */
#include "platform/ads/Ads.h"

#include "platform/ads/AdsService.h"

namespace cordon::ads {

namespace {
// The weak pointer watches the service's anchor_, not the service itself, so the lock fails once
// the service has been destroyed.
AdsService* Lock(const std::weak_ptr<AdsService* const>& w) {
    const auto s = w.lock();
    return s ? *s : nullptr;
}
}  // namespace

FullScreenAd::FullScreenAd(std::weak_ptr<AdsService* const> service, AdFormat format, std::string unitId,
                           std::uint64_t id)
    : service_(std::move(service)), format_(format), unitId_(std::move(unitId)), id_(id) {}

bool FullScreenAd::CanShowAd() const { return !shown_ && !destroyed_ && Lock(service_) != nullptr; }

void FullScreenAd::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    if (AdsService* s = Lock(service_)) s->OnDestroyed(*this);
}

void FullScreenAd::ShowWith(std::function<void(const Reward&)> onReward) {
    // No CanShowAd test here: the service turns a refused showing into a failed event on the next
    // frame.
    if (AdsService* s = Lock(service_)) s->Show(*this, std::move(onReward));
}

BannerView::BannerView(std::weak_ptr<AdsService* const> service, std::string unitId, AdSize size, AdPosition position,
                       std::uint64_t id)
    : service_(std::move(service)), unitId_(std::move(unitId)), size_(size), position_(position), id_(id) {}

// Queued banner callbacks hold a raw pointer to the view, so they must be dropped before it dies.
BannerView::~BannerView() { Destroy(); }

void BannerView::LoadAd(const AdRequest&) {
    if (destroyed_) return;
    if (AdsService* s = Lock(service_)) s->LoadBanner(*this);
}

void BannerView::Show() {
    if (!destroyed_) visible_ = true;
}

void BannerView::Hide() { visible_ = false; }

void BannerView::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    if (AdsService* s = Lock(service_)) s->DropFor(id_);
}

}  // namespace cordon::ads
