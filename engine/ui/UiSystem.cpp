/*
 * Runs the interface of a world from phase hooks: one routes fingers, one lays out the canvases,
 * one prepares them after a scene load. Layout walks each active canvas from parent to child and
 * fills its _elements, with opacity, clipping and blocking inherited from above already folded in.
 * Raycast reads that list backwards to find what is on top, and BuildDrawList reads it forwards to
 * paint, so both see the last layout. RouteInput turns a finger that lands on a widget or scroll
 * view into a Press, which lives in _presses until the finger lifts or the event system goes away.
 */
#include "engine/ui/UiSystem.h"

#include "engine/camera/Camera.h"
#include "engine/scene/World.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/PortraitRect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIGradient.h"
#include "engine/ui/UIScreenAnchor.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace engine {

// What an element inherits from those above it. Visit takes it by value, so a change made for one
// branch reaches its children but not its siblings. ClipMin and ClipMax mean something only while
// Clipped is set.
struct UiSystem::VisitState {
    float Alpha = 1.0f;
    bool Interactable = true;
    bool Blocks = true;
    bool Clipped = false;
    glm::vec2 ClipMin{0.0f}, ClipMax{0.0f};
    float Grey = 0.0f;
    float Dim = 1.0f;
};

namespace {
bool ProbeUi(void* self, glm::vec2 screen) { return static_cast<UiSystem*>(self)->IsOverUi(screen); }
} // namespace

UiSystem::UiSystem(World& world) : _world(world) {
    world.EnsureService<Input>(); // its input hook runs before ours
    _inputHook = world.AddPhaseHook(Phase::Input, [this] { RouteInput(); });
    _renderHook = world.AddPhaseHook(Phase::Render, [this] { Layout(); });
    // Hidden canvases too: a sign over an enemy's head may first show in a fight.
    _readyHook = world.AddPhaseHook(Phase::SceneReady, [this] {
        for (Canvas* c : _world.FindLoadedObjectsOfType<Canvas>(true)) Prepare(c->Owner());
    });
    _canvases.reserve(8);
    _order.reserve(8);
    _presses.reserve(10);
    EventSystem::SetUiProbe(&ProbeUi, this);
}

UiSystem::~UiSystem() {
    // The probe and the hooks all hold a bare this, so they have to go before the object does.
    EventSystem::ClearUiProbe(this);
    _world.RemovePhaseHook(_inputHook);
    _world.RemovePhaseHook(_renderHook);
    _world.RemovePhaseHook(_readyHook);
}

void UiSystem::Add(Canvas* canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), canvas) == _canvases.end()) _canvases.push_back(canvas);
    Sort();
}

void UiSystem::Remove(Canvas* canvas) {
    std::erase(_canvases, canvas);
    Sort();
}

void UiSystem::Sort() {
    // Starting again from the order of registration makes ties fall the same way each time:
    // canvases with equal keys stay in the order they were added. The mode is compared before
    // SortOrder, so a world canvas with order 100 still comes before a screen canvas with order 0.
    _order.assign(_canvases.begin(), _canvases.end());
    // Insertion sort: stable, and no memory of its own.
    auto key = [](const Canvas* c) { return std::pair(c->Mode == CanvasMode::Screen ? 1 : 0, c->SortOrder); };
    for (size_t i = 1; i < _order.size(); ++i)
        for (size_t j = i; j > 0 && key(_order[j]) < key(_order[j - 1]); --j) std::swap(_order[j], _order[j - 1]);
}

// Climbs to the root of the hierarchy without stopping at a canvas, unlike Handlers. A disabled
// group has no say.
bool UiSystem::GroupsInteractable(const GameObject& object) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        for (auto& c : t->Owner().Components())
            if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->Enabled() && !g->Interactable) return false;
    return true;
}

