/*
 * Lists a vehicle's name and token cost by field name.
 */
#include "game/menus/VehicleData.h"

namespace cordon::game {

void VehicleData::Describe(FieldVisitor& v) {
    v.Field("_vehicleName", _vehicleName);
    v.Field("_tokenCost", _tokenCost);
}

}  // namespace cordon::game
