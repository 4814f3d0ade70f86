#pragma once
// The version-1 water-cannon vehicle's tank controller: water use while
// spraying (stream, sound, bar, litre text, the stream's contact object), the
// paint tank that turns the stream red, and the filling-station rules with
// their mission-point penalties, the fast fill and the advert refill.
//
// Spray and paint run on every physics step; the station rules run on the
// vehicle trigger's contacts with volumes tagged "rcv_WaterTankLoad". The
// other version-1 scripts reach it through Instance() and poll or write its
// public flags (there are no events in version 1).
//
// Station visit: outside -> arrived (ready: empty tank, marker blue; or
// penalised: full or not empty, marker red) -> filling while the request is
// set -> full. Leaving before full is "interrupted": the lock and
// rcv_WaterFillLevel_bool stay set until the give-up button or a return.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Singleton.h"
#include "platform/render/Material.h"

namespace cordon {
class AudioSource;
class ParticleSystem;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace cordon

namespace cordon::game {

class rcvTomaItemsControls : public Component, public Singleton<rcvTomaItemsControls> {
    CORDON_COMPONENT(rcvTomaItemsControls)
public:
    // Scene data, every one required.
    Handle<GameObject> rcv_WaterSound_Object;
    Handle<ParticleSystem> rcv_Water_PS;
    Handle<ui::Button> rcv_Water_Open_Button;
    Handle<ui::Button> rcv_Water_Close_Button;
    float rcv_MaxWaterTank = 0;                          // the current level, litres
    float rcv_WaterTankBar_Amount_Divisionfunction = 0;  // capacity
    float rcv_Water_TimeMultiplicationFunction = 0;      // litres per second sprayed
    Handle<ui::Image> rcv_WaterTankBar_Amount_Image;
    float rcv_MaxWaterTankLoad = 0;                      // the full level; a full tank is tested by ==
    float rcv_Water_TimeMultiplicationLoadFunction = 0;  // litres per second filled
    Handle<ui::Text> rcv_WaterTankLoadedLiter_Text;
    Handle<GameObject> rcv_WaterLoadNoStation_Panel;
    Handle<GameObject> rcv_WaterLoad_Panel;
    Handle<GameObject> rcv_WaterLoadActive_Object;
    Handle<GameObject> rcv_WaterLoadPunishmentActive_Object;
    Handle<ui::Button> rcv_WaterLoadSpeed_Button;
    Handle<ui::Button> rcv_WaterLoad2_Button;
    Handle<ui::Text> rcv_WaterLoadWarningInformation_Text;
    Handle<ui::Text> rcv_WaterFastLoadInformation_Text;
    std::vector<AssetRef> rcv_PaintTank_Open_Button_Icons;  // 0 paint off, 1 paint on
    Handle<ui::Button> rcv_PaintTank_Open_Button;
    float rcv_MaxWaterPaintTank = 0;  // the current paint level
    float rcv_WaterPaintTankBar_Amount_Divisionfunction = 0;
    float rcv_WaterPaint_TimeMultiplicationFunction = 0;
    Handle<ui::Image> rcv_WaterPaintTankBar_Amount_Image;
    Handle<ui::Text> rcv_WaterPaintTankLoadedLiter_Text;
    AssetRef marker;  // the stations' shared marker material
    Handle<GameObject> waterContactControl_Object;

    // Public flags other scripts read or clear.
    bool rcv_WaterTankControls_bool = false;            // the player wants to spray
    bool rcv_WaterTankLoad_bool = false;                // station lock: no spray step
    bool waterContactControlObjectActive_bool = false;  // water is flowing
    bool waterTriggerContactControl_bool = false;       // inside a station
    bool rcv_WaterPaintTankControl_bool = false;        // paint on

    // Code-owned: the stream's colour fade.
    Color rcv_WaterStartColor{1, 1, 1, 1};
    Color rcv_WaterTargetColor{1, 0, 0, 1};
    float rcv_WaterColorChangeDuration = 3;
    float rcv_WaterColorChangeTimeCounter = 0;
    Handle<AudioSource> fillingTheWaterTankSound;  // on this object

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // Scene-bound handlers.
    void rcvWaterOpenClick() { rcv_WaterTankControls_bool = true; }
    void rcvWaterCloseClick() { rcv_WaterTankControls_bool = false; }
    void rcvWaterFillClick();
    void rcvWaterFastFillClick();
    void rcvWaterFillLevelClick();
    void rcv_WaterTankLoadNoStationTrue() { rcv_WaterTankLoadNoStation_bool = true; }
    void rcv_WaterLoadNoStationPanelClose();
    void rcv_WaterPaintTankOpenClick();

    // A rewarded advert paid out: the tank fills on a later physics step.
    void rcvWaterLoadShowAD();

    // Read-only views of the private flags, for the HUD and tests.
    bool WaterTankLoadShowAD() const { return rcv_WaterTankLoadShowAD_bool; }
    bool WaterTankFastLoad() const { return rcv_WaterTankFastLoad_bool; }
    bool WaterTankLoadNoStation() const { return rcv_WaterTankLoadNoStation_bool; }
    bool WaterTankLoadButton() const { return rcv_WaterTankLoadButton_bool; }
    bool WaterFillLevel() const { return rcv_WaterFillLevel_bool; }

    // The station messages, English and Turkish ("selectedLanguage" 1).
    enum class Message { Ready, FullOnArrival, NotEmpty, Filling, FullCarryOn, Undisciplined };
    static std::string_view MessageText(Message m, bool turkish);

private:
    void rcv_WaterStartStopFunction(float step);
    void rcv_WaterPaintTankStartStopFunction(float step);
    void rcv_WaterWhiteColorTankFunction(float step);
    void rcvWaterTankLoadNoStation();
    void notFillingTheWaterTankFullyFunciton();
    void waterTankFullFunction();
    void waterTankFillConditionsFunction();
    void rcvWaterTankLoad(float step);
    void rcvWaterTankLoadProgressBarAnimFunction();
    void filledTheWaterTankFullyAndExited();

    void StopStream();
    void SetEmission(float rate);
    void SetStreamColor(const Color& c);
    void SetMarker(const Color& c);
    void ShowMessage(Message m);
    void TakeMissionPoints(int points);
    void WriteWaterText();

    bool rcv_WaterTankLoadShowAD_bool = false;
    bool rcv_WaterTankFastLoad_bool = false;
    bool rcv_WaterTankLoadNoStation_bool = false;
    bool rcv_WaterTankLoadButton_bool = false;
    bool rcv_WaterFillLevel_bool = false;
    MaterialPtr marker_;
};

}  // namespace cordon::game
