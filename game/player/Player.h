#pragma once
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "game/enemies/LeapTarget.h"

#include <glm/vec3.hpp>

namespace engine {
class Animator;
class CanvasGroup;
class CapsuleCollider;
class Rigidbody;
class TargetGroup;
} // namespace engine

class Enemy;
class FieldOfView;
class PlayerView;
class SearchAction;

// The player's physics body: what the leaping enemy hunts (tag "Player") and kills on contact.
// It frames the level camera at game start, fails the level when it falls out of the world,
// shows a small fading canvas and holds the current search point. It does not drive the
// level's character.
class Player : public engine::Component, public LeapTarget {
public:
    static constexpr float FALL_HEIGHT = -10.0f;
    static constexpr int FALL_SCORE = 100;
    static constexpr float CANVAS_FADE = 0.8f;
    // Seconds a leaper's look keeps the badge up, and how long each showing holds.
    static constexpr double HUNTED_FOR = 0.5;
    static constexpr float BADGE_HOLD = 1.0f;

    float SpeedNormal = 2.0f;
    PlayerView* Attack = nullptr;
    engine::GameObject* View = nullptr;
    engine::CanvasGroup* Canvas = nullptr;
    bool AI = false;
    bool _aiTarget = false;
    float AIDistance = 4.0f;
    float AIDistanceMax = 20.0f;
    glm::vec3 _aiTargetPosition{0.0f};

    bool Dead() const override { return _dead; }
    engine::GameObject& LeapObject() override { return Owner(); }
    bool Busy() const { return _busy; }
    void SetBusy(bool busy) { _busy = busy; }

    SearchAction* ActiveAction() const { return _interact; }
    // Skips the current search point first (when there is one).
    void SetActiveAction(SearchAction* action);

    // The leaping enemy touched the body.
    void AttackedBy(Enemy* enemy) override;
    // A leaper has the body in its sights: the "!" badge shows while it does.
    void Hunted() override;
    bool HuntedNow() const;
    // Shows the canvas when the view cone sees a target and the body is free.
    void Shoot();
    // Fades the canvas in, keeps it for d seconds, fades it out and hides it.
    void ShowCanvas(float d);

    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;
    void OnFixedUpdate() override;
    void OnDestroy() override;

private:
    void OnGameStart();

    engine::Animator* _animator = nullptr;
    engine::Rigidbody* _rigid = nullptr;
    engine::CapsuleCollider* _collider = nullptr;
    FieldOfView* _fieldOfView = nullptr;
    float _speedMod = 0.0f;
    SearchAction* _interact = nullptr;
    bool _dead = false;
    bool _busy = false;
    engine::TargetGroup* _cmTarget = nullptr;
    float _smTargetRadiusNormal = 10.0f;
    engine::Subscription _gameStart;
    double _huntedAt = -1.0;
    double _badgeUntil = -1.0;
    engine::Subscription _resourcesChange;
};
