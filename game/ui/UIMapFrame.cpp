/*
 * Finds the camera offset that fits the map's places into the free part of the screen, then hides
 * name tags that would leave it or overlap. Each late update compares a hash of the screen, the
 * free box and the places with the last one and frames again on a difference. Framing turns the
 * places into marks, projects them for a trial offset and bisects the pull-back, with an inner
 * bisection of the slide at each trial. Slide and Fits read the rotation, base, home, side, marks
 * and free box, so Frame sets all of these first.
 */
#include "game/ui/UIMapFrame.h"

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreenAnchor.h"
#include "game/map/MapCenterLimit.h"
#include "game/map/MapNode.h"
#include "game/ui/UIMapPlaces.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

DM_REGISTER(UIMapFrame) {
    engine::RegisterComponent<UIMapFrame>("UIMapFrame")
        .Field("Rig", &UIMapFrame::Rig)
        .Field("Places", &UIMapFrame::Places)
        .Field("View", &UIMapFrame::View)
        .Field("Over", &UIMapFrame::Over)
        .Field("MaxPullBack", &UIMapFrame::MaxPullBack)
        .Field("Margin", &UIMapFrame::Margin)
        .Field("UprightPitch", &UIMapFrame::UprightPitch);
}

namespace {
constexpr float NEAR_DEPTH = 0.5f;
constexpr int STEPS = 28; // halvings of each search: far below a pixel

// The result depends on the order of the calls, so the same values hashed in another order give
// another key.
void HashIn(size_t& key, long long v) {
    key ^= std::hash<long long>{}(v) + 0x9e3779b97f4a7c15ULL + (key << 6) + (key >> 2);
}

// The four corners of an element's box in the world, from its own transform: a marker that is
// hidden has not been laid out, but its box is what it will take once shown.
void Corners(const engine::GameObject& o, glm::vec3 out[4]) {
    auto* rt = o.GetComponent<engine::RectTransform>();
    glm::vec2 size = rt ? rt->SizeDelta : glm::vec2(0.0f), pivot = rt ? rt->Pivot : glm::vec2(0.5f);
    // The pivot is the local origin: a size of 100 by 40 with pivot (0.5, 0) spans x from -50 to
    // 50 and y from 0 to 40. Without a RectTransform all four corners fall on the object's origin.
    glm::vec2 lo = -pivot * size, hi = (glm::vec2(1.0f) - pivot) * size;
    const glm::mat4 m = o.GetTransform().LocalToWorld();
    const glm::vec2 at[4] = {lo, {hi.x, lo.y}, {lo.x, hi.y}, hi};
    for (int i = 0; i < 4; ++i) out[i] = glm::vec3(m * glm::vec4(at[i], 0.0f, 1.0f));
}
// Where a name tag hangs in the world, its half size and its shift in screen pixels.
bool TagBox(engine::GameObject* tag, glm::vec3& world, glm::vec2& half, glm::vec2& shift) {
    auto* anchor = tag ? tag->GetComponent<engine::UIScreenAnchor>() : nullptr;
    auto* rt = tag ? tag->GetComponent<engine::RectTransform>() : nullptr;
    if (!anchor || !rt) return false;
    engine::Canvas* canvas = rt->GetCanvas();
    // The canvas scale turns layout units into screen pixels, the unit that the free box and
    // Project use.
    half = rt->SizeDelta * 0.5f * (canvas ? canvas->ScaleFactor() : 1.0f);
    world = (anchor->Target ? anchor->Target->Position() : glm::vec3(0.0f)) + anchor->WorldOffset;
    shift = anchor->ScreenOffset;
    return true;
}
} // namespace

void UIMapFrame::OnCreate() {
    if (!Rig) return;
    // The frame takes the rig's aim over: it looks along its offset onto the centre, and keeps
    // that pitch however far it backs away or slides.
    _rigOffset = _base = Rig->FollowOffset;
    if (glm::dot(_base, _base) > 1e-6f) _rigRotation = engine::Transform::LookRotation(-_base);
    else _rigRotation = Rig->GetTransform().Rotation();
    _rotation = _rigRotation;
    Rig->LookAt = nullptr;
    Rig->GetTransform().SetRotation(_rotation);
}

