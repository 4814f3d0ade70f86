/*
 * Shows one vehicle of a list at a time, takes its price and starts the mission with it, and turns
 * the camera around it by touch. _vehiclePointer drives the carousel: the arrows move it, and
 * InstantiateVehicles brings it into range, swaps the vehicle, stores the position and updates the
 * texts and the camera. The next button goes by the data of the vehicle on show: a free one starts
 * at once, a paid one after a commit and a delay. _isStartingMission blocks a second press in
 * between.
 */
#include "game/menus/VehicleSelectionManager.h"

#include <algorithm>

#include "game/menus/MenuHelpers.h"
#include "game/menus/TokenManager.h"
#include "game/menus/VehicleData.h"
#include "game/mission/PrefsKeys.h"
#include "game/mission/SceneLoaderManager.h"
#include "game/vehicle/FixedTouchField.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/l10n/LocalizedString.h"
#include "platform/prefs/PrefsService.h"
#include "platform/render/CameraRigs.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace cordon::game {

// ---- VehicleSelectionManager

void VehicleSelectionManager::Describe(FieldVisitor& v) {
    v.Field("_sceneLoaderManager", _sceneLoaderManager);
    v.Field("_levelSelectionSceneName", _levelSelectionSceneName);
    v.Field("_sceneDelay", _sceneDelay);
    v.Field("_touchPanel", _touchPanel);
    v.Field("_leftButton", _leftButton);
    v.Field("_rightButton", _rightButton);
    v.Field("_backButton", _backButton);
    v.Field("_nextButton", _nextButton);
    v.Field("_backButtonBackGround", _backButtonBackGround);
    v.Field("_nextButtonBackGround", _nextButtonBackGround);
    v.Field("_listOfVehicles", _listOfVehicles);
    v.Field("_vehicleNameText", _vehicleNameText);
    v.Field("_vehicleCountText", _vehicleCountText);
    v.Field("_costText", _costText);
    v.Field("_costIcon", _costIcon);
    v.Field("_notEnoughTokenPanel", _notEnoughTokenPanel);
    v.Field("_audioSource", _audioSource);
    v.Field("_vcam", _vcam);
    v.Method("LeftButtonClick", this, &VehicleSelectionManager::LeftButtonClick);
    v.Method("RightButtonClick", this, &VehicleSelectionManager::RightButtonClick);
    v.Method("NextButtonClick", this, &VehicleSelectionManager::NextButtonClick);
    v.Method("TokenPanelCloseButtonClick", this, &VehicleSelectionManager::TokenPanelCloseButtonClick);
}

void VehicleSelectionManager::Awake() {
    // May lie outside the list at this point; InstantiateVehicles, first run from Start, brings it
    // into range.
    _vehiclePointer = Prefs(world()).GetInt(keys::kVehicleSelectionPointer, keys::kVehicleSelectionPointerDefault);
}

void VehicleSelectionManager::InstantiateVehicles() {
    // The old vehicle goes first, and both handles are emptied before any return below, so a
    // failed swap leaves no price or name of the previous vehicle to act on.
    if (GameObject* old = _currentVehicle.Get()) world().Destroy(old);
    _currentVehicle.Reset();
    _currentVehicleData.Reset();
    if (_listOfVehicles.empty()) {
        Log::Error(gameObject().Path() + ": VehicleSelectionManager._listOfVehicles: the list is empty");
        return;
    }
    // The stored position is shared with version 1's showroom, whose list
    // differs: keep it inside this list.
    const int last = static_cast<int>(_listOfVehicles.size()) - 1;
    // With 4 vehicles a stored 6 becomes 3 and a stored -2 becomes 0. The clamp needs last to be
    // at least 0, which the return on an empty list ensures.
    _vehiclePointer = std::clamp(_vehiclePointer, 0, last);

    GameObject* vehicle = world().Instantiate(_listOfVehicles[static_cast<size_t>(_vehiclePointer)]);
    _currentVehicle.Reset(vehicle);
    // Stays empty when the template has no VehicleData; NextButtonClick then refuses to start.
    if (vehicle) _currentVehicleData.Reset(vehicle->GetComponent<VehicleData>());
    // Remembers the vehicle being looked at. The mission's choice has its own key,
    // kSelectedVehicleIndex, which browsing does not touch.
    Prefs(world()).SetInt(keys::kVehicleSelectionPointer, _vehiclePointer);
    UpdateVehicleUI();
    ApplyCameraSettings();
}

