#pragma once
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
} // namespace engine

// The fight as the player must read it at a glance: health bar, magazine and reserve rounds, a
// red edge and a haptic on every bite (beating while health is low), a hit marker on every hit of
// the player's (white; red on a kill; larger and amber on a headshot) with an impact sound, and
// arrows at the screen's edge for zombies chasing from outside the view.
class UICombatHud : public engine::Component {
public:
    static constexpr float LOW_HEALTH = 0.3f;    // share of the maximum below which the heart beats
    static constexpr float HEARTBEAT = 0.9f;     // seconds between beats
    static constexpr float HURT_SECONDS = 0.45f; // the red edge's fade after a bite
    static constexpr float MARKER_SECONDS = 0.25f;
    static constexpr float ARROW_RANGE = 14.0f; // chasing zombies this near get an arrow

    engine::Image* HealthFill = nullptr;
    engine::Text* HealthLabel = nullptr;
    engine::Text* AmmoLabel = nullptr;
    engine::CanvasGroup* Hurt = nullptr;
    engine::CanvasGroup* HitMarker = nullptr;
    engine::RectTransform* Arrows = nullptr; // its children are the arrows, used in order
    std::shared_ptr<engine::AudioClip> HitSound;

    // What the HUD shows now (tests and QA scripts read these).
    float ShownHealth() const { return _health; }
    float HurtAlpha() const;
    int MarkerKind() const { return _markerKind; } // 0 none, 1 hit, 2 kill, 3 headshot
    int ArrowsShown() const { return _arrowsShown; }

    void OnStart() override;
    void OnLateUpdate() override;

private:
    void ShowHealth(double now);
    void ShowAmmo();
    void ShowHits(double now);
    void ShowArrows();

    float _health = -1.0f;
    double _hurtAt = -100.0;
    double _lastBeat = -100.0;
    int _hitSerial = 0;
    double _markerAt = -100.0;
    int _markerKind = 0;
    int _arrowsShown = 0;
    int _ammoShown = -1, _reserveShown = -1;
    std::vector<engine::Image*> _markerParts;
};
