#pragma once
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

enum class GoalColor { All, Red, Blue, Green, Yellow, Pink, Cyan };

// The kills still needed for the results' second star (UICanvas::STAR_KILLS): counts down
// with the level's kills, and shows its check mark once the goal is reached.
class UIGoalCounter : public engine::Component {
public:
    GoalColor Color = GoalColor::All;

    int Goal() const { return _goal; }

    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;

private:
    engine::Text* _text = nullptr;
    engine::Image* _image = nullptr;
    engine::GameObject* _check = nullptr;
    int _goal = 0;
    int _lastCheck = 0;
    bool _busy = false;
};