void UIMapFrame::ShowTags() {
    engine::Camera* camera = engine::Camera::Main();
    // A zero key means there is no valid free box to test against, so the tags stay as they are.
    if (!camera || !Places || _key == 0) return;
    const int n = Places->Labelled();
    _tags.resize(static_cast<size_t>(n));
    _order.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        TagSpot& t = _tags[static_cast<size_t>(i)];
        _order[static_cast<size_t>(i)] = i;
        // Cleared before the early exit below: an entry skipped there keeps its old box and rank
        // in the sort, but is neither shown nor able to block another tag.
        t.Fits = false;
        glm::vec3 at;
        glm::vec2 half, shift;
        MapNode* node = Places->PlaceAt(i);
        if (!node || !TagBox(Places->TagAt(i), at, half, shift)) continue;
        // This is the live camera, not the framed shot that Project models, so the tags follow a
        // drag of the view.
        glm::vec3 p = camera->WorldToScreenPoint(at);
        glm::vec2 c(p.x + shift.x, p.y + shift.y);
        t.Box = {c - half, c + half};
        t.Rank = node->Current ? 0 : (node->IsPossible() || node->IsSelected()) && !node->IsBurned() ? 1 : 2;
        // Half a tag of slack below: a tag under the ride row still names a place one can see.
        t.Fits = p.z > 0.0f && t.Box.Min.x >= _freeMin.x - Margin && t.Box.Max.x <= _freeMax.x + Margin &&
                 t.Box.Max.y <= _freeMax.y + Margin && t.Box.Min.y >= 0.0f;
    }
    // The places in reach first, then the nearer rows: a tag that would lie on one already shown
    // waits until a drag or the next day moves them apart.
    std::sort(_order.begin(), _order.end(), [this](int a, int b) {
        const TagSpot &x = _tags[static_cast<size_t>(a)], &y = _tags[static_cast<size_t>(b)];
        return x.Rank != y.Rank ? x.Rank < y.Rank : x.Box.Min.y < y.Box.Min.y;
    });
    constexpr float GAP = 2.0f;
    // Greedy pass in sorted order: a tag is tested only against earlier ones, whose Shown is
    // already decided in this pass. Boxes must be GAP apart on at least one axis, so beside a tag
    // ending at x = 200 the next may start at 202.
    for (size_t k = 0; k < _order.size(); ++k) {
        TagSpot& t = _tags[static_cast<size_t>(_order[k])];
        bool shown = t.Fits;
        for (size_t j = 0; shown && j < k; ++j) {
            const TagSpot& o = _tags[static_cast<size_t>(_order[j])];
            shown = !o.Shown || t.Box.Min.x >= o.Box.Max.x + GAP || o.Box.Min.x >= t.Box.Max.x + GAP ||
                    t.Box.Min.y >= o.Box.Max.y + GAP || o.Box.Min.y >= t.Box.Max.y + GAP;
        }
        t.Shown = shown;
        engine::GameObject* tag = Places->TagAt(_order[k]);
        if (tag && tag->ActiveSelf() != shown) tag->SetActive(shown);
    }
}

bool UIMapFrame::FreeBox(glm::vec2& min, glm::vec2& max) const {
    if (!View || !View->Owner().ActiveInHierarchy()) return false;
    engine::UiRect r = View->WorldRect();
    min = r.Min;
    max = r.Max;
    // A bar trims the side its own centre lies on. In a view from 0 to 1000, a bar at 900 to 1000
    // lowers the top to 900 and one at 0 to 150 lifts the bottom to 150; a Margin of 8 then leaves
    // 158 to 892.
    const float middle = (min.y + max.y) * 0.5f;
    for (engine::RectTransform* over : Over) {
        if (!over || !over->Owner().ActiveInHierarchy()) continue;
        engine::UiRect o = over->WorldRect();
        if (o.Max.x <= o.Min.x || o.Max.y <= o.Min.y) continue; // not laid out yet
        if ((o.Min.y + o.Max.y) * 0.5f > middle) max.y = std::min(max.y, o.Min.y);
        else min.y = std::max(min.y, o.Max.y);
    }
    min += glm::vec2(Margin);
    max -= glm::vec2(Margin);
    return max.x > min.x && max.y > min.y;
}

