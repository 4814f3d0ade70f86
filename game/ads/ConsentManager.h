#pragma once
// The user-consent step, once per run of the application: before its first
// frame the manager asks the consent SDK to update the consent information
// and, when that works, to show the consent form if one is required. Later
// the settings panel opens the SDK's privacy-options form through it.
//
// The first copy survives scene loads; a copy in a later scene destroys its
// whole object at creation, so the step is never asked for twice. Errors end
// the step as a success does and are not reported: adverts do not wait for it.

#include "platform/core/Component.h"
#include "platform/core/Singleton.h"

namespace cordon::game {

class ConsentManager : public Component, public Singleton<ConsentManager> {
    CORDON_COMPONENT(ConsentManager)
public:
    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override { ClearInstance(this); }

    // Ignored while a step runs. If the SDK never calls back, the step stays
    // running and is never asked for again.
    void RequestConsent();
    // The SDK reports the privacy-options requirement as required (not when
    // it is not required or not yet determined).
    bool IsPrivacyOptionsRequired();
    // The form's dismissal is not acted on.
    void OpenPrivacyOptions();

    // Set again whenever a step ends; never false and read by nothing.
    bool CanShowAds() const { return _canShowAds; }
    bool IsRequesting() const { return _requesting; }

private:
    void FinishConsent();

    bool _canShowAds = true;
    bool _requesting = false;
};

}  // namespace cordon::game
