/*
 * Finds its text, image and check mark under its own transform in OnCreate, so that OnStart can
 * write the fixed goal of 100 into the text.
 */
#include "game/ui/UIGoalCounter.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

DM_REGISTER(UIGoalCounter) {
    // A value added to GoalColor needs its name added here too.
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
    // The first child with a text, on itself or below it, wins; later children are passed over
    // once _text is set.
    for (auto* child : t.Children())
        if (!_text) _text = child->Owner().GetComponentInChildren<engine::Text>(true);
    if (auto* image = t.Find("Image")) _image = image->Owner().GetComponent<engine::Image>();
    if (auto* check = t.Find("Check")) {
        _check = &check->Owner();
        _check->SetActive(false);
    }
    (void)_lastCheck;
    (void)_busy;
}

void UIGoalCounter::OnStart() {
    _goal = 100;
    if (_text) _text->SetNumber(_goal);
}
