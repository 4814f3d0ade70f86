#pragma once
// The centre line of a jet of particles: where a particle leaving the
// emitter straight along its forward goes, at the start speed, falling under
// the physics gravity times the system's modifier, until its lifetime ends or
// it comes down to the ground. What the window draws as the stream, and where
// a player sees the water land.

#include <vector>

#include "platform/core/Math.h"

namespace cordon {
class ParticleSystem;
}

namespace cordon::game {

// Points from the emitter on, `samples` + 1 of them at most, evenly spaced
// in time; the last is where the jet lands on the plane y = groundY, or
// where it dies out in the air.
std::vector<Vector3> WaterJetPath(const ParticleSystem& jet, float groundY = 0, int samples = 24);

// The last point of WaterJetPath.
Vector3 WaterJetLanding(const ParticleSystem& jet, float groundY = 0);

}  // namespace cordon::game
