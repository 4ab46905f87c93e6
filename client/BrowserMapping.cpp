#include "client/BrowserMapping.h"

#include <algorithm>
#include <cmath>

namespace client {

glm::vec3 SensorRateFromMotion(float alpha, float beta, float gamma, int screenAngle) {
    constexpr float DEG = 3.14159265358979f / 180.0f;
    glm::vec3 device(beta * DEG, gamma * DEG, alpha * DEG);
    // The screen's axes are the device's turned by the screen's angle about z.
    int quarter = ((screenAngle % 360 + 360) % 360 + 45) / 90 % 4;
    switch (quarter) {
    case 1: return {-device.y, device.x, device.z};
    case 2: return {-device.x, -device.y, device.z};
    case 3: return {device.y, -device.x, device.z};
    default: return device;
    }
}

unsigned VibrationMs(const Rumble& rumble) {
    if (rumble.Milliseconds == 0) return 0;
    float strength = static_cast<float>(std::max(rumble.Low, rumble.High)) / 65535.0f;
    if (strength <= 0.0f) return 0;
    // Below a few milliseconds a phone's motor does not start at all.
    return std::max(5u, static_cast<unsigned>(std::lround(static_cast<float>(rumble.Milliseconds) * strength)));
}

} // namespace client