void UiSystem::SortParts(RectTransform& rect) {
    const GameObject& o = rect.Owner();
    // The casts below run only when the object's component list has changed, so callers may ask at
    // every layout. Whether a part is enabled is not cached: the readers test that themselves.
    if (rect._partsVersion == o.ComponentsVersion()) return;
    rect._partsVersion = o.ComponentsVersion();
    rect._parts.clear();
    rect._anchor = rect._gradient = rect._fit = rect._portrait = nullptr;
    using Kind = RectTransform::PartKind;
    for (auto& c : o.Components()) {
        Component* comp = c.get();
        // A component gets the first kind that matches, and the list keeps component order. Visit
        // depends on that order: it takes the first graphic, but the last scroll view and the last
        // enabled layout group.
        if (dynamic_cast<CanvasGroup*>(comp)) rect._parts.push_back({Kind::Group, comp});
        else if (dynamic_cast<UIEffect*>(comp)) rect._parts.push_back({Kind::Effect, comp});
        else if (dynamic_cast<Graphic*>(comp)) rect._parts.push_back({Kind::Graphic, comp});
        else if (dynamic_cast<ScrollView*>(comp)) rect._parts.push_back({Kind::Scroll, comp});
        else if (dynamic_cast<LayoutGroup*>(comp)) rect._parts.push_back({Kind::Layout, comp});
        // Direct pointers for what is needed outside the element's own visit: by its parent's
        // loop, by Place and by BuildDrawList. The first component of each type wins.
        if (!rect._anchor && dynamic_cast<UIScreenAnchor*>(comp)) rect._anchor = comp;
        if (!rect._gradient && dynamic_cast<UIGradient*>(comp)) rect._gradient = comp;
        if (!rect._fit && dynamic_cast<LayoutGroup*>(comp)) rect._fit = comp;
        if (!rect._portrait && dynamic_cast<PortraitRect*>(comp)) rect._portrait = comp;
    }
}

void UiSystem::Prepare(GameObject& object) {
    Canvas* canvas = nullptr;
    for (Transform* t = &object.GetTransform(); t && !canvas; t = t->Parent())
        canvas = t->Owner().GetComponent<Canvas>();
    if (!canvas) return;
    size_t elements = 0;
    auto visit = [&](auto& self, Transform& t) -> void {
        if (auto* rect = t.Owner().GetComponent<RectTransform>()) {
            SortParts(*rect);
            ++elements;
        }
        for (Transform* child : t.Children()) self(self, *child);
    };
    // Counts hidden elements as well, so the room reserved covers the whole subtree being shown at
    // once.
    visit(visit, canvas->GetTransform());
    canvas->_elements.reserve(elements);
}

void UiSystem::Layout() {
    Sort(); // sort orders may have changed
    for (Canvas* c : _order)
        if (c->IsActiveAndEnabled()) LayoutCanvas(*c);
}

void UiSystem::LayoutCanvas(Canvas& canvas) {
    // Cleared before the early return, so a canvas without a rect keeps no stale elements to draw
    // or hit.
    canvas._elements.clear();
    RectTransform* rt = canvas.Rect();
    if (!rt) return;
    Transform& t = canvas.GetTransform();
    _portrait = false;
    if (canvas.Mode == CanvasMode::Screen) {
        // At least 1 by 1 pixel, so a window of zero size does not lead to a canvas of zero size.
        glm::vec2 screen(static_cast<float>(std::max(Screen::Width(), 1)),
                         static_cast<float>(std::max(Screen::Height(), 1)));
        _portrait = screen.y > screen.x;
        float s = canvas.ScaleFor(screen);
        canvas._scale = s;
        // The size is in canvas units and the transform's scale turns it back into pixels: a
        // 1920x1080 screen at scale 1.5 is laid out as 1280x720. Putting the transform at pivot
        // times screen brings the bottom-left corner to pixel (0, 0), so _world maps straight to
        // screen pixels.
        rt->_size = screen / s;
        t.SetPosition(glm::vec3(rt->Pivot * screen, 0.0f));
        t.SetRotation(glm::quat(1, 0, 0, 0));
        t.SetLocalScale({s, s, 1.0f});
    } else {
        canvas._scale = 1.0f;
        // A world canvas keeps the transform it was given; only its size is taken from the rect.
        rt->_size = glm::max(rt->SizeDelta, glm::vec2(0.0f));
    }
    rt->_world = t.LocalToWorld();
    rt->_laidOut = t.LocalPosition();
    rt->_hasLaidOut = true;
    Visit(canvas, *rt, VisitState{});
}

