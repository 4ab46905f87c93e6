#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

// A second camera riding on the main one with the same field of view, on only while
// the quality setting is high.
class DuplicateMainCamera : public engine::Component {
public:
    // A developer aid for pictures and QA scripts, off in content: the game forces the quality
    // low, so without it the second camera never runs.
    bool AnyQuality = false;

    void OnCreate() override;
    void OnLateUpdate() override;

protected:
    // The stored quality setting (the game currently forces it low at start).
    virtual int StoredQuality() const;

private:
    engine::Camera* _c = nullptr;
};
