#include "client/InputMapping.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace client {

glm::vec2 WindowToScreen(float x, float y, int windowW, int windowH, int drawW, int drawH) {
    // A window size of zero gives scale 1 instead of a division by zero. With 800 window points
    // over 1600 drawable pixels, x = 100 becomes 200.
    float sx = windowW > 0 ? static_cast<float>(drawW) / static_cast<float>(windowW) : 1.0f;
    float sy = windowH > 0 ? static_cast<float>(drawH) / static_cast<float>(windowH) : 1.0f;
    return {x * sx, static_cast<float>(drawH) - y * sy};
}

glm::vec2 TouchToScreen(float nx, float ny, int drawW, int drawH) {
    return {nx * static_cast<float>(drawW), (1.0f - ny) * static_cast<float>(drawH)};
}

int FingerIds::Down(int64_t touchId) {
    // A second down for a touch already held returns its old id, so one touch never takes two
    // slots.
    if (int id = Find(touchId); id >= 0) return id;
    for (int i = 0; i < MAX_TOUCHES; ++i)
        if (!_used[static_cast<size_t>(i)]) {
            _used[static_cast<size_t>(i)] = true;
            _touch[static_cast<size_t>(i)] = touchId;
            return i + 1;
        }
    return -1;
}

int FingerIds::Find(int64_t touchId) const {
    for (int i = 0; i < MAX_TOUCHES; ++i)
        if (_used[static_cast<size_t>(i)] && _touch[static_cast<size_t>(i)] == touchId) return i + 1;
    return -1;
}

int FingerIds::Up(int64_t touchId) {
    int id = Find(touchId);
    // Slot i stands for id i + 1, as 0 is the mouse. The old touch id stays in the slot, which is
    // why Find also checks the used flag.
    if (id > 0) _used[static_cast<size_t>(id - 1)] = false;
    return id;
}

bool ActionSources::Set(Source source, bool down) {
    // Adding Keyboard while Mouse is held turns the bits from 1 to 3, but the action was pressed
    // before and after, so the result is false.
    bool before = Pressed();
    _held = down ? static_cast<uint8_t>(_held | source) : static_cast<uint8_t>(_held & ~source);
    return before != Pressed();
}

bool TriggerButton::Update(float value) {
    // In the gap the last state stays: 0.4 reads as down after 0.6 and as up after 0.2.
    if (_down && value < RELEASE) _down = false;
    else if (!_down && value >= PRESS) _down = true;
    return _down;
}

glm::vec3 GyroFromSensor(const float data[3]) {
    // Mirroring z turns a right-handed rate into our left-handed frame: a pseudo-vector
    // picks up the mirror's determinant, so x and y flip and z stays.
    return {-data[0], -data[1], data[2]};
}

glm::vec3 EmulatedGyro(bool up, bool down, bool left, bool right) {
    // Pitching up about x is negative here: a positive turn tips the forward axis down.
    float x = (down ? EMULATED_GYRO_RATE : 0.0f) - (up ? EMULATED_GYRO_RATE : 0.0f);
    float y = (right ? EMULATED_GYRO_RATE : 0.0f) - (left ? EMULATED_GYRO_RATE : 0.0f);
    return {x, y, 0.0f};
}

glm::vec3 StickGyro(float x, float y) {
    // Scaled from the dead zone's edge so the turn starts at zero instead of jumping.
    auto shaped = [](float v) {
        float mag = std::min(std::abs(v), 1.0f);
        if (mag <= STICK_DEAD_ZONE) return 0.0f;
        return std::copysign((mag - STICK_DEAD_ZONE) / (1.0f - STICK_DEAD_ZONE), v);
    };
    // Stick down (positive y) tips the view down, a positive turn about x, as the down arrow does.
    return {shaped(y) * EMULATED_GYRO_RATE, shaped(x) * EMULATED_GYRO_RATE, 0.0f};
}

glm::vec2 LookFromTurnRate(const glm::vec3& rate) {
    // A negative turn about x looks up.
    return glm::clamp(glm::vec2(rate.y, -rate.x) / EMULATED_GYRO_RATE, glm::vec2(-1.0f), glm::vec2(1.0f));
}

glm::vec3 GyroBias::Unbiased(const glm::vec3& raw) {
    glm::vec3 rate = raw - _bias;
    // The returned rate uses the moved bias: raw 0.05 with a zero bias moves it to 0.001 and
    // returns 0.049.
    if (glm::length(rate) < STILL) _bias += (raw - _bias) * FOLLOW;
    return raw - _bias;
}

} // namespace client