// Needs the parent's _size and _world to be final, so parents are placed before their children. In
// a parent 200 wide with pivot 0.5, anchors 0 to 1 and a SizeDelta of -20 give a0 = -100, a1 = 100
// and a width of 180; with the child's pivot at 0.5, ref is 0, which leaves a margin of 10 on each
// side.
void UiSystem::Place(RectTransform& parent, RectTransform& child) {
    glm::vec2 psize = parent._size;
    glm::vec2 pmin = -parent.Pivot * psize;
    glm::vec2 a0 = pmin + child.AnchorMin * psize, a1 = pmin + child.AnchorMax * psize;
    glm::vec2 size = (a1 - a0) + child.SizeDelta;
    if (size.x < 0.0f || size.y < 0.0f) {
        if (!child._warnedSize)
            Log::Warning("[ui] " + child.Owner().Path() + " has a negative size: it is drawn empty");
        child._warnedSize = true;
        size = glm::max(size, glm::vec2(0.0f));
    }
    glm::vec2 ref = a0 + (a1 - a0) * child.Pivot;
    Transform& t = child.GetTransform();
    SortParts(child);
    auto* anchor = static_cast<UIScreenAnchor*>(child._anchor);
    // Runs before the local position is read below, because a visible anchor's position replaces
    // AnchoredPosition outright instead of being added to it.
    if (anchor && anchor->Enabled()) anchor->Place();
    else child._culled = false;
    glm::vec3 local = t.LocalPosition();
    if (anchor && anchor->Enabled() && anchor->Visible()) child.AnchoredPosition = glm::vec2(local) - ref;
    // Whatever moved the transform since the last layout moved the element.
    else if (child._hasLaidOut && (local.x != child._laidOut.x || local.y != child._laidOut.y))
        child.AnchoredPosition += glm::vec2(local.x - child._laidOut.x, local.y - child._laidOut.y);
    glm::vec3 want(ref + child.AnchoredPosition, local.z);
    t.SetLocalPosition(want);
    // Remembered so that the next layout can tell its own write from a move made elsewhere. If
    // something shifts x from 30 to 35 in between, AnchoredPosition.x grows by 5 and the element
    // stays where it was moved.
    child._laidOut = want;
    child._hasLaidOut = true;
    child._size = size;
    child._world = parent._world * t.LocalMatrix();
}

void UiSystem::Visit(Canvas& canvas, RectTransform& rect, VisitState st) {
    GameObject& o = rect.Owner();
    Graphic* graphic = nullptr;
    ScrollView* scroll = nullptr;
    LayoutGroup* group = nullptr;
    SortParts(rect);
    using Kind = RectTransform::PartKind;
    for (const RectTransform::Part& part : rect._parts) {
        switch (part.Kind) {
        case Kind::Group:
            if (auto* g = static_cast<CanvasGroup*>(part.Which); g->Enabled()) {
                // Nested groups multiply, so 0.5 inside 0.5 shows at 0.25. The two flags can only
                // be switched off on the way down: an inner group cannot switch back on what an
                // outer one switched off.
                st.Alpha *= std::clamp(g->Alpha, 0.0f, 1.0f);
                st.Interactable = st.Interactable && g->Interactable;
                st.Blocks = st.Blocks && g->BlocksRaycasts;
            }
            break;
        case Kind::Effect:
            if (auto* e = static_cast<UIEffect*>(part.Which); e->Enabled()) {
                // The strongest grey wins, while dimming adds up: two nested effects with Dim 0.6
                // leave 0.36 of the brightness.
                st.Grey = std::max(st.Grey, std::clamp(e->Grey, 0.0f, 1.0f));
                st.Dim *= std::clamp(e->Dim, 0.0f, 1.0f);
            }
            break;
        case Kind::Graphic:
            if (!graphic) graphic = static_cast<Graphic*>(part.Which);
            break;
        case Kind::Scroll: scroll = static_cast<ScrollView*>(part.Which); break;
        case Kind::Layout:
            if (part.Which->Enabled()) group = static_cast<LayoutGroup*>(part.Which);
            break;
        }
    }
    // Added before its children, so they draw over it and are hit first. It is also added before
    // the scroll clip below is set, so a scroll view's own graphic is not cut by its own box.
    canvas._elements.push_back(
        {&rect, graphic, st.Alpha, st.Interactable, st.Blocks, st.Clipped, st.ClipMin, st.ClipMax, st.Grey, st.Dim});
    if (scroll) {
        UiRect box = rect.WorldRect();
        // Nested scroll views clip to the part they share. Boxes that do not meet give a Min
        // beyond Max, which contains no point.
        if (st.Clipped) box = box.Intersect({st.ClipMin, st.ClipMax});
        st.Clipped = true;
        st.ClipMin = box.Min;
        st.ClipMax = box.Max;
    }
    // Comes before the loop, so whatever it sets on the children is there when Place reads it.
    if (group) group->Arrange(rect, rect._size);
    for (Transform* ct : o.GetTransform().Children()) {
        GameObject& co = ct->Owner();
        // Skipping an inactive child leaves out its whole subtree; a child without a RectTransform
        // is left out the same way.
        if (!co.ActiveSelf()) continue;
        auto* child = co.GetComponent<RectTransform>();
        if (!child) continue;
        SortParts(*child);
        if (auto* shape = static_cast<PortraitRect*>(child->_portrait); shape && shape->Enabled())
            shape->Apply(*child, _portrait);
        if (auto* fit = static_cast<LayoutGroup*>(child->_fit); fit && fit->Enabled() && fit->FitContent) {
            glm::vec2 anchorBox = (child->AnchorMax - child->AnchorMin) * rect._size;
            // Needed works with full sizes, while SizeDelta is what is added to the anchor box.
            // With a 300 wide anchor box and a SizeDelta of -20 it is handed 280; if it answers
            // 350, SizeDelta becomes 50 and Place arrives at 350 again. This follows the portrait
            // step, which may change the rect, and precedes PlaceContent, which reads the new
            // SizeDelta.
            child->SizeDelta = fit->Needed(*child, child->SizeDelta + anchorBox) - anchorBox;
        }
        if (scroll && scroll->Content == child) scroll->PlaceContent(rect._size, child->SizeDelta);
        Place(rect, *child);
        if (child->_culled) continue;
        Visit(canvas, *child, st);
    }
}