void VehicleSelectionManager::UpdateVehicleUI() {
    VehicleData* data = _currentVehicleData.Get();
    if (!data) return;
    if (ui::Text* t = _vehicleNameText.Get()) t->text = data->VehicleName();
    const bool paid = data->TokenCost() != 0;
    SetShown(_costText.Get(), paid);
    // The icon is held as an Image component, so its whole object is switched.
    if (ui::Image* icon = _costIcon.Get()) icon->gameObject().SetActive(paid);
    if (paid)
        if (ui::Text* t = _costText.Get()) l10n::ShowArguments(*t, "x{0}", {std::int64_t{data->TokenCost()}});
    // The position counts from 0 but is shown from 1: position 0 of 4 vehicles reads "1/4".
    if (ui::Text* t = _vehicleCountText.Get())
        l10n::ShowArguments(*t, "{0}/{1}",
                            {std::int64_t{_vehiclePointer + 1}, static_cast<std::int64_t>(_listOfVehicles.size())});
}

// Follow and LookAt both get the object that carries GarageCameraFovData, which may be any child
// of the vehicle. Without a camera or that component the settings are left as they are.
void VehicleSelectionManager::ApplyCameraSettings() {
    GameObject* vehicle = _currentVehicle.Get();
    VirtualCamera* cam = _vcam.Get();
    if (!vehicle || !cam) return;
    GarageCameraFovData* fov = vehicle->GetComponentInChildren<GarageCameraFovData>();
    if (!fov) return;
    cam->Follow.Reset(&fov->gameObject());
    cam->LookAt.Reset(&fov->gameObject());
    cam->fieldOfView = fov->VerticalFov;
}

void VehicleSelectionManager::LeftButtonClick() {
    --_vehiclePointer;
    // Wraps to the end: from 0 in a list of 4 the position becomes -1, then 3.
    if (_vehiclePointer < 0) _vehiclePointer = static_cast<int>(_listOfVehicles.size()) - 1;
    InstantiateVehicles();
}

void VehicleSelectionManager::RightButtonClick() {
    const int count = static_cast<int>(_listOfVehicles.size());
    // Wraps to the start: from 3 in a list of 4, (3 + 1) % 4 gives 0. An empty list must skip the
    // division, since a remainder by zero is undefined.
    _vehiclePointer = count > 0 ? (_vehiclePointer + 1) % count : 0;
    InstantiateVehicles();
}

// Hides or shows the touch panel along with the buttons. With the arrows hidden, _vehiclePointer
// stays at the vehicle paid for until StartMission writes it again after the delay.
void VehicleSelectionManager::SetButtonsActive(bool active) {
    for (const Handle<GameObject>* h : {&_touchPanel, &_leftButton, &_rightButton, &_backButton, &_nextButton,
                                        &_backButtonBackGround, &_nextButtonBackGround})
        SetShown(h->Get(), active);
}