size_t UIMapFrame::Key() const {
    glm::vec2 min, max;
    if (!Rig || !Places || Places->Labelled() == 0 || !FreeBox(min, max)) return 0;
    size_t key = 1;
    // Rounded to whole pixels, so jitter below a pixel seldom triggers a new framing.
    for (float v : {min.x, min.y, max.x, max.y}) HashIn(key, std::lround(v));
    HashIn(key, engine::Screen::Width() * 100000LL + engine::Screen::Height());
    // Index times 16 leaves the low bits for the state flags: place 2, when possible, hashes 2 *
    // 16 + 2 = 34.
    for (int i = 0; i < Places->Labelled(); ++i)
        if (MapNode* node = Places->PlaceAt(i))
            HashIn(key, i * 16 + (node->Current ? 1 : 0) + (node->IsPossible() ? 2 : 0) + (node->IsBurned() ? 8 : 0));
    // Zero is kept for "cannot frame", so a hash that happens to be 0 becomes 1.
    return key ? key : 1;
}

void UIMapFrame::Collect() {
    _marks.clear();
    for (int i = 0; i < Places->Labelled(); ++i) {
        MapNode* node = Places->PlaceAt(i);
        if (!node || (node->IsBurned() && !node->Current)) continue;
        const bool reach = node->Current || node->IsPossible() || node->IsSelected();
        glm::vec3 corners[4];
        if (node->Circle) {
            Corners(node->Circle->Owner(), corners);
            // Ring corners are world points with no half size, so they draw together as the camera
            // backs away. A name tag keeps its size on screen and therefore carries its half size
            // in pixels.
            for (auto& c : corners) _marks.push_back({c, {}, {}, reach});
        } else {
            _marks.push_back({node->GetTransform().Position(), {}, {}, reach});
        }
        // The price marker shows over a place once it is chosen: in reach, room for it.
        if (reach && !node->Current && node->Point) {
            Corners(node->Point->Owner(), corners);
            for (auto& c : corners) _marks.push_back({c, {}, {}, true});
        }
        Mark tag;
        tag.Reach = reach;
        if (TagBox(Places->TagAt(i), tag.World, tag.Half, tag.Shift)) _marks.push_back(tag);
    }
}

glm::vec3 UIMapFrame::Project(const glm::vec3& at, const glm::vec3& world) const {
    glm::vec3 q = glm::inverse(_rotation) * (world - at);
    const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
    const float tanHalf = std::tan(glm::radians(Rig->FieldOfView) * 0.5f);
    // At or behind the camera the division would blow up or mirror the point, so only the depth in
    // z is meaningful here; Fits checks it before using x and y.
    if (q.z <= 1e-4f) return {0.0f, 0.0f, q.z};
    // FieldOfView is the vertical angle. At 90 degrees tanHalf is 1, so on a screen 1000 high a
    // point 5 up and 10 deep lands at 1000 * (0.5 + 0.25) = 750.
    return {w * (0.5f + 0.5f * q.x / (q.z * tanHalf * (w / h))), h * (0.5f + 0.5f * q.y / (q.z * tanHalf)), q.z};
}

glm::vec3 UIMapFrame::CameraAt(float pull, float slide) const {
    // Side and slide move the camera along world x and z without turning it, so the pitch is the
    // same for every trial.
    return _home + _base * pull + glm::vec3(_side, 0.0f, slide);
}

float UIMapFrame::Slide(float pull) const {
    // The lowest mark in reach, less the box's bottom: falls as the shot slides ahead.
    auto low = [&](float slide) {
        glm::vec3 at = CameraAt(pull, slide);
        float lowest = 1e9f;
        for (const Mark& m : _marks)
            if (m.Reach) lowest = std::min(lowest, Project(at, m.World).y + m.Shift.y - m.Half.y);
        return lowest - _freeMin.y;
    };
    // The search spans three offset lengths either way: a base of length 20 at pull 1 gives -60 to
    // 60. If the crossing lies outside that range, the nearer end is returned.
    const float reach = glm::length(_base) * pull * 3.0f;
    float lo = -reach, hi = reach;
    if (low(lo) < 0.0f) return lo;
    if (low(hi) > 0.0f) return hi;
    for (int i = 0; i < STEPS; ++i) {
        float mid = (lo + hi) * 0.5f;
        (low(mid) > 0.0f ? lo : hi) = mid;
    }
    // The halving keeps the lowest mark on or above the box's bottom at lo, so lo is the side to
    // return.
    return lo;
}