namespace {
// The point of the element's plane under a screen point, seen straight on: the 2D part of its
// matrix inverted, far cheaper than the whole matrix for every element at every hit test.
bool ScreenToLocal(const glm::mat4& m, glm::vec2 p, glm::vec2& out) {
    // glm indexes by column first, so m[1][0] is the x part of the local y axis.
    float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    float det = a * d - b * c;
    if (std::abs(det) < 1e-12f) return false; // seen edge-on
    glm::vec2 q = p - glm::vec2(m[3]);
    out = {(d * q.x - b * q.y) / det, (a * q.y - c * q.x) / det};
    return true;
}

// An element kind of its canvas (the type is the canvas's own).
template <class Element> bool CatchesFingers(const Element& e) {
    return e.Blocks && e.Graphics && e.Graphics->RaycastTarget && e.Graphics->IsActiveAndEnabled();
}
} // namespace

RectTransform* UiSystem::Raycast(glm::vec2 p) const {
    // Screen canvases sit over the scene: the topmost one hit wins.
    for (size_t ci = _order.size(); ci-- > 0;) {
        const Canvas* c = _order[ci];
        if (c->Mode != CanvasMode::Screen || !c->IsActiveAndEnabled()) continue;
        for (size_t i = c->_elements.size(); i-- > 0;) {
            const Canvas::Element& e = c->_elements[i];
            if (!CatchesFingers(e)) continue;
            // The clip box is in screen pixels and is tested against the raw point. The element's
            // own box is tested in local space, so turned and scaled elements are hit where they
            // are drawn.
            if (e.Clipped && !UiRect{e.ClipMin, e.ClipMax}.Contains(p)) continue;
            glm::vec2 local;
            if (ScreenToLocal(e.Rect->_world, p, local) && e.Rect->LocalRect().Contains(local)) return e.Rect;
        }
    }
    return RaycastWorld(p);
}

