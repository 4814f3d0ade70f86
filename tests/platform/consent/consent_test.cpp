/*
 * Plays scripted outcomes through a ConsentService and checks what its caller sees. An update
 * request comes first, and its success leads on to the form; an error ends the step there. Answers
 * arrive in callbacks run by later world steps, never inside the call itself. So each test sets
 * the script, makes its request, steps the world, and then reads the recorded result and the
 * service's counters.
 */
#include <gtest/gtest.h>

#include "platform/consent/ConsentService.h"
#include "platform/core/World.h"

namespace cordon::consent {
namespace {

using Status = PrivacyOptionsRequirementStatus;

class ConsentTest : public ::testing::Test {
protected:
    // Starts the consent step a game runs at start-up; `result` says how it ended.
    void StartConsentStep() {
        // Stays in place if no callback ever runs, which tells silence apart from an error.
        result = "no answer";
        consent.Update({.tagForUnderAgeOfConsent = false}, [this](std::optional<FormError> err) {
            if (err) {
                result = "update error: " + err->message;
                return;
            }
            // Asked for inside the first callback, so the form's wait begins when the update is
            // answered and the two latencies add up.
            consent.LoadAndShowConsentFormIfRequired(
                [this](std::optional<FormError> e) { result = e ? "form error" : "done"; });
        });
        EXPECT_EQ(result, "no answer");  // never inside the call
    }
    std::string result;
    World world;
    // Must stay below `world`: members are initialised in order of declaration, and this one is
    // taken from it.
    ConsentService& consent = world.System<ConsentService>();
};

TEST_F(ConsentTest, ScriptedOutcomesOfTheConsentStep) {
    // The script sets the privacy status to Required in every case, yet Unknown is expected
    // wherever the update does not succeed. Two of those rows also ask for a form, to show that
    // none is reached.
    const struct {
        const char* name;
        Outcome update;
        bool formRequired;
        Outcome form;
        const char* result;
        int formsShown;
        Status status;
    } cases[] = {
        {"no form needed", Outcome::Success, false, Outcome::Success, "done", 0, Status::Required},
        {"form shown", Outcome::Success, true, Outcome::Success, "done", 1, Status::Required},
        {"form error", Outcome::Success, true, Outcome::Error, "form error", 1, Status::Required},
        {"update error", Outcome::Error, true, Outcome::Success,
         "update error: Consent information could not be updated.", 0, Status::Unknown},
        {"update never answers", Outcome::NeverCallsBack, true, Outcome::Success, "no answer", 0, Status::Unknown},
        {"form never answers", Outcome::Success, true, Outcome::NeverCallsBack, "no answer", 1, Status::Required},
    };
    for (const auto& c : cases) {
        // A world per case, so that forms shown and pending callbacks count from zero.
        World w;
        auto& s = w.System<ConsentService>();
        s.Script().update = c.update;
        s.Script().formRequired = c.formRequired;
        s.Script().form = c.form;
        s.Script().privacyStatus = Status::Required;
        std::string result = "no answer";
        s.Update({.tagForUnderAgeOfConsent = false}, [&](std::optional<FormError> err) {
            if (err) {
                result = "update error: " + err->message;
                return;
            }
            s.LoadAndShowConsentFormIfRequired([&](std::optional<FormError> e) { result = e ? "form error" : "done"; });
        });
        // The update has not been answered yet, so the scripted status must not show.
        EXPECT_EQ(s.GetPrivacyOptionsRequirementStatus(), Status::Unknown) << c.name;
        w.StepFrames(10, 0.1f);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(s.ConsentFormsShown(), c.formsShown) << c.name;
        EXPECT_EQ(s.GetPrivacyOptionsRequirementStatus(), c.status) << c.name;
        // Holds for the cases without an answer too: a callback that will never come is not left
        // waiting.
        EXPECT_EQ(s.PendingCallbacks(), 0u) << c.name;
    }
}

TEST_F(ConsentTest, CallbacksWaitForTheirLatencyInUnscaledTime) {
    consent.Script().latency = 0.25f;
    // Scaled time stands still from here on, so callbacks timed by it would never come.
    world.time().SetTimeScale(0);
    StartConsentStep();
    world.StepFrames(2, 0.1f);
    EXPECT_EQ(result, "no answer");
    world.StepFrames(3, 0.1f);  // update answered at 0.3 s, the form 0.25 s later
    EXPECT_EQ(result, "no answer");
    // The update was due at 0.25 s and answered in the frame ending at 0.3 s, so the form is due
    // at 0.55 s. Five frames reach 0.5 s, and the sixth passes it.
    world.Step(0.1f);
    EXPECT_EQ(result, "done");
    EXPECT_EQ(consent.UpdateRequests(), 1);
    ASSERT_TRUE(consent.LastParameters());
    EXPECT_FALSE(consent.LastParameters()->tagForUnderAgeOfConsent);
}

TEST_F(ConsentTest, PrivacyOptionsFormIsCountedAndAnswers) {
    consent.Script().privacyForm = Outcome::Error;
    int answers = 0;
    // Counts answers that carry an error, so a success or a missing answer would both leave it at
    // 0.
    consent.ShowPrivacyOptionsForm([&](std::optional<FormError> e) { answers += e ? 1 : 0; });
    consent.ShowPrivacyOptionsForm({});  // an empty callback is allowed
    world.Step(0.1f);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(consent.PrivacyFormsShown(), 2);
    // Pins the numeric values, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(Status::Unknown), 0);
    EXPECT_EQ(static_cast<int>(Status::NotRequired), 1);
    EXPECT_EQ(static_cast<int>(Status::Required), 2);
}

}  // namespace
}  // namespace cordon::consent
