/*
 * Counts the level's kills down to the goal and switches on the check mark at zero. OnCreate finds
 * the widgets among the children, OnStart sets the goal, and each late update redraws only when
 * the number left has changed.
 */
#include "game/ui/UIGoalCounter.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/GameLevel.h"
#include "game/ui/UICanvas.h"

#include <algorithm>

DM_REGISTER(UIGoalCounter) {
    engine::EnumNames::Register<GoalColor>({{"All", GoalColor::All},
                                            {"Red", GoalColor::Red},
                                            {"Blue", GoalColor::Blue},
                                            {"Green", GoalColor::Green},
                                            {"Yellow", GoalColor::Yellow},
                                            {"Pink", GoalColor::Pink},
                                            {"Cyan", GoalColor::Cyan}});
    engine::RegisterComponent<UIGoalCounter>("UIGoalCounter").Field("Color", &UIGoalCounter::Color);
}

void UIGoalCounter::OnCreate() {
    auto& t = GetTransform();
    // The test on _text keeps the first text found, in child order.
    for (auto* child : t.Children())
        if (!_text) _text = child->Owner().GetComponentInChildren<engine::Text>(true);
    if (auto* image = t.Find("Image")) _image = image->Owner().GetComponent<engine::Image>();
    if (auto* check = t.Find("Check")) {
        _check = &check->Owner();
        _check->SetActive(false);
    }
    (void)_busy;
}

void UIGoalCounter::OnStart() {
    _goal = UICanvas::STAR_KILLS;
    // The number left is never negative, so -1 forces the first draw, made right here without
    // waiting for a late update.
    _lastCheck = -1;
    OnLateUpdate();
}

void UIGoalCounter::OnLateUpdate() {
    // Held at zero once kills pass the goal: for a goal of 50, 47 kills leave 3 and 53 leave 0.
    const int left = std::max(0, _goal - GameLevel::Stats.Kills);
    if (left == _lastCheck) return;
    _lastCheck = left;
    if (_text) _text->SetNumber(left);
    // Works both ways: the mark goes off again if the kill count drops back.
    if (_check) _check->SetActive(left == 0);
}
