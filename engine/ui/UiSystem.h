#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/UiDrawList.h"

#include <glm/vec2.hpp>
#include <vector>

namespace engine {

class Canvas;
class Component;
class GameObject;
class IPointerTarget;
class RectTransform;
class ScrollView;
class World;

// The interface of one world: lays out every canvas once per frame (in the render phase, so
// the client draws what was laid out), routes fingers and the mouse to widgets, and builds
// the draw list. Everything here runs headless the same way.
//
// Routing (while an EventSystem is current): a finger goes down on the topmost element under
// it that catches fingers; the nearest pressable widget above that element is pressed when the
// finger lifts over it again. Moving more than DRAG_DISTANCE inside a scroll view drags it
// instead. Elements under a canvas group that does not block raycasts are passed through;
// widgets under a group that is not interactable take nothing. A finger that lands on an
// element never reaches the 3D touch selection.
class UiSystem {
public:
    static constexpr float DRAG_DISTANCE = 12.0f; // screen pixels

    explicit UiSystem(World& world);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void Add(Canvas* canvas);
    void Remove(Canvas* canvas);
    // Canvases in draw order: world canvases first, then screen canvases by sort order.
    const std::vector<Canvas*>& Canvases() const { return _order; }

    // Lays out every enabled canvas for the current screen size now.
    void Layout();
    // Sorts out the parts of every element of the canvas at or above object, shown or hidden,
    // and makes room for all of them in its draw order, so a panel or a pooled pop-up shown
    // later allocates nothing at its first layout. Every canvas gets this once its scene loaded.
    void Prepare(GameObject& object);
    // The topmost element that catches fingers at this screen point, or nullptr: screen canvases
    // first, then the world canvas nearest the main camera along its ray through the point.
    RectTransform* Raycast(glm::vec2 screen) const;
    bool IsOverUi(glm::vec2 screen) const { return Raycast(screen) != nullptr; }
    // The widget a press at this point would land on, or nullptr.
    Component* PressTargetAt(glm::vec2 screen) const;
    // Whether a tap on the centre of the widget's box would reach it (nothing blocking over it).
    bool Reaches(const Component& widget);
    // Every canvas group from the object up allows interaction.
    static bool GroupsInteractable(const GameObject& object);

    // The triangles of every canvas, from the last layout.
    void BuildDrawList(UiDrawList& out);
    // Routes this frame's fingers (the input phase calls it).
    void RouteInput();

private:
    struct VisitState;
    struct Press {
        int Finger = 0;
        Ref<Component> Target;
        Ref<ScrollView> Scroll;
        glm::vec2 Start{0.0f};
        float Scale = 1.0f;
        bool Dragging = false;
    };
    RectTransform* RaycastWorld(glm::vec2 screen) const;
    void LayoutCanvas(Canvas& canvas);
    void Visit(Canvas& canvas, RectTransform& rect, VisitState state);
    void Place(RectTransform& parent, RectTransform& child);
    static void SortParts(RectTransform& rect);
    void Handlers(const RectTransform* hit, Component** target, ScrollView** scroll) const;
    void Sort();
    void EndPress(Press& p, const glm::vec2* releasedAt);

    World& _world;
    int _inputHook = 0, _renderHook = 0, _readyHook = 0;
    std::vector<Canvas*> _canvases, _order;
    std::vector<Press> _presses;
    bool _portrait = false; // the canvas being laid out is on a screen held upright
};

} // namespace engine
