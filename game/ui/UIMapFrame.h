#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {
class RectTransform;
class VirtualCamera;
} // namespace engine
class UIMapPlaces;

// Frames the map's shot for the screen's shape. The rig keeps its pitch and backs away along
// its offset until every place within reach (ring, name tag and price marker) lies in View, the
// part of the screen the menu's bars leave free, and no place whose row shows is cut at a side;
// the shot slides ahead so the place the player stands on sits at the bottom of View and the
// places to come fill the rest. It frames again when the free box or the places change.
class UIMapFrame : public engine::Component {
public:
    engine::VirtualCamera* Rig = nullptr;
    UIMapPlaces* Places = nullptr;
    engine::RectTransform* View = nullptr;    // the screen area the map may use
    std::vector<engine::RectTransform*> Over; // more elements over the map (the active ones count)
    float MaxPullBack = 4.0f;                 // the offset grows at most this many times
    float Margin = 8.0f;                      // screen pixels kept clear inside the free box
    // On a screen taller than wide the shot looks down this steeply (degrees; 0 keeps the
    // rig's own pitch): the rows ahead spread over the height instead of crowding at the top.
    float UprightPitch = 0.0f;

    // The free screen box of the last framing (pixels, bottom-left origin) and its pull-back.
    glm::vec2 FreeMin() const { return _freeMin; }
    glm::vec2 FreeMax() const { return _freeMax; }
    float PullBack() const { return _pullBack; }
    bool Framed() const { return _key != 0; }
    // Frames now, whatever changed.
    void Frame();

    void OnCreate() override;
    void OnLateUpdate() override;

private:
    struct Mark {
        glm::vec3 World{0.0f};
        glm::vec2 Half{0.0f};  // screen pixels either side (a name tag's box)
        glm::vec2 Shift{0.0f}; // screen pixels
        bool Reach = false;    // must lie inside; otherwise only kept off the sides
    };
    size_t Key() const;
    bool FreeBox(glm::vec2& min, glm::vec2& max) const;
    void Collect();
    // Screen pixels of a world point seen from the camera at `at`; z is the depth.
    glm::vec3 Project(const glm::vec3& at, const glm::vec3& world) const;
    glm::vec3 CameraAt(float pull, float slide) const;
    // How far the shot slides ahead for the lowest mark in reach to sit on the box's bottom.
    float Slide(float pull) const;
    bool Fits(float pull, float slide) const;

    // Shows the tags that lie inside the free box and clear of each other (those of the places
    // in reach first); the rest wait until their places come into the view.
    void ShowTags();
    struct TagSpot {
        engine::UiRect Box;
        int Rank = 2; // 0 the current place, 1 in reach, 2 the rest
        bool Fits = false, Shown = false;
    };
    std::vector<TagSpot> _tags;
    std::vector<int> _order;

    glm::vec3 _rigOffset{0.0f}, _base{0.0f}, _home{0.0f};
    glm::quat _rigRotation{1.0f, 0.0f, 0.0f, 0.0f}, _rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _side = 0.0f;
    std::vector<Mark> _marks;
    glm::vec2 _freeMin{0.0f}, _freeMax{0.0f};
    float _pullBack = 1.0f;
    size_t _key = 0; // what the last framing saw; 0 before the first
};
