#pragma once

namespace engine {

// What the interface event system tells a widget under a finger or the mouse. A press lands
// when the finger is lifted over the same widget it went down on.
class IPointerTarget {
public:
    virtual ~IPointerTarget() = default;
    // Its own switch; panels (canvas groups) above it are checked by the event system.
    virtual bool IsInteractable() const = 0;
    virtual void PointerDown() {}
    // inside: the finger is still over the widget.
    virtual void PointerHeld(bool inside) { (void)inside; }
    virtual void PointerUp() {}
    virtual void PointerClick() = 0;
};

} // namespace engine
