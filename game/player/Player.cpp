/*
 * Runs the player's body in the scene: it caches the components on its object, takes a place in
 * the camera's target group, and reacts to a fall, a hunter's look and an enemy's touch. OnCreate
 * prepares the body, OnStart puts it in the group, and the game start signal then animates its
 * framing radius. Only AttackedBy sets _dead, which stops the badge, the fall check and the
 * movement step.
 */
#include "game/player/Player.h"

#include "engine/animation/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/GameBase.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/FieldOfView.h"
#include "game/items/SearchAction.h"
#include "game/level/LevelCamera.h"
#include "game/player/PlayerView.h"

#include <glm/gtc/quaternion.hpp>

namespace {
constexpr float START_RADIUS = 20.0f;
constexpr float FRAME_TIME = 1.5f;
constexpr float BODY_RADIUS = 30.0f;
constexpr float VIEW_RADIUS = 6.0f;
} // namespace

void Player::OnCreate() {
    _animator = Owner().GetComponentInChildren<engine::Animator>(true);
    _rigid = Owner().GetComponent<engine::Rigidbody>();
    _collider = Owner().GetComponent<engine::CapsuleCollider>();
    _fieldOfView = Owner().GetComponent<FieldOfView>();
    if (_rigid) {
        _rigid->FreezeRotation = true;
        _rigid->ContinuousCollision = true;
    }
    if (Attack) Attack->SetPlayer(this);
    // Out of the body's hierarchy, View no longer moves with it; the end of the framing tween
    // places it at the body once.
    if (View) View->GetTransform().SetParent(nullptr, true);
    if (Canvas) {
        Canvas->Alpha = 0.0f;
        Canvas->Owner().SetActive(false);
    }
    _gameStart = GameBase::GameStart.Subscribe([this] { OnGameStart(); });
    // Nothing to redraw on a resources change yet; the subscription keeps the body's place in the list.
    _resourcesChange = GameBase::ResourcesChange.Subscribe([] {});
    Owner().SetTag("Player");
}

void Player::OnStart() {
    auto* group = GetWorld().FindObjectOfType<engine::TargetGroup>();
    // The level camera frames the group; a level scene without one gets it there.
    if (!group)
        if (auto* camera = GetWorld().FindObjectOfType<LevelCamera>())
            group = camera->Owner().AddComponent<engine::TargetGroup>();
    if (!group) return;
    // The body replaces the first member: a group that held one ends with the body at index 0, the
    // entry whose radius OnGameStart animates.
    if (!group->Targets.empty()) group->Targets.erase(group->Targets.begin());
    group->AddMember(&GetTransform(), 1.0f, BODY_RADIUS);
}

void Player::OnGameStart() {
    // Released before any early return, so a body handles one start at most.
    _gameStart.Reset();
    _cmTarget = GetWorld().FindObjectOfType<engine::TargetGroup>();
    if (!_cmTarget) return;
    // The tween's callbacks run after this method returns, so they hold Refs and look the objects
    // up each time. A group that is gone or empty reads as radius 0 and ignores writes.
    engine::Ref<engine::TargetGroup> group = _cmTarget;
    auto getter = [group] {
        auto* g = group.Get();
        return g && !g->Targets.empty() ? g->Targets[0].Radius : 0.0f;
    };
    auto setter = [group](float r) {
        if (auto* g = group.Get(); g && !g->Targets.empty()) g->Targets[0].Radius = r;
    };
    // Set before the tween is built, so the radius runs from 20 to _smTargetRadiusNormal, 10 by
    // default.
    setter(START_RADIUS);
    engine::Ref<Player> self = this;
    engine::Tween::Float(getter, setter, _smTargetRadiusNormal, FRAME_TIME)
        .SetTarget(&Owner())
        .OnComplete([self, group] {
            Player* p = self.Get();
            auto* g = group.Get();
            if (!p || !g || !p->View) return;
            p->View->GetTransform().SetPosition(p->GetTransform().Position());
            g->AddMember(&p->View->GetTransform(), 1.0f, VIEW_RADIUS);
        });
}

void Player::OnDestroy() {
    // Freed only at the end of the frame: a start raised meanwhile must not reach it.
    _gameStart.Reset();
    _resourcesChange.Reset();
}

void Player::Hunted() { _huntedAt = engine::Time::Seconds(); }

// A negative _huntedAt means no look yet. A look at 10.0 counts up to and including 10.5.
bool Player::HuntedNow() const { return _huntedAt >= 0.0 && engine::Time::Seconds() - _huntedAt <= HUNTED_FOR; }