bool UIMapFrame::Fits(float pull, float slide) const {
    glm::vec3 at = CameraAt(pull, slide);
    for (const Mark& m : _marks) {
        glm::vec3 p = Project(at, m.World);
        if (p.z < NEAR_DEPTH) {
            if (m.Reach) return false;
            continue;
        }
        const float x = p.x + m.Shift.x, y = p.y + m.Shift.y;
        if (!m.Reach && (y < _freeMin.y || y > _freeMax.y)) continue; // its row is off the view
        if (x - m.Half.x < _freeMin.x || x + m.Half.x > _freeMax.x) return false;
        // Slide puts the lowest mark right on the bottom edge; the one pixel of slack keeps
        // rounding from rejecting that very shot.
        if (m.Reach && (y + m.Half.y > _freeMax.y || y - m.Half.y < _freeMin.y - 1.0f)) return false;
    }
    return true;
}

void UIMapFrame::Frame() {
    _key = Key();
    // The key is stored even when it is zero, so OnLateUpdate does not call Frame again until the
    // key changes.
    if (_key == 0) return;
    FreeBox(_freeMin, _freeMax);
    const bool upright = engine::Screen::Height() > engine::Screen::Width();
    if (upright && UprightPitch > 0.0f) {
        float pitch = glm::radians(std::clamp(UprightPitch, 1.0f, 89.0f));
        // At a pitch of 60 degrees look is about (0, -0.87, 0.5), and a rig offset of length 20
        // becomes a base of about (0, 17.3, -10): the distance stays, only the angle changes.
        glm::vec3 look(0.0f, -std::sin(pitch), std::cos(pitch));
        _rotation = engine::Transform::LookRotation(look);
        _base = -look * glm::length(_rigOffset);
    } else {
        _rotation = _rigRotation;
        _base = _rigOffset;
    }
    Rig->GetTransform().SetRotation(_rotation);
    if (engine::Transform* centre = Rig->Follow) {
        // Where the centre settles: its limits hold it from the next physics step on.
        if (auto* limit = centre->Owner().GetComponent<MapCenterLimit>()) limit->Clamp();
        _home = centre->Position();
    }
    Collect();
    if (_marks.empty()) return;
    float left = 1e9f, right = -1e9f;
    for (const Mark& m : _marks) {
        left = std::min(left, m.World.x);
        right = std::max(right, m.World.x);
    }
    // Centres the shot between the outermost marks: with marks at x = -4 and 10 and home at 1,
    // side is 3 - 1 = 2.
    _side = (left + right) * 0.5f - _home.x;

    float lo = 1.0f, hi = std::max(1.0f, MaxPullBack);
    float pull = lo;
    if (!Fits(lo, Slide(lo))) {
        pull = hi; // the best there is when nothing fits
        if (Fits(hi, Slide(hi))) {
            // hi holds a pull that fits and lo one that does not, so taking hi ends on the
            // smallest fitting pull found. This relies on a farther camera still fitting once a
            // nearer one does.
            for (int i = 0; i < STEPS; ++i) {
                float mid = (lo + hi) * 0.5f;
                (Fits(mid, Slide(mid)) ? hi : lo) = mid;
            }
            pull = hi;
        }
    }
    _pullBack = pull;
    // The offset is relative to the followed centre, so _home, which CameraAt adds for the trials,
    // is left out.
    Rig->FollowOffset = _base * pull + glm::vec3(_side, 0.0f, Slide(pull));
}

void UIMapFrame::OnLateUpdate() {
    // Framing comes first because ShowTags tests against the free box and key that Frame stores.
    if (Key() != _key) Frame();
    ShowTags();
}
