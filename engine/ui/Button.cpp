/*
 * Turns accepted presses into clicks and toggle changes, and tints a widget's graphic to match its
 * press state. A press from code passes the checks in Press and then takes the PointerClick path,
 * which fires Tapped before the widget's own Click. The pointer calls only leave flags behind;
 * OnLateUpdate turns them into a tint.
 */
#include "engine/ui/Button.h"

#include "engine/scene/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

namespace engine {

bool Pressable::Press() {
    if (!IsInteractable() || !UiSystem::GroupsInteractable(Owner())) return false;
    // With no UiSystem in the world there is no reach test and the press goes through.
    if (auto* ui = GetWorld().GetService<UiSystem>(); ui && !ui->Reaches(*this)) return false;
    PointerClick();
    return true;
}

void Pressable::PointerDown() {
    _held = true;
    _inside = true;
}

void Pressable::OnLateUpdate() {
    Graphic* g = Target ? Target : Owner().GetComponent<Graphic>();
    if (!g) return;
    bool enabled = Interactable && UiSystem::GroupsInteractable(Owner());
    // Disabled is tested first, so it wins even while the widget is held.
    g->SetStateTint(!enabled ? Look.Disabled : IsHeld() ? Look.Pressed : Look.Normal);
}

void Button::Click() {
    OnClick.Invoke();
    ClickCalls.Invoke();
}

void Toggle::SetIsOn(bool on) {
    // Setting the current value again calls no listener, so one that sets the same value back
    // cannot loop.
    if (on == _isOn) return;
    SetIsOnWithoutNotify(on);
    OnValueChanged.Invoke(on);
    ValueChangedCalls.Invoke();
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowCheck();
}

void Toggle::ShowCheck() {
    if (Check) Check->SetEnabled(_isOn);
}

DM_REGISTER(Button) {
    RegisterRecord<PressLook>("PressLook")
        .Field("Normal", &PressLook::Normal)
        .Field("Pressed", &PressLook::Pressed)
        .Field("Disabled", &PressLook::Disabled);
    RegisterRecord<Pressable>("Pressable")
        .Field("Interactable", &Pressable::Interactable)
        .Field("Target", &Pressable::Target)
        .Field("Look", &Pressable::Look);
    RegisterComponent<Button>("Button").Base<Pressable>().Field("OnClick", &Button::ClickCalls);
    // Writing IsOn by name updates the check mark silently, while calling SetIsOn by name also
    // notifies.
    RegisterComponent<Toggle>("Toggle")
        .Base<Pressable>()
        .Field("Check", &Toggle::Check)
        .Field("OnValueChanged", &Toggle::ValueChangedCalls)
        .Method("SetIsOn", &Toggle::SetIsOn)
        .Property("IsOn", &Toggle::IsOn, &Toggle::SetIsOnWithoutNotify);
}

} // namespace engine
