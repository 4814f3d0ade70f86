#pragma once
// The consent SDK stand-in of one world. Every callback is delivered on the
// frame thread at the start of a frame (BeginFrame), never inside the call
// that asked for it. Outcomes come from a script that tests set; each step
// can succeed, fail with an error, or never call back.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Alive.h"
#include "platform/core/World.h"

namespace cordon::consent {

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

struct FormError {
    int code = 0;
    std::string message;
};

enum class PrivacyOptionsRequirementStatus { Unknown = 0, NotRequired = 1, Required = 2 };

enum class Outcome { Success, Error, NeverCallsBack };

struct ConsentScript {
    Outcome update = Outcome::Success;
    bool formRequired = false;        // whether load-and-show shows a form
    Outcome form = Outcome::Success;  // the consent form's dismissal
    Outcome privacyForm = Outcome::Success;
    // The status after a successful update; Unknown until then.
    PrivacyOptionsRequirementStatus privacyStatus = PrivacyOptionsRequirementStatus::NotRequired;
    float latency = 0.0f;  // unscaled seconds before each callback
    FormError error{1, "Consent information could not be updated."};
};

using ConsentCallback = std::function<void(std::optional<FormError>)>;

class ConsentService : public WorldSystem {
public:
    explicit ConsentService(World& world) : world_(world) {}

    void Update(const ConsentRequestParameters& parameters, ConsentCallback onDone);
    void LoadAndShowConsentFormIfRequired(ConsentCallback onDismissed);
    PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const { return status_; }
    void ShowPrivacyOptionsForm(ConsentCallback onDismissed);

    ConsentScript& Script() { return script_; }
    int UpdateRequests() const { return updates_; }
    int ConsentFormsShown() const { return consentForms_; }
    int PrivacyFormsShown() const { return privacyForms_; }
    const std::optional<ConsentRequestParameters>& LastParameters() const { return lastParameters_; }
    size_t PendingCallbacks() const { return queue_.size(); }

    void BeginFrame(World&) override;
    int Priority() const override { return -100; }

private:
    struct Pending {
        double due;
        std::uint64_t seq;
        std::function<void()> fn;
    };
    void Post(std::function<void()> fn);
    void Finish(Outcome outcome, ConsentCallback cb, const char* what);

    World& world_;
    ConsentScript script_;
    PrivacyOptionsRequirementStatus status_ = PrivacyOptionsRequirementStatus::Unknown;
    std::vector<Pending> queue_;
    std::uint64_t seq_ = 0;
    int updates_ = 0, consentForms_ = 0, privacyForms_ = 0;
    std::optional<ConsentRequestParameters> lastParameters_;
};

}  // namespace cordon::consent
