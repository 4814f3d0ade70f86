#pragma once
// The garage carousel: one vehicle on the stand at a time, left and right
// wrap around the list, and the next button pays the vehicle's token cost
// (every start, no permanent unlock), stores the position for the mission
// and loads the level map. The position indexes the mission's vehicle list
// too, so both lists must hold the same vehicles in the same order.
//
// CameraInputManager turns the garage's orbit camera by the horizontal drag
// of a touch field, in degrees per pixel of this frame's drag. It must run
// after the field's update of the same frame (execution order), so that a
// release stops the turn at once.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflect.h"
#include "platform/core/Routine.h"

namespace cordon {
class AudioSource;
class OrbitalFollow;
class VirtualCamera;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace cordon

namespace cordon::game {

class FixedTouchField;
class SceneLoaderManager;
class VehicleData;

class VehicleSelectionManager : public Component {
    CORDON_COMPONENT(VehicleSelectionManager)
public:
    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void Start() override { InstantiateVehicles(); }

    void LeftButtonClick();
    void RightButtonClick();
    void NextButtonClick();
    void TokenPanelCloseButtonClick();

    int VehiclePointer() const { return _vehiclePointer; }
    GameObject* CurrentVehicle() const { return _currentVehicle.Get(); }
    bool IsStartingMission() const { return _isStartingMission; }

private:
    void InstantiateVehicles();
    void UpdateVehicleUI();
    void ApplyCameraSettings();
    void SetButtonsActive(bool active);
    void StartMission();
    Routine StartMissionDelayCoroutine();

    Handle<SceneLoaderManager> _sceneLoaderManager;
    std::string _levelSelectionSceneName;
    float _sceneDelay = 0;
    Handle<GameObject> _touchPanel;
    Handle<GameObject> _leftButton;
    Handle<GameObject> _rightButton;
    Handle<GameObject> _backButton;
    Handle<GameObject> _nextButton;
    Handle<GameObject> _backButtonBackGround;
    Handle<GameObject> _nextButtonBackGround;
    bool _isStartingMission = false;
    std::vector<TemplateRef> _listOfVehicles;
    Handle<GameObject> _currentVehicle;
    int _vehiclePointer = 0;
    Handle<VehicleData> _currentVehicleData;
    Handle<ui::Text> _vehicleNameText;
    Handle<ui::Text> _vehicleCountText;
    Handle<ui::Text> _costText;
    Handle<ui::Image> _costIcon;
    Handle<GameObject> _notEnoughTokenPanel;
    Handle<AudioSource> _audioSource;
    Handle<VirtualCamera> _vcam;
};

class CameraInputManager : public Component {
    CORDON_COMPONENT(CameraInputManager)
public:
    void Describe(FieldVisitor& v) override;
    void Start() override;
    void Update() override;

private:
    Handle<VirtualCamera> _vcam;
    float _startAngle = 0;
    Handle<OrbitalFollow> _orbital;
    Handle<FixedTouchField> _touchField;
    float _sensitivityX = 0.2f;
};

}  // namespace cordon::game
