#pragma once
// What the browser's devices report, in the forms the game's input and haptics take; no
// browser needed, so it is tested with the desktop build.
#include "client/HapticTable.h"

#include <glm/vec3.hpp>

namespace client {

// A device-motion event's rotation rate (degrees per second: alpha about the device's z, beta
// about its x, gamma about its y; the device's axes as held upright) with the screen turned
// by screenAngle degrees (the screen orientation's angle: 90 is landscape with the device's
// top to the left), as a rate in SDL's sensor axes of the screen (radians per second, x right,
// y up, z towards the viewer), which GyroFromSensor takes.
glm::vec3 SensorRateFromMotion(float alpha, float beta, float gamma, int screenAngle);

// The Vibration API has no strength: a rumble is felt as a buzz as much shorter as it is
// weaker. 0 is no vibration.
unsigned VibrationMs(const Rumble& rumble);

} // namespace client