void Player::OnLateUpdate() {
    // Shown again before the last showing fades, so the badge stays up while the look lasts.
    if (!_dead && HuntedNow() && engine::Time::Seconds() >= _badgeUntil - CANVAS_FADE) {
        ShowCanvas(BADGE_HOLD);
        // A showing at 10.0 gives 11.8 here, so the next may start from 11.0, just as the fade-out
        // is due.
        _badgeUntil = engine::Time::Seconds() + BADGE_HOLD + CANVAS_FADE;
    }
    if (!GameBase::LevelStarted() || _dead) return;
    if (GetTransform().Position().y < FALL_HEIGHT) GameBase::EndGame(false, FALL_SCORE);
}

void Player::OnFixedUpdate() {
    if (!GameBase::LevelStarted() || _dead || !AI || !_aiTarget || !_rigid) return;
    float dt = engine::Time::DeltaTime();
    auto& t = GetTransform();
    glm::vec3 position = t.Position();
    _rigid->MovePosition(position + t.Forward() * _speedMod * SpeedNormal * dt);
    glm::vec3 to = _aiTargetPosition - position;
    // Flattened so the body turns only about the vertical; the length test then keeps a target
    // straight above or below from normalizing a zero vector.
    to.y = 0.0f;
    if (glm::dot(to, to) > 1e-8f) {
        glm::quat look = engine::Transform::LookRotation(glm::normalize(to));
        // A step of 0.02 turns the body by 0.2 of what remains; the cap at 1 stops a long step
        // from overshooting.
        _rigid->MoveRotation(glm::slerp(t.Rotation(), look, glm::min(dt * 10.0f, 1.0f)));
    }
    // Height counts here, unlike in the turn. With the defaults, closer than 4 or farther than 20
    // drops the target.
    float d = glm::distance(position, _aiTargetPosition);
    if (d < AIDistance || d > AIDistanceMax) _aiTarget = false;
}

// Passing the current action again leaves its search running; passing null skips it and leaves
// none current.
void Player::SetActiveAction(SearchAction* action) {
    // The search that runs stops before another point becomes the current one.
    if (_interact && _interact != action) _interact->Skip();
    _interact = action;
}

void Player::Shoot() {
    if (!_fieldOfView || !_fieldOfView->closesTarget.Get() || _dead || _busy) return;
    ShowCanvas(2.0f);
}

void Player::ShowCanvas(float d) {
    if (!Canvas) return;
    // Both fades carry the canvas as their id, so this drops those of an earlier showing, whose
    // fade-out would otherwise hide the canvas again.
    engine::Tween::Kill(Canvas);
    Canvas->Owner().SetActive(true);
    engine::Tween::Fade(*Canvas, 1.0f, CANVAS_FADE).SetId(Canvas);
    engine::Ref<engine::CanvasGroup> canvas = Canvas;
    // The delay counts from this call, not from the end of the fade-in: with d at 2.0 the canvas
    // is full at 0.8, starts fading at 2.0 and is hidden at 2.8.
    engine::Tween::Fade(*Canvas, 0.0f, CANVAS_FADE).SetDelay(d).SetId(Canvas).OnComplete([canvas] {
        if (auto* c = canvas.Get()) c->Owner().SetActive(false);
    });
}

void Player::AttackedBy(Enemy* enemy) {
    // Later touches do nothing, so the death animation and the enemy's jump are started once.
    if (_dead) return;
    if (_rigid) _rigid->IsKinematic = true;
    if (_collider) {
        _collider->Radius = 0.1f;
        _collider->Height = 0.1f;
        _collider->Center = glm::vec3(0.0f);
    }
    // Set before the enemy is called, so anything JumpOnPlayer reaches already sees Dead() as
    // true.
    _dead = true;
    if (_animator) _animator->Play("Anim_Death");
    if (enemy) enemy->JumpOnPlayer(this);
}

DM_REGISTER(Player) {
    engine::RegisterComponent<Player>("Player")
        .Field("SpeedNormal", &Player::SpeedNormal)
        .Field("Attack", &Player::Attack)
        .Field("View", &Player::View)
        .Field("Canvas", &Player::Canvas)
        .Field("AI", &Player::AI)
        .Field("_aiTarget", &Player::_aiTarget)
        .Field("AIDistance", &Player::AIDistance)
        .Field("AIDistanceMax", &Player::AIDistanceMax)
        .Field("_aiTargetPosition", &Player::_aiTargetPosition)
        .Method("Shoot", &Player::Shoot);
}