RectTransform* UiSystem::RaycastWorld(glm::vec2 p) const {
    // World canvases are in the scene: the ray from the main camera through the finger meets
    // the nearest one first; within a canvas, later elements draw over earlier ones.
    Camera* camera = Camera::Main();
    if (!camera) return nullptr;
    const Ray ray = camera->ScreenPointToRay(p);
    RectTransform* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (const Canvas* c : _order) {
        if (c->Mode != CanvasMode::World || !c->IsActiveAndEnabled()) continue;
        for (size_t i = c->_elements.size(); i-- > 0;) {
            const Canvas::Element& e = c->_elements[i];
            if (!CatchesFingers(e)) continue;
            // A world element can face any way, so the full inverse is needed here, unlike in
            // ScreenToLocal.
            glm::mat4 toLocal = glm::inverse(e.Rect->_world);
            glm::vec3 origin = glm::vec3(toLocal * glm::vec4(ray.Origin, 1.0f));
            glm::vec3 direction = glm::vec3(toLocal * glm::vec4(ray.Direction, 0.0f));
            if (std::abs(direction.z) < 1e-6f) continue; // seen edge-on
            // The local direction is deliberately not normalised, which keeps distances comparable
            // between elements of any scale. The element's plane is local z = 0: an origin at z =
            // -10 with a direction of z = 2 meets it at 5.
            float distance = -origin.z / direction.z;    // the same along the world ray
            // Drops planes behind the ray's origin. At equal distance the element found first
            // stays, which within a canvas is the one drawn later.
            if (distance <= 0.0f || (nearest && distance >= nearestDistance)) continue;
            glm::vec3 hit = origin + direction * distance;
            if (!e.Rect->LocalRect().Contains(glm::vec2(hit))) continue;
            glm::vec3 at = ray.GetPoint(distance);
            if (e.Clipped && !UiRect{e.ClipMin, e.ClipMax}.Contains(glm::vec2(at))) continue;
            nearest = e.Rect;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void UiSystem::Handlers(const RectTransform* hit, Component** target, ScrollView** scroll) const {
    *target = nullptr;
    *scroll = nullptr;
    // The two searches are independent, and each keeps the nearest match. A button inside a scroll
    // view gives both, and RouteInput then decides by how far the finger moves. The climb includes
    // the canvas's own object and ends there; without a hit both stay null.
    for (const Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent()) {
        for (auto& c : t->Owner().Components()) {
            if (!*target && dynamic_cast<IPointerTarget*>(c.get()) && c->IsActiveAndEnabled()) *target = c.get();
            if (!*scroll)
                if (auto* sv = dynamic_cast<ScrollView*>(c.get()); sv && sv->IsActiveAndEnabled()) *scroll = sv;
        }
        if (t->Owner().GetComponent<Canvas>()) break;
    }
}

Component* UiSystem::PressTargetAt(glm::vec2 screen) const {
    Component* target;
    ScrollView* scroll;
    Handlers(Raycast(screen), &target, &scroll);
    return target;
}

bool UiSystem::Reaches(const Component& widget) {
    auto* rt = widget.Owner().GetComponentInParent<RectTransform>();
    Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
    // Only screen canvases are tested; a widget on a world canvas, or on none, counts as
    // reachable.
    if (!canvas || canvas->Mode != CanvasMode::Screen) return true;
    Layout();
    if (rt->Culled()) return false;
    // On a screen canvas _world yields screen pixels, so the centre can go straight to the hit
    // test.
    glm::vec2 centre = glm::vec2(rt->_world * glm::vec4(rt->LocalRect().Center(), 0.0f, 1.0f));
    return PressTargetAt(centre) == &widget;
}

// A null releasedAt means the press was cancelled: the widget gets PointerUp but no click. The
// target is looked up through its Ref, since it may have gone while the finger was down.
void UiSystem::EndPress(Press& p, const glm::vec2* releasedAt) {
    if (ScrollView* sv = p.Scroll.Get(); sv && p.Dragging) sv->EndDrag();
    Component* c = p.Target.Get();
    auto* target = c ? dynamic_cast<IPointerTarget*>(c) : nullptr;
    if (!target) return;
    target->PointerUp();
    // Asked again at release, because the widget may have been covered or switched off during the
    // press. PointerUp has already been sent by then, whether or not a click follows.
    if (releasedAt && !p.Dragging && PressTargetAt(*releasedAt) == c && target->IsInteractable() &&
        GroupsInteractable(c->Owner()))
        target->PointerClick();
}

void UiSystem::RouteInput() {
    if (!EventSystem::Current()) {
        for (auto& p : _presses) EndPress(p, nullptr);
        _presses.clear();
        return;
    }
    Input& input = _world.EnsureService<Input>();
    for (const Finger& f : input.Fingers()) {
        if (f.Down) {
            Press p;
            p.Finger = f.Id;
            p.Start = f.ScreenPosition;
            RectTransform* hit = Raycast(f.ScreenPosition);
            Component* target;
            ScrollView* scroll;
            Handlers(hit, &target, &scroll);
            // Only the widget is dropped, not the scroll view, so a list can still be dragged by a
            // button that is switched off. The press does not pass to a widget further up either.
            if (target &&
                (!dynamic_cast<IPointerTarget*>(target)->IsInteractable() || !GroupsInteractable(target->Owner())))
                target = nullptr;
            if (target) dynamic_cast<IPointerTarget*>(target)->PointerDown();
            p.Target = target;
            p.Scroll = scroll;
            // Turns finger movement into canvas units: at scale 1.5 a move of 30 pixels drags the
            // content by 20. The lower bound keeps the divisions below away from zero.
            if (Canvas* c = hit ? hit->GetCanvas() : nullptr) p.Scale = std::max(c->ScaleFactor(), 1e-4f);
            if (target || scroll) _presses.push_back(std::move(p));
        }
        // Looked up after the push above, so a finger that goes down and up within one frame still
        // gets its click.
        auto it = std::find_if(_presses.begin(), _presses.end(), [&](const Press& p) { return p.Finger == f.Id; });
        if (it == _presses.end()) continue;
        Press& p = *it;
        if (!f.Down && !p.Dragging && p.Scroll && glm::distance(f.ScreenPosition, p.Start) > DRAG_DISTANCE) {
            p.Dragging = true;
            p.Scroll->BeginDrag();
            // The widget is let go without a click, and the reset keeps the later release from
            // clicking it.
            if (Component* c = p.Target.Get()) dynamic_cast<IPointerTarget*>(c)->PointerUp();
            p.Target.Reset();
            // The part of the move before the drag began counts too.
            p.Scroll->Drag((f.ScreenPosition - p.Start) / p.Scale, Time::UnscaledDeltaTime());
        } else if (p.Dragging) {
            if (ScrollView* sv = p.Scroll.Get()) sv->Drag(f.ScreenDelta / p.Scale, Time::UnscaledDeltaTime());
        } else if (Component* c = p.Target.Get()) {
            // Sliding off the widget does not end the press: it is told the finger is elsewhere,
            // and coming back before lifting still clicks.
            dynamic_cast<IPointerTarget*>(c)->PointerHeld(PressTargetAt(f.ScreenPosition) == c);
        }
        if (f.Up) {
            // p refers into _presses, so the press is finished before it is erased.
            EndPress(p, &f.ScreenPosition);
            _presses.erase(it);
        }
    }
}

void UiSystem::BuildDrawList(UiDrawList& out) {
    out.Clear();
    for (Canvas* c : _order) {
        if (!c->IsActiveAndEnabled()) continue;
        bool world = c->Mode == CanvasMode::World;
        if (world && !Camera::Main()) {
            if (!c->_warnedCamera)
                Log::Warning("[ui] world canvas " + c->Owner().Path() + " has no camera to be seen through: not drawn");
            c->_warnedCamera = true;
            continue;
        }
        for (const Canvas::Element& e : c->_elements) {
            Graphic* g = e.Graphics;
            // Fully transparent elements are skipped here only; CatchesFingers does not look at
            // alpha, so they can still take a touch.
            if (!g || !g->IsActiveAndEnabled() || e.Alpha <= 0.0f) continue;
            auto* gradient = static_cast<UIGradient*>(e.Rect->_gradient);
            if (gradient && !gradient->Enabled()) gradient = nullptr;
            UiRect box = e.Rect->LocalRect();
            // Depth testing applies to world canvases alone, whatever DepthTest says on a screen
            // canvas.
            UiPainter painter(out, e.Rect->_world, box, e.Alpha, gradient, e.Grey, e.Dim, e.Clipped, e.ClipMin,
                              e.ClipMax, world, world && c->DepthTest);
            g->Populate(painter, box, c->_scale);
        }
    }
    // A batch left open with nothing in it draws nothing.
    std::erase_if(out.Batches, [](const UiBatch& b) { return b.Count == 0; });
}

} // namespace engine
