#pragma once
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class Text;
} // namespace engine

// The level's progress towards its end point, as a bar and a percentage.
class UIProgress : public engine::Component {
public:
    engine::Text* Level = nullptr;
    engine::Text* ProgressPerc = nullptr;
    engine::Image* ProgressFill = nullptr;

    void SetProgress(int progress);

    void OnStart() override;
    void OnLateUpdate() override;

private:
    int _progress = 0;
    int _shown = 0; // the value the running tween has reached
    engine::Tween _tween;
};