void VehicleSelectionManager::NextButtonClick() {
    if (_isStartingMission) return;
    // Set before anything is paid, so a repeated press during the delay cannot pay twice. Each
    // path below that refuses the start must clear it and show the buttons again, or the garage
    // stays locked.
    _isStartingMission = true;
    SetButtonsActive(false);

    const VehicleData* data = _currentVehicleData.Get();
    if (!data) {
        // Without its data the vehicle has no price to pay: it cannot be
        // started, and the player gets the controls back.
        Log::Error(gameObject().Path() +
                   ": VehicleSelectionManager: the vehicle on show has no VehicleData; it cannot be started");
        _isStartingMission = false;
        SetButtonsActive(true);
        return;
    }
    const int cost = data->TokenCost();
    // A free vehicle needs no wallet and skips the sound and the delay.
    if (cost == 0) {
        StartMission();
        return;
    }
    TokenManager* wallet = TokenManager::Instance();
    if (!wallet)
        Log::Error(gameObject().Path() + ": VehicleSelectionManager: no TokenManager in the scene to pay " +
                   std::to_string(cost) + " tokens");
    // A missing wallet is treated like an empty one: the panel opens and nothing is taken.
    if (!wallet || wallet->CurrentToken() < cost) {
        _isStartingMission = false;
        SetButtonsActive(true);
        SetShown(_notEnoughTokenPanel.Get(), true);
        return;
    }
    // The tokens and the vehicle they paid for are one commit, made at the
    // press: a kill during the delay before the mission never leaves the
    // tokens spent with another vehicle chosen.
    PreferencesStore& prefs = Prefs(world());
    if (!CommitAct(world(), [&] {
            // The result is not used: the count was compared with the cost just above, in the same
            // call, so the wallet holds enough.
            wallet->SpendToken(cost);
            prefs.SetInt(keys::kSelectedVehicleIndex, _vehiclePointer);
        })) {
        // The count in memory may already be lowered. It is read back first and shown second; the
        // other order would show the unpaid count.
        wallet->LoadToken();
        wallet->RefreshUI();
        _isStartingMission = false;
        SetButtonsActive(true);
        return;
    }
    StartRoutine(StartMissionDelayCoroutine());
}

// Started only after the payment is committed, so the delay merely leaves time for the sound and
// holds no state that could be lost.
Routine VehicleSelectionManager::StartMissionDelayCoroutine() {
    if (AudioSource* a = _audioSource.Get()) a->Play();
    co_await WaitForSeconds(_sceneDelay);
    StartMission();
}

void VehicleSelectionManager::StartMission() {
    // For a free vehicle this is where the choice is stored; for a paid one it repeats the value
    // already committed with the tokens.
    Prefs(world()).SetInt(keys::kSelectedVehicleIndex, _vehiclePointer);
    if (SceneLoaderManager* loader = _sceneLoaderManager.Get()) {
        loader->LoadScene(_levelSelectionSceneName);
    } else {
        Log::Error(gameObject().Path() + ": VehicleSelectionManager._sceneLoaderManager: not set; cannot load '" +
                   _levelSelectionSceneName + "'");
    }
}

void VehicleSelectionManager::TokenPanelCloseButtonClick() { SetShown(_notEnoughTokenPanel.Get(), false); }

// ---- CameraInputManager

void CameraInputManager::Describe(FieldVisitor& v) {
    v.Field("_vcam", _vcam);
    v.Field("_startAngle", _startAngle);
    v.Field("_touchField", _touchField);
    v.Field("_sensitivityX", _sensitivityX);
}

void CameraInputManager::Start() {
    VirtualCamera* cam = _vcam.Get();
    OrbitalFollow* orbital = cam ? cam->GetOrbitalFollow() : nullptr;
    if (!orbital) {
        Log::Error(gameObject().Path() + ": CameraInputManager._vcam: no camera with an OrbitalFollow body");
        return;
    }
    // Set only when the camera has an orbital body; otherwise the handle stays empty and Update
    // does nothing.
    _orbital.Reset(orbital);
    // Recentering and the named input axis would turn the camera as well. Both are switched off,
    // and any leftover input is zeroed, so that the angle starts at _startAngle and then follows
    // the drag alone.
    orbital->m_RecenterToTargetHeading.m_enabled = false;
    orbital->m_XAxis.m_InputAxisValue = 0;
    orbital->m_XAxis.Value = _startAngle;
    orbital->m_XAxis.m_InputAxisName.clear();
}

void CameraInputManager::Update() {
    OrbitalFollow* orbital = _orbital.Get();
    FixedTouchField* field = _touchField.Get();
    if (!orbital || !field) return;
    // A drag of 50 pixels at the default 0.2 turns the camera by 10 degrees. There is no factor of
    // frame time, because TouchDist is already the distance of one frame.
    orbital->m_XAxis.Value += field->TouchDist.x * _sensitivityX;
}

}  // namespace cordon::game
