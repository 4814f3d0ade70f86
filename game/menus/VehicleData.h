#pragma once
// Per-vehicle data of the garage's templates. VehicleData sits on the root of
// every vehicle template: the name shown as it stands (not localized) and the
// tokens taken at every mission start with it. GarageCameraFovData sits
// inside: its own transform is the point the garage camera follows and looks
// at, VerticalFov the lens while the vehicle is shown.

#include <string>

#include "platform/core/Component.h"

namespace cordon::game {

class VehicleData : public Component {
    CORDON_COMPONENT(VehicleData)
public:
    void Describe(FieldVisitor& v) override;

    const std::string& VehicleName() const { return _vehicleName; }
    int TokenCost() const { return _tokenCost; }
    bool IsFree() const { return _tokenCost == 0; }

private:
    std::string _vehicleName;
    int _tokenCost = 0;
};

class GarageCameraFovData : public Component {
    CORDON_COMPONENT(GarageCameraFovData)
public:
    float VerticalFov = 40;

    void Describe(FieldVisitor& v) override { v.Field("VerticalFov", VerticalFov); }
};

}  // namespace cordon::game
