/*
 * Carries out the consent request as a chain of SDK callbacks: the update, then the form if one is
 * required, then the common end. A flag spans the whole chain and turns away requests made
 * meanwhile.
 */
#include "game/ads/ConsentManager.h"

#include "platform/consent/ConsentService.h"
#include "platform/core/Alive.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace cordon::game {

void ConsentManager::Describe(FieldVisitor& v) {
    v.Method("RequestConsent", this, &ConsentManager::RequestConsent);
    v.Method("OpenPrivacyOptions", this, &ConsentManager::OpenPrivacyOptions);
}

void ConsentManager::Awake() {
    ConsentManager* current = Instance();
    // A later copy returns before it registers, so the first one stays the instance that others
    // reach.
    if (current && current != this) {
        world().Destroy(&gameObject());
        return;
    }
    SetInstance(this);
    gameObject().SetSurvivesLoads(true);
}

void ConsentManager::Start() { RequestConsent(); }

void ConsentManager::RequestConsent() {
    if (_requesting) return;
    // Raised before the SDK is called: if the callback ran at once, raising it afterwards would
    // undo FinishConsent and block later requests.
    _requesting = true;
    consent::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    consent::ConsentService& sdk = world().System<consent::ConsentService>();
    sdk.Update(parameters, WhileAlive(this, [this](std::optional<consent::FormError> error) {
                   // A failed update skips the form, but it too must end in FinishConsent, or the
                   // flag would stay up.
                   if (error) {
                       FinishConsent();
                       return;
                   }
                   world().System<consent::ConsentService>().LoadAndShowConsentFormIfRequired(
                       WhileAlive(this, [this](std::optional<consent::FormError>) { FinishConsent(); }));
               }));
}

bool ConsentManager::IsPrivacyOptionsRequired() {
    return world().System<consent::ConsentService>().GetPrivacyOptionsRequirementStatus() ==
           consent::PrivacyOptionsRequirementStatus::Required;
}

void ConsentManager::OpenPrivacyOptions() {
    // The callback captures nothing, so it does not depend on this component still existing when
    // the form closes.
    world().System<consent::ConsentService>().ShowPrivacyOptionsForm([](std::optional<consent::FormError>) {});
}

void ConsentManager::FinishConsent() {
    _canShowAds = true;
    _requesting = false;
}

}  // namespace cordon::game
