/*
 * Runs the vehicle's water tank: spraying drains it, paint tints the stream, and a station visit
 * refills it. FixedUpdate advances spray and paint, while the trigger callbacks drive the station
 * visit. Most button handlers only set request flags, which a later physics step acts on. The
 * current level is rcv_MaxWaterTank and its upper limit is rcv_MaxWaterTankLoad. From arrival
 * until the visit is closed, rcv_WaterTankLoad_bool suspends the spray logic, so the two sides do
 * not work on the level and buttons at once.
 */
#include "game/v1/gameplay/rcvTomaItemsControls.h"

#include <string>

#include "game/SceneHelpers.h"
#include "game/Tags.h"
#include "game/mission/PrefsKeys.h"
#include "game/v1/gameplay/V1PanelHelpers.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PrefsService.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Text.h"

namespace cordon::game {

namespace {
constexpr float kSprayRate = 3000;     // particles per second while water flows
// Arriving with more than this counts as not empty and costs points. Leaving with at least this
// much unlocks the open button.
constexpr float kEmptyLevel = 0.001f;  // litres: at or below counts as empty
// Charged for arriving with water still in the tank and for leaving in the middle of a fill.
constexpr int kPenaltyPoints = 100;
constexpr int kFastFillPoints = 5000;
constexpr float kPaintTextCapacity = 60;  // the paint text's fixed "/60LT"

constexpr Color kMarkerGreen{0, 1, 0, 1};
constexpr Color kMarkerBlue{0, 0, 1, 1};
constexpr Color kMarkerRed{1, 0, 0, 1};

Color Blend(const Color& a, const Color& b, float t) {
    // Clamping keeps the result between the two colours. A channel going from 1 to 0 at t = 0.25
    // gives 0.75.
    t = math::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

using v1panel::SetInteractable;

void rcvTomaItemsControls::Describe(FieldVisitor& v) {
    v.Required("rcv_WaterSound_Object", rcv_WaterSound_Object);
    v.Required("rcv_Water_PS", rcv_Water_PS);
    v.Required("rcv_Water_Open_Button", rcv_Water_Open_Button);
    v.Required("rcv_Water_Close_Button", rcv_Water_Close_Button);
    v.Field("rcv_MaxWaterTank", rcv_MaxWaterTank);
    v.Field("rcv_WaterTankBar_Amount_Divisionfunction", rcv_WaterTankBar_Amount_Divisionfunction);
    v.Field("rcv_Water_TimeMultiplicationFunction", rcv_Water_TimeMultiplicationFunction);
    v.Required("rcv_WaterTankBar_Amount_Image", rcv_WaterTankBar_Amount_Image);
    v.Field("rcv_MaxWaterTankLoad", rcv_MaxWaterTankLoad);
    v.Field("rcv_Water_TimeMultiplicationLoadFunction", rcv_Water_TimeMultiplicationLoadFunction);
    v.Required("rcv_WaterTankLoadedLiter_Text", rcv_WaterTankLoadedLiter_Text);
    v.Required("rcv_WaterLoadNoStation_Panel", rcv_WaterLoadNoStation_Panel);
    v.Required("rcv_WaterLoad_Panel", rcv_WaterLoad_Panel);
    v.Required("rcv_WaterLoadActive_Object", rcv_WaterLoadActive_Object);
    v.Required("rcv_WaterLoadPunishmentActive_Object", rcv_WaterLoadPunishmentActive_Object);
    v.Required("rcv_WaterLoadSpeed_Button", rcv_WaterLoadSpeed_Button);
    v.Required("rcv_WaterLoad2_Button", rcv_WaterLoad2_Button);
    v.Required("rcv_WaterLoadWarningInformation_Text", rcv_WaterLoadWarningInformation_Text);
    v.Required("rcv_WaterFastLoadInformation_Text", rcv_WaterFastLoadInformation_Text);
    v.Field("rcv_PaintTank_Open_Button_Icons", rcv_PaintTank_Open_Button_Icons);
    v.Required("rcv_PaintTank_Open_Button", rcv_PaintTank_Open_Button);
    v.Field("rcv_MaxWaterPaintTank", rcv_MaxWaterPaintTank);
    v.Field("rcv_WaterPaintTankBar_Amount_Divisionfunction", rcv_WaterPaintTankBar_Amount_Divisionfunction);
    v.Field("rcv_WaterPaint_TimeMultiplicationFunction", rcv_WaterPaint_TimeMultiplicationFunction);
    v.Required("rcv_WaterPaintTankBar_Amount_Image", rcv_WaterPaintTankBar_Amount_Image);
    v.Required("rcv_WaterPaintTankLoadedLiter_Text", rcv_WaterPaintTankLoadedLiter_Text);
    v.Field("marker", marker);
    v.Required("waterContactControl_Object", waterContactControl_Object);
    v.Field("rcv_WaterTankControls_bool", rcv_WaterTankControls_bool);
    v.Field("rcv_WaterTankLoad_bool", rcv_WaterTankLoad_bool);
    v.Field("waterContactControlObjectActive_bool", waterContactControlObjectActive_bool);
    v.Field("waterTriggerContactControl_bool", waterTriggerContactControl_bool);
    v.Field("rcv_WaterPaintTankControl_bool", rcv_WaterPaintTankControl_bool);

    v.Method("rcvWaterOpenClick", this, &rcvTomaItemsControls::rcvWaterOpenClick);
    v.Method("rcvWaterCloseClick", this, &rcvTomaItemsControls::rcvWaterCloseClick);
    v.Method("rcvWaterFillClick", this, &rcvTomaItemsControls::rcvWaterFillClick);
    v.Method("rcvWaterFastFillClick", this, &rcvTomaItemsControls::rcvWaterFastFillClick);
    v.Method("rcvWaterFillLevelClick", this, &rcvTomaItemsControls::rcvWaterFillLevelClick);
    v.Method("rcv_WaterTankLoadNoStationTrue", this, &rcvTomaItemsControls::rcv_WaterTankLoadNoStationTrue);
    v.Method("rcv_WaterLoadNoStationPanelClose", this, &rcvTomaItemsControls::rcv_WaterLoadNoStationPanelClose);
    v.Method("rcv_WaterPaintTankOpenClick", this, &rcvTomaItemsControls::rcv_WaterPaintTankOpenClick);
    v.Method("rcvWaterLoadShowAD", this, &rcvTomaItemsControls::rcvWaterLoadShowAD);
}

void rcvTomaItemsControls::Awake() { RegisterInstance(this); }

void rcvTomaItemsControls::Start() {
    LogUnsetReferences(*this);

    if (marker.Empty())
        Log::Error(std::string(kTypeName) + " on '" + gameObject().Path() + "': marker is not set");
    else
        marker_ = world().System<RenderSystem>().FindMaterial(marker.name);

    // The calls from here on put the panel into its idle state: no stream, all station panels
    // hidden, marker green. SetMarker needs the material looked up above and does nothing without
    // it.
    SetEmission(0);
    SetShown(rcv_WaterSound_Object, false);
    SetShown(rcv_Water_Close_Button, false);
    SetShown(rcv_WaterLoadNoStation_Panel, false);
    SetShown(rcv_WaterLoad_Panel, false);
    SetShown(rcv_WaterLoad2_Button, false);
    SetShown(waterContactControl_Object, false);
    SetMarker(kMarkerGreen);
    fillingTheWaterTankSound.Reset(GetComponent<AudioSource>());
    if (!fillingTheWaterTankSound)
        Log::Error(std::string(kTypeName) + " on '" + gameObject().Path() +
                   "': fillingTheWaterTankSound: no AudioSource on the object");
}

void rcvTomaItemsControls::FixedUpdate() {
    const float step = world().time().fixedDeltaTime();
    // Arrival at a station sets rcv_WaterTankLoad_bool. Skipping the spray step then keeps it from
    // showing or hiding the water buttons that the visit has arranged.
    if (!rcv_WaterTankLoad_bool) rcv_WaterStartStopFunction(step);
    // Runs after the spray step so that a change of the flag there shows in the same physics step.
    SetShown(waterContactControl_Object, waterContactControlObjectActive_bool);
    rcv_WaterPaintTankStartStopFunction(step);
    rcvWaterTankLoadNoStation();
}

// ---- spray and paint ----

void rcvTomaItemsControls::WriteWaterText() {
    // The figure after the slash is also the divisor of the tank bar, so text and bar use the same
    // scale.
    if (ui::Text* t = rcv_WaterTankLoadedLiter_Text.Get())
        t->text = v1panel::WholeNumber(rcv_MaxWaterTank) + "/" +
                  text::FormatFloat(rcv_WaterTankBar_Amount_Divisionfunction) + "LT";
}

void rcvTomaItemsControls::StopStream() {
    SetShown(rcv_WaterSound_Object, false);
    // Only the emission rate is set to zero; the particle system itself is not stopped.
    SetEmission(0);
}

void rcvTomaItemsControls::rcv_WaterStartStopFunction(float step) {
    WriteWaterText();  // the level before this step's use
    if (!rcv_WaterTankControls_bool) {
        StopStream();
        // The button is shown here but not made interactable, so the lock set when the tank ran
        // dry survives the idle steps.
        SetShown(rcv_Water_Open_Button, true);
        SetShown(rcv_Water_Close_Button, false);
        waterContactControlObjectActive_bool = false;
        return;
    }
    if (rcv_MaxWaterTank > 0) {
        // Use is proportional to time: a step of 0.02 s at a rate of 5 takes 0.1 litres. The last
        // step may carry the level below zero, and the next one then falls through to the empty
        // case, which sets it to 0.
        rcv_MaxWaterTank -= step * rcv_Water_TimeMultiplicationFunction;
        if (ui::Image* bar = rcv_WaterTankBar_Amount_Image.Get())
            bar->SetFillAmount(rcv_MaxWaterTank / rcv_WaterTankBar_Amount_Divisionfunction);
        SetShown(rcv_WaterSound_Object, true);
        SetEmission(kSprayRate);
        SetShown(rcv_Water_Open_Button, false);
        SetShown(rcv_Water_Close_Button, true);
        waterContactControlObjectActive_bool = true;
        return;
    }
    // Empty: the open button stays locked until a refill or a give-up.
    rcv_MaxWaterTank = 0;
    SetShown(rcv_Water_Close_Button, false);
    SetShown(rcv_Water_Open_Button, true);
    SetInteractable(rcv_Water_Open_Button, false);
    StopStream();
    // Ends the spraying request, so the next step takes the idle branch and the panel below is
    // opened once per run-out, not on every step.
    rcv_WaterTankControls_bool = false;
    waterContactControlObjectActive_bool = false;
    SetShown(rcv_WaterLoadNoStation_Panel, true);
}

void rcvTomaItemsControls::rcv_WaterPaintTankStartStopFunction(float step) {
    // Paint can be switched only while water is flowing, away from a station and with paint left.
    // This is worked out again on every step, so other code that sets the button's state is
    // overruled.
    SetInteractable(rcv_PaintTank_Open_Button,
                    rcv_WaterTankControls_bool && !waterTriggerContactControl_bool && rcv_MaxWaterPaintTank > 0);
    if (ui::Text* t = rcv_WaterPaintTankLoadedLiter_Text.Get())
        t->text = v1panel::WholeNumber(rcv_MaxWaterPaintTank) + "/" + text::FormatFloat(kPaintTextCapacity) + "LT";

    if (!rcv_WaterPaintTankControl_bool) {
        v1panel::SetButtonIcon(rcv_PaintTank_Open_Button, rcv_PaintTank_Open_Button_Icons, 0);
        // With paint off, the fade back to the start colour moves on from here, step by step.
        rcv_WaterWhiteColorTankFunction(step);
        return;
    }
    v1panel::SetButtonIcon(rcv_PaintTank_Open_Button, rcv_PaintTank_Open_Button_Icons, 1);
    // Paint is used up only while the water control is on; with it off, both the paint level and
    // the fade stand still.
    if (rcv_MaxWaterPaintTank > 0 && rcv_WaterTankControls_bool) {
        rcv_MaxWaterPaintTank -= step * rcv_WaterPaint_TimeMultiplicationFunction;
        if (ui::Image* bar = rcv_WaterPaintTankBar_Amount_Image.Get())
            bar->SetFillAmount(rcv_MaxWaterPaintTank / rcv_WaterPaintTankBar_Amount_Divisionfunction);
        // The toggle sets this counter to 0, so it measures the time since paint was switched on.
        // With a duration of 2 s, a counter of 0.5 gives a quarter of the way to the target
        // colour. Past the duration no colour is written and the stream keeps the last one.
        rcv_WaterColorChangeTimeCounter += step;
        if (rcv_WaterColorChangeTimeCounter <= rcv_WaterColorChangeDuration)
            SetStreamColor(Blend(rcv_WaterStartColor, rcv_WaterTargetColor,
                                 rcv_WaterColorChangeTimeCounter / rcv_WaterColorChangeDuration));
    } else if (rcv_MaxWaterPaintTank < 0) {
        // Reached after a step has taken the paint below zero. The counter goes back to 0 first,
        // so the fade to the start colour begins at its beginning, and clearing the flag lets the
        // following steps continue it through the paint-off branch.
        rcv_MaxWaterPaintTank = 0;
        rcv_WaterColorChangeTimeCounter = 0;
        rcv_WaterWhiteColorTankFunction(step);
        rcv_WaterPaintTankControl_bool = false;
        SetInteractable(rcv_PaintTank_Open_Button, false);
    }
}

// Always fades from full red: the fade restarts with every toggle.
void rcvTomaItemsControls::rcv_WaterWhiteColorTankFunction(float step) {
    // The counter goes on growing after the fade is over, which keeps the colour untouched until
    // something sets it back to 0.
    rcv_WaterColorChangeTimeCounter += step;
    if (rcv_WaterColorChangeTimeCounter <= rcv_WaterColorChangeDuration)
        SetStreamColor(Blend(rcv_WaterTargetColor, rcv_WaterStartColor,
                             rcv_WaterColorChangeTimeCounter / rcv_WaterColorChangeDuration));
}

void rcvTomaItemsControls::rcvWaterTankLoadNoStation() {
    // Both flags are needed. One is cleared on the next line and the other by
    // filledTheWaterTankFullyAndExited, so one request gives one refill.
    if (!rcv_WaterTankLoadShowAD_bool || !rcv_WaterTankLoadNoStation_bool) return;
    rcv_WaterTankLoadNoStation_bool = false;
    // The level has to be set before the call below, which unlocks the open button according to
    // how much water there is.
    rcv_MaxWaterTank = rcv_MaxWaterTankLoad;
    filledTheWaterTankFullyAndExited();
    rcvWaterTankLoadProgressBarAnimFunction();
    SetShown(rcv_WaterLoadNoStation_Panel, false);
}

// ---- handlers ----

void rcvTomaItemsControls::rcvWaterFillClick() {
    // This only records the request. The water is added by OnTriggerStay, one physics step at a
    // time, while the vehicle is inside the station.
    rcv_WaterTankLoadButton_bool = true;
    if (AudioSource* s = fillingTheWaterTankSound.Get()) s->Play();
}

void rcvTomaItemsControls::rcvWaterFastFillClick() {
    // The first flag lets OnTriggerStay call the fill at all; the second makes that fill the
    // instant, paid one.
    rcv_WaterTankLoadButton_bool = true;
    rcv_WaterTankFastLoad_bool = true;
}

void rcvTomaItemsControls::rcvWaterFillLevelClick() {
    // While this stays clear, OnTriggerExit treats the visit as finished and takes no penalty.
    rcv_WaterFillLevel_bool = false;
    rcv_WaterTankControls_bool = false;
    // Hands the level and the water buttons back to the spray step.
    rcv_WaterTankLoad_bool = false;
    SetShown(rcv_WaterLoad_Panel, false);
    SetInteractable(rcv_Water_Open_Button, true);
    SetMarker(kMarkerGreen);
}

void rcvTomaItemsControls::rcv_WaterLoadNoStationPanelClose() { SetShown(rcv_WaterLoadNoStation_Panel, false); }

void rcvTomaItemsControls::rcv_WaterPaintTankOpenClick() {
    rcv_WaterPaintTankControl_bool = !rcv_WaterPaintTankControl_bool;
    // Starting again from 0 makes either fade, to the target colour or back, run its full
    // duration.
    rcv_WaterColorChangeTimeCounter = 0;
}

void rcvTomaItemsControls::rcvWaterLoadShowAD() {
    rcv_WaterTankLoadButton_bool = true;
    // Read in two places: inside a station by rcvWaterTankLoad, and away from one by
    // rcvWaterTankLoadNoStation.
    rcv_WaterTankLoadShowAD_bool = true;
}

// ---- station ----

void rcvTomaItemsControls::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag(tags::kWaterTankLoad)) return;
    notFillingTheWaterTankFullyFunciton();
}

void rcvTomaItemsControls::OnTriggerStay(Collider& other) {
    // Being inside the station is not enough; filling waits for one of the fill buttons to raise
    // the request flag.
    if (!other.CompareTag(tags::kWaterTankLoad) || !rcv_WaterTankLoadButton_bool) return;
    rcvWaterTankLoad(world().time().fixedDeltaTime());
}

void rcvTomaItemsControls::OnTriggerExit(Collider& other) {
    if (!other.CompareTag(tags::kWaterTankLoad)) return;
    // Cleared on both ways out below, since the paint button depends on it.
    waterTriggerContactControl_bool = false;
    if (rcv_WaterFillLevel_bool) {
        // Left before the tank was full: spraying stays locked.
        rcv_WaterTankLoadButton_bool = false;
        ShowMessage(Message::Undisciplined);
        SetShown(rcv_WaterLoad2_Button, true);
        SetShown(rcv_WaterLoadPunishmentActive_Object, true);
        if (AudioSource* s = fillingTheWaterTankSound.Get()) s->Stop();
        SetMarker(kMarkerRed);
        TakeMissionPoints(kPenaltyPoints);
        return;
    }
    // Either the tank was noted as full or no fill was begun, so the visit closes without a
    // penalty.
    filledTheWaterTankFullyAndExited();
    SetMarker(kMarkerGreen);
}

void rcvTomaItemsControls::notFillingTheWaterTankFullyFunciton() {
    waterTriggerContactControl_bool = true;
    if (rcv_WaterFillLevel_bool) {
        // Back after an interrupted fill: the visit goes on where it stopped.
        SetShown(rcv_WaterLoad2_Button, false);
    } else {
        // From here the spray step no longer runs, so the stream, its buttons and the contact flag
        // have to be put into their off state by hand.
        rcv_WaterTankLoad_bool = true;
        StopStream();
        SetShown(rcv_Water_Close_Button, false);
        SetShown(rcv_Water_Open_Button, true);
        SetInteractable(rcv_Water_Open_Button, false);
        waterContactControlObjectActive_bool = false;
        // Judged once per visit: a return after an interrupted fill skips it and is not charged
        // again for the water already in the tank.
        waterTankFullFunction();
    }
    waterTankFillConditionsFunction();
}

void rcvTomaItemsControls::waterTankFullFunction() {
    // Exact comparison works for a completed fill because the level is either assigned this very
    // value or clamped to it.
    if (rcv_MaxWaterTank == rcv_MaxWaterTankLoad) {
        // Drops an earlier request, so OnTriggerStay does not begin a fill on a tank that needs
        // none.
        rcv_WaterTankLoadButton_bool = false;
        SetShown(rcv_WaterLoad_Panel, true);
        SetShown(rcv_WaterLoadActive_Object, false);
        SetShown(rcv_WaterLoadPunishmentActive_Object, true);
        SetMarker(kMarkerRed);
        TakeMissionPoints(kPenaltyPoints);
        ShowMessage(Message::FullOnArrival);
    } else if (rcv_MaxWaterTank > kEmptyLevel) {
        // Some water is left, for example 0.5 litres against the limit of 0.001. The visit opens
        // with a warning and a penalty.
        SetShown(rcv_WaterLoad_Panel, true);
        ShowMessage(Message::NotEmpty);
        SetShown(rcv_WaterLoadActive_Object, false);
        SetShown(rcv_WaterLoad2_Button, false);
        SetMarker(kMarkerRed);
        TakeMissionPoints(kPenaltyPoints);
    } else {
        // The tank counts as empty, so this visit starts without a penalty. The marker turns blue,
        // as it also is during the fill.
        SetShown(rcv_WaterLoad2_Button, false);
        SetShown(rcv_WaterLoadPunishmentActive_Object, false);
        SetShown(rcv_WaterLoad_Panel, true);
        SetShown(rcv_WaterLoadActive_Object, true);
        ShowMessage(Message::Ready);
        SetMarker(kMarkerBlue);
    }
}

// The points are read only on arrival.
void rcvTomaItemsControls::waterTankFillConditionsFunction() {
    // A balance of exactly 5000 is enough; 4999 is not.
    const bool affordable = Prefs(world()).GetInt(keys::kMissionPoints, keys::kV1IntDefault) >= kFastFillPoints;
    SetInteractable(rcv_WaterLoadSpeed_Button, affordable);
    // Cancels a fast fill asked for earlier, which would otherwise still be charged in
    // rcvWaterTankLoad.
    if (!affordable) rcv_WaterTankFastLoad_bool = false;
    if (ui::Text* note = rcv_WaterFastLoadInformation_Text.Get()) note->color = affordable ? kMarkerGreen : kMarkerRed;
}

void rcvTomaItemsControls::rcvWaterTankLoad(float step) {
    SetShown(rcv_WaterLoadActive_Object, false);
    // A fill is recognised as complete one step after the level reaches the limit. Until this
    // branch clears the flag, leaving the station still counts as an interruption.
    if (rcv_MaxWaterTank == rcv_MaxWaterTankLoad) {
        rcv_WaterFillLevel_bool = false;
        ShowMessage(Message::FullCarryOn);
        return;
    }
    // Marks the fill as under way, which OnTriggerExit uses to choose the penalty and a later
    // arrival uses to resume.
    rcv_WaterFillLevel_bool = true;
    SetShown(rcv_WaterLoad2_Button, false);
    ShowMessage(Message::Filling);
    SetMarker(kMarkerBlue);
    // Without a fast fill the normal step below is still added on top of the full tank; the clamp
    // in the progress function takes the excess off again.
    if (rcv_WaterTankLoadShowAD_bool) rcv_MaxWaterTank = rcv_MaxWaterTankLoad;
    if (rcv_WaterTankFastLoad_bool) {
        rcv_MaxWaterTank = rcv_MaxWaterTankLoad;
        TakeMissionPoints(kFastFillPoints);  // once: the next step finds the tank full
    } else {
        // With a limit of 100, a level of 99.9 and a gain of 0.2 this gives 100.1. The call below
        // clamps it to 100, and the next step finds the tank full.
        rcv_MaxWaterTank += step * rcv_Water_TimeMultiplicationLoadFunction;
    }
    rcvWaterTankLoadProgressBarAnimFunction();
}

void rcvTomaItemsControls::rcvWaterTankLoadProgressBarAnimFunction() {
    // Drawn before the level itself is clamped, so the fraction needs its own limit of 0 to 1.
    if (ui::Image* bar = rcv_WaterTankBar_Amount_Image.Get())
        bar->SetFillAmount(math::Clamp01(rcv_MaxWaterTank / rcv_WaterTankBar_Amount_Divisionfunction));
    // Must come before the text is written, or an overshoot would be shown. It also gives the
    // exact limit that the equality tests for a full tank rely on.
    rcv_MaxWaterTank = math::Clamp(rcv_MaxWaterTank, 0, rcv_MaxWaterTankLoad);
    WriteWaterText();
}

void rcvTomaItemsControls::filledTheWaterTankFullyAndExited() {
    // Every request is dropped, so nothing left over from this visit can start, speed up or pay
    // for a fill on the next one.
    rcv_WaterTankLoadButton_bool = false;
    rcv_WaterTankControls_bool = false;
    // Lets FixedUpdate run the spray step again. As the water control is off by now, that step
    // begins idle.
    rcv_WaterTankLoad_bool = false;
    rcv_WaterTankLoadShowAD_bool = false;
    rcv_WaterTankFastLoad_bool = false;
    SetShown(rcv_WaterLoad_Panel, false);
    SetShown(rcv_Water_Open_Button, true);
    // A visit that ends with the tank still empty leaves the button locked.
    SetInteractable(rcv_Water_Open_Button, rcv_MaxWaterTank >= kEmptyLevel);
}

// ---- output ----

void rcvTomaItemsControls::SetEmission(float rate) {
    if (ParticleSystem* ps = rcv_Water_PS.Get()) ps->emission.rateOverTime = rate;
}

void rcvTomaItemsControls::SetStreamColor(const Color& c) {
    if (ParticleSystem* ps = rcv_Water_PS.Get()) ps->SetColorOverLifetime(c);
}

void rcvTomaItemsControls::SetMarker(const Color& c) {
    // The material may not have been found in Start; the marker then simply keeps its look.
    if (!marker_) return;
    marker_->SetColor(c);
    // The emission colour is set as well as the main one, so the glow matches the surface.
    marker_->SetColor("_EmissionColor", c);
}

void rcvTomaItemsControls::TakeMissionPoints(int points) {
    // No floor: penalties may leave the balance negative. A commit that fails
    // leaves the points as they were and tells the player so.
    auto& prefs = Prefs(world());
    // The balance is read inside the act, so the points come off the value held when it runs. A
    // balance of 50 less 100 becomes -50.
    CommitAct(world(), [&] {
        prefs.SetInt(keys::kMissionPoints, prefs.GetInt(keys::kMissionPoints, keys::kV1IntDefault) - points);
    });
}

void rcvTomaItemsControls::ShowMessage(Message m) {
    // The language is looked up for each message, so a changed setting shows from the next message
    // on. The value 1 selects Turkish and any other English.
    const bool turkish = Prefs(world()).GetInt(keys::kSelectedLanguage, keys::kV1IntDefault) == 1;
    if (ui::Text* t = rcv_WaterLoadWarningInformation_Text.Get()) t->text = std::string(MessageText(m, turkish));
}

std::string_view rcvTomaItemsControls::MessageText(Message m, bool turkish) {
    // The views point at string literals, which last for the whole program, so a caller may keep
    // them.
    switch (m) {
        case Message::Ready:
            return turkish ? "<color=#1BFF00>● Su Tankı Doluma Hazır!</color>"
                           : "<color=#1BFF00>● Water Tank Ready to Fill!</color>";
        case Message::FullOnArrival:
            return turkish ? "<color=#FF0000>● Su Tankı Tamamen Dolu! Dalga mı Geçiyorsun!</color>"
                           : "<color=#FF0000>● Water Tank Fully Filled! Are you kidding me!</color>";
        case Message::NotEmpty:
            return turkish ? "<color=#FF0000>● Su Tankı Tamamen Boşalmadan Dolum Yapamazsın!</color>"
                           : "<color=#FF0000>● You Can't Fill Before The Water Tank Is Completely Empty!</color>";
        case Message::Filling:
            return turkish ? "<color=#FFC800>● Su Tankı Dolduruluyor...</color>"
                           : "<color=#FFC800>● The Water Tank Is Being Filled...</color>";
        case Message::FullCarryOn:
            return turkish ? "<color=#1BFF00>● Su Tankı Tamamen Dolu! Hadi Göreve Devam Et!</color>"
                           : "<color=#1BFF00>● Water Tank Fully Full! Let's Continue Mission!</color>";
        case Message::Undisciplined:
            return turkish ? "<color=#FF0000>● Su Tankının Dolumu Esnasında Disiplinli Ol!</color>"
                           : "<color=#FF0000>● Be Disciplined While Filling the Water Tank!</color>";
    }
    // Reached only for a value outside the listed messages, and gives an empty text.
    return {};
}

}  // namespace cordon::game
