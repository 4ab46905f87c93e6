#pragma once
#include "engine/spline/Spline.h"

#include <functional>
#include <vector>

namespace engine {

// Moves its object along a spline at FollowSpeed world units per second (scaled time) while
// Follow is on, and tells its listeners once each time it arrives at the end.
class SplineFollower : public Component {
public:
    Spline* Path = nullptr; // the Spline on this object when none is set
    bool Follow = true;
    float FollowSpeed = 1.0f;  // negative runs towards the start
    bool ApplyRotation = true; // face along the curve, its normal up

    double Percent() const { return _percent; }
    // Puts the object there at once; the end can be reached again afterwards.
    void SetPercent(double percent);

    // The listener gets the percent reached (1). Returns an id for RemoveEndReachedListener.
    int AddEndReachedListener(std::function<void(double)> listener);
    void RemoveEndReachedListener(int id);

    void OnCreate() override;
    void OnUpdate() override;

private:
    void ApplyPose();
    double _percent = 0.0;
    bool _endSent = false;
    struct Listener {
        int id;
        std::function<void(double)> fn;
    };
    std::vector<Listener> _listeners;
    int _nextListener = 1;
};

} // namespace engine
