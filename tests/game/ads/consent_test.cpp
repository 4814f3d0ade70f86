// User consent: one consent step per run, before the first frame of the
// surviving manager, ending the same way on success and on error; the
// privacy-options form only when the SDK reports it required.

#include "platform/scene/SceneManager.h"
#include "tests/game/ads/AdsFixture.h"

namespace cordon::game::test {
namespace {

using consent::Outcome;
using consent::PrivacyOptionsRequirementStatus;

// The tests script how the consent SDK answers, load a scene with one manager and step a few
// frames so that the request and its callbacks can run. The script has to be set before the first
// step, because the manager asks on its first frame. The manager outlives scene loads, so a test
// that wants a new one must first take that mark off the old object.
class ConsentTest : public AdsFixture {
protected:
    std::string Scene() { return SceneOf(json::array({Node("Consent", json::array({Comp("ConsentManager")}))})); }
    bool Load() { return LoadSceneText(Scene()); }
    // Valid only after a load, since the instance comes from the scene's component.
    ConsentManager& manager() { return *ConsentManager::Instance(); }
};

TEST_F(ConsentTest, TheFormIsShownWhenRequired) {
    consentSdk().Script().formRequired = true;
    ASSERT_TRUE(Load());
    Step();  // first frame: the step starts
    EXPECT_TRUE(manager().IsRequesting());
    ASSERT_TRUE(consentSdk().LastParameters().has_value());
    EXPECT_FALSE(consentSdk().LastParameters()->tagForUnderAgeOfConsent);
    // The update and the form answer through callbacks on later frames, so the step needs a few
    // frames to end.
    Step(3);
    EXPECT_EQ(consentSdk().ConsentFormsShown(), 1);
    EXPECT_FALSE(manager().IsRequesting());
    EXPECT_TRUE(manager().CanShowAds());
}

TEST_F(ConsentTest, AnErrorAtAnyStepEndsTheStepAsASuccessDoes) {
    for (bool updateFails : {true, false}) {
        // The first round fails at the update and never reaches the form; the second passes the
        // update and fails at the form. Both must still let adverts be shown.
        consentSdk().Script().update = updateFails ? Outcome::Error : Outcome::Success;
        consentSdk().Script().form = Outcome::Error;
        consentSdk().Script().formRequired = true;
        ASSERT_TRUE(Load());
        Step(4);
        EXPECT_FALSE(manager().IsRequesting()) << updateFails;
        EXPECT_TRUE(manager().CanShowAds()) << updateFails;
        // Next round: a fresh manager in a fresh scene.
        Obj("Consent")->SetSurvivesLoads(false);
    }
    EXPECT_EQ(consentSdk().ConsentFormsShown(), 1);  // only where the update worked
}

TEST_F(ConsentTest, AnSdkThatNeverAnswersLeavesTheStepRunningAndNotAskedAgain) {
    consentSdk().Script().update = Outcome::NeverCallsBack;
    ASSERT_TRUE(Load());
    Step(5);
    EXPECT_TRUE(manager().IsRequesting());
    // A second request while the first is unanswered must not reach the SDK, so the count of
    // updates stays at 1.
    manager().RequestConsent();
    Step(5);
    EXPECT_EQ(consentSdk().UpdateRequests(), 1);
}

TEST_F(ConsentTest, ALaterSceneCopyDestroysItsObjectAndTheStepIsNotRepeated) {
    ASSERT_TRUE(Load());
    Step(3);
    ConsentManager* first = ConsentManager::Instance();
    auto& scenes = world().System<SceneManager>();
    ProjectSettings s = settings();
    // The settings are copied, extended and handed back, so "Menu" is in the scene list and has
    // its text before it is loaded by name.
    s.scenes.push_back("Menu");
    scenes.SetProjectSettings(s);
    scenes.AddSceneText("Menu", Scene());
    ASSERT_TRUE(scenes.LoadSceneNow("Menu"));
    Step(3);
    EXPECT_EQ(ConsentManager::Instance(), first);
    // The second copy's whole object has to go, not just lose its role as the instance. The steps
    // before this give the destruction time to happen.
    EXPECT_EQ(world().FindObjectsOfType<ConsentManager>().size(), 1u);
    EXPECT_EQ(consentSdk().UpdateRequests(), 1);
}

TEST_F(ConsentTest, PrivacyOptionsFollowTheReportedStatus) {
    const std::pair<PrivacyOptionsRequirementStatus, bool> cases[] = {
        {PrivacyOptionsRequirementStatus::Unknown, false},
        {PrivacyOptionsRequirementStatus::NotRequired, false},
        {PrivacyOptionsRequirementStatus::Required, true},
    };
    for (auto [status, required] : cases) {
        consentSdk().Script().privacyStatus = status;
        ASSERT_TRUE(Load());
        Step(3);  // the status is known after the update
        EXPECT_EQ(manager().IsPrivacyOptionsRequired(), required) << static_cast<int>(status);
        // With the mark left on, the old manager would outlive the next load and the new copy
        // would give way to it, so the next status would never be asked for.
        Obj("Consent")->SetSurvivesLoads(false);
    }
    // The last round's manager is still there, because losing the mark matters only at the next
    // load. Its status is the one that requires the form.
    manager().OpenPrivacyOptions();
    Step(2);
    EXPECT_EQ(consentSdk().PrivacyFormsShown(), 1);
}

}  // namespace
}  // namespace cordon::game::test
