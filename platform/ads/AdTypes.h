#pragma once
// Plain data of the ads stand-in: requests, errors, rewards, banner sizes and
// the script that decides every outcome. Unit ids are plain strings from
// scene or project data; nothing here can reach an ad network.

#include <optional>
#include <string>

namespace cordon::ads {

enum class AdFormat { Rewarded, Interstitial, Banner };

// An ad request carries nothing the stand-in reads; it exists so that each
// load is made with a fresh request, as with a real network.
struct AdRequest {};

struct AdError {
    int code = 0;
    std::string message;
};

struct Reward {
    std::string type = "Reward";
    double amount = 1;
};

enum class AdPosition { Top, Bottom };

struct AdSize {
    int width = 0;  // density-independent pixels
    int height = 0;
    friend bool operator==(const AdSize&, const AdSize&) = default;
};

// When the application hears of its resume, against the closed event and the
// reward reports of the showing that ends. A device can deliver either way.
enum class ResumeOrder {
    AfterCallbacks,   // rewards, closed, then resume
    BeforeCallbacks,  // resume, then rewards and closed
};

// The outcome of one load, queued by a test; unset fields take the defaults.
struct LoadOutcome {
    bool fill = true;
    std::optional<float> latency;  // unscaled seconds
    AdError error{3, "No fill."};  // used when fill is false

    static LoadOutcome Filled(std::optional<float> latency = {}) { return {true, latency, {3, "No fill."}}; }
    static LoadOutcome NoFill(std::optional<float> latency = {}, AdError error = {3, "No fill."}) {
        return {false, latency, std::move(error)};
    }
};

// The outcome of one showing of a full-screen ad.
struct ShowOutcome {
    bool failToShow = false;
    AdError error{0, "The ad failed to show."};
    int rewards = 1;                  // reward reports before the close (rewarded ads only)
    std::optional<float> closeAfter;  // unscaled seconds on screen; unset: the defaults

    static ShowOutcome Closes(int rewards = 1, std::optional<float> closeAfter = {}) {
        return {false, {0, "The ad failed to show."}, rewards, closeAfter};
    }
    static ShowOutcome FailsToShow(AdError error = {0, "The ad failed to show."}) {
        return {true, std::move(error), 0, {}};
    }
};

struct AdsDefaults {
    bool fill = true;
    float loadLatency = 0.5f;  // unscaled seconds from load to its callback
    float initLatency = 0.0f;  // unscaled seconds from Initialize to completion
    int rewards = 1;           // reward reports per rewarded showing
    // A headless full-screen ad closes by itself after this long; unset, it
    // stays up until CloseFullScreenAd (a desktop panel's button).
    std::optional<float> autoCloseSeconds = 1.0f;
    bool pauseWhileShowing = true;  // send application pause on open, resume on close
    ResumeOrder resumeOrder = ResumeOrder::AfterCallbacks;
    Reward reward;
};

}  // namespace cordon::ads
