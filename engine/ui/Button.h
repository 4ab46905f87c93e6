#pragma once
#include "engine/core/Callbacks.h"
#include "engine/core/Color.h"
#include "engine/scene/CallList.h"
#include "engine/scene/Component.h"
#include "engine/scene/ScriptHooks.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

class Graphic;

// The looks of a pressable widget on its target graphic, multiplied into the graphic's tint.
struct PressLook {
    Color Normal{1, 1, 1, 1};
    Color Pressed{0.78f, 0.78f, 0.78f, 1};
    Color Disabled{0.55f, 0.55f, 0.55f, 0.6f};
};

// Shared by buttons and toggles: the press rules and the looks.
class Pressable : public Component, public IPressable, public IPointerTarget {
public:
    // Every tap that lands (a finger lifted over it, or Press), before the widget acts on it:
    // a tap sound listens here rather than to what the widget does, which code does too.
    Callbacks<> Tapped;
    bool Interactable = true;
    Graphic* Target = nullptr; // the graphic that shows the looks; the object's own when unset
    PressLook Look;

    bool IsInteractable() const override { return Interactable && IsActiveAndEnabled(); }
    // A press as a tap would make it, from code or a QA script: refused when the widget or a
    // panel above it is not interactable, or something blocking covers its centre.
    bool Press() override;
    bool IsHeld() const { return _held && _inside; }

    void PointerDown() override;
    void PointerHeld(bool inside) override { _inside = inside; }
    void PointerUp() override { _held = false; }
    void PointerClick() final {
        Tapped.Invoke();
        Click();
    }

    void OnLateUpdate() override;

protected:
    // What a tap does.
    virtual void Click() = 0;

private:
    bool _held = false, _inside = false;
};

// Clicks call the code listeners of OnClick, then the calls bound in content ("OnClick").
class Button : public Pressable {
public:
    Callbacks<> OnClick;
    CallList ClickCalls;

protected:
    void Click() override;
};

} // namespace engine
