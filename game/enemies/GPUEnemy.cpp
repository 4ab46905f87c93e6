/*
 * Runs one crowd zombie through repeated lives without freeing it. OnCreate wires the health parts
 * to their reactions and loads what play will need, Reset starts a life, and Park ends it by
 * clearing timers and switching the object off. In between, the late update wanders until a noise
 * or the spawner's target calls Notice, then chases and bites. _state holds the clip that counts
 * as playing, while _dead, _attack and _player decide which scans and reactions may run. The same
 * code serves enemies drawn by the crowd system and those drawn by animators, with ClipIndex and
 * PlayClip hiding the difference.
 */
#include "game/enemies/GPUEnemy.h"

#include "engine/animation/Animator.h"
#include "engine/scene/World.h"
#include "engine/crowd/CrowdInstance.h"
#include "engine/crowd/CrowdManager.h"
#include "engine/model/ModelRenderer.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/random/Random.h"
#include "engine/render/Renderers.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "framework/characters/Character.h"
#include "framework/events/GameEvent.h"
#include "framework/feedbacks/FeedbackPlayer.h"
#include "framework/health/Health.h"
#include "game/core/GameBase.h"
#include "game/core/GameEventNames.h"
#include "game/core/GameOptions.h"
#include "game/core/LevelUpgrades.h"
#include "game/enemies/DayDifficulty.h"
#include "game/enemies/GPUSpawner.h"
#include "game/enemies/NoiseLevelEvent.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace {
const glm::vec3 PARKED_POSITION(0.0f, 0.0f, -99.0f);

} // namespace

void GPUEnemy::OnCreate() {
    _collider = Owner().GetComponent<engine::Collider>();
    _health = Owner().GetComponent<framework::Health>();
    // A pooled enemy is never destroyed: a health that destroyed its object at zero would
    // take the instance out of the pool for good.
    for (auto* h : {_health, Head, LeftHand, RightHand})
        if (h) h->DestroyOnDeath = false;
    if (_health) {
        _health->AddOnDeath([this] { Die(); });
        _health->AddOnHit([this](float, engine::GameObject* by) { Shot(*_health, false, by); });
    }
    if (Head) {
        Head->AddOnDeath([this] { HeadDeath(); });
        Head->AddOnHit([this](float, engine::GameObject* by) { Shot(*Head, true, by); });
        _colliderHead = Head->Owner().GetComponent<engine::Collider>();
    }
    if (LeftHand) {
        // Losing a hand only hides parts and slows the enemy; just the head and the body lead to
        // Die.
        LeftHand->AddOnDeath([this] { HandDeath(LeftHandNames, LeftHandFx); });
        LeftHand->AddOnHit([this](float, engine::GameObject* by) {
            Shot(*LeftHand, false, by);
            HitReaction();
        });
    }
    if (RightHand) {
        RightHand->AddOnDeath([this] { HandDeath(RightHandNames, RightHandFx); });
        RightHand->AddOnHit([this](float, engine::GameObject* by) {
            Shot(*RightHand, false, by);
            HitReaction();
        });
    }

    _crowd = Owner().GetComponent<engine::CrowdInstance>();
    // With a crowd instance both lists stay empty, so later loops over them do nothing and need no
    // test of their own.
    if (!_crowd) {
        Owner().GetComponentsInChildren(_animators, true);
        Owner().GetComponentsInChildren(_models, true);
    }
    _ai = Owner().GetComponent<engine::NavAgent>();
    if (_ai) {
        _ai->AutoTraverseOffMeshLink = true;
        _ai->AutoRepath = true;
        _ai->Speed = WalkSpeed;
        _ai->UpdateRotation = true;
        _ai->UpdatePosition = true;
        // The agent stays off until Reset places the enemy in play.
        _ai->SetEnabled(false);
    }
    if (_crowd) _crowd->SetAllChildrenActive(true);

    // StartSpeed keeps the speed from before any variation. Reset works from it, so random
    // factors, lost hands and day factors do not pile up from life to life.
    StartSpeed = WalkSpeed;
    _blendWeights = {0, 0, 0, 0};
    WalkSpeed = StartSpeed * engine::Random::Range(0.9f, 1.0f);
    if (_ai) _ai->Speed = WalkSpeed;
    AnimationSpeed *= engine::Random::Range(1.0f, 1.2f);
    Show(OffScreen, false);
    _attack = false;

    // A parked enemy starts only when first placed; its feedback sequences would gather their
    // items then, in the middle of play. Gathered now, while the level loads.
    std::vector<framework::FeedbackPlayer*> players;
    Owner().GetComponentsInChildren(players, true);
    for (auto* p : players) p->Initialization();
    // Likewise its switched-off effects would make their shared materials on first show.
    std::vector<engine::MeshRenderer*> renderers;
    Owner().GetComponentsInChildren(renderers, true);
    for (auto* r : renderers)
        if (!r->MaterialName.empty()) engine::Material::Shared(r->MaterialName);
}

void GPUEnemy::OnEnable() {
    // The flag keeps registration and removal in pairs, so a noise is not delivered twice.
    if (_listening) return;
    NoiseLevelEvent::Register<GPUEnemy, &GPUEnemy::OnNoise>(this);
    _listening = true;
}

void GPUEnemy::OnDisable() {
    if (!_listening) return;
    NoiseLevelEvent::Unregister<GPUEnemy, &GPUEnemy::OnNoise>(this);
    _listening = false;
}

// Starts the walk for the first life. Later lives get it from Reset, which does so only once the
// component has started.
void GPUEnemy::OnStart() {
    _state = -1;
    AnimationUpdate();
}

void GPUEnemy::Reset() {
    const DayDifficulty day = DayDifficulty::Of(GameOptions::Level());
    // Roughly one life in ten is boosted; the factor doubles the walking speed and also the pace
    // of the walk and bite clips.
    Boost = engine::Random::Range(0, 100) > 90 ? 2.0f : 1.0f;
    // With a StartSpeed of 2, a boost of 2, a random 0.95 and level 6 (factor 1.4), the result is
    // 5.32.
    WalkSpeed = Boost * StartSpeed * engine::Random::Range(0.9f, 1.0f) * day.Speed;
    SetSpeed(WalkSpeed);
    // Must be cleared before the AnimationUpdate at the end, which does nothing for a dead or
    // attacking enemy.
    _dead = false;
    _attack = false;
    if (_health) {
        // At level 3 the body has 30, so a HealthFactor of 2 gives 60. Maximum and current are set
        // together, so the new life starts full.
        const float hp = day.BodyHealth * HealthFactor;
        _health->InitialHealth = _health->MaximumHealth = _health->CurrentHealth = hp;
        _health->ResetHealthToMaxHealth();
    }
    // No clip counts as playing, so the walk is started afresh even if the last life ended in it.
    _state = -1;
    // The enemy forgets its old target and wanders until it notices someone again.
    _player.Reset();
    _playerHealth.Reset();
    if (_collider) _collider->SetEnabled(true);
    if (_colliderHead) _colliderHead->SetEnabled(true);
    if (_crowd) _crowd->SetAllChildrenActive(true);
    for (auto* model : _models) model->ShowAllParts();
    if (_ai) {
        SetSpeed(WalkSpeed);
        _ai->UpdateRotation = true;
        _ai->UpdatePosition = true;
        _ai->SetEnabled(true);
    }
    Show(HeadFx, false);
    Show(DeathFx, false);
    // The hands are back, so their wounds go too.
    Show(LeftHandFx, false);
    Show(RightHandFx, false);
    Show(OffScreen, true);
    Owner().SetActive(true);
    // A reused enemy would otherwise keep its death clip until its next wander.
    if (Started()) AnimationUpdate();
}

void GPUEnemy::OnLateUpdate() {
    if (_dead || _paused) return;
    const double now = engine::Time::Seconds();
    // This scan runs first because it may park the enemy, and the other two must not act on a
    // parked one.
    PlayerScan(now);
    if (_dead) return; // left behind and parked
    WanderScan(now);
    AttackTest(now);
}

// Every ScanTime seconds, drops an enemy the player has left behind or else refreshes its path.
// The measure is the angle between the player's forward direction and the direction to the enemy:
// 0 is straight ahead, 180 straight behind.
void GPUEnemy::PlayerScan(double now) {
    if (!_player || now - _lastScan < ScanTime) return;
    const engine::Transform& player = _player->GetTransform();
    const glm::vec3 forward = player.Forward();
    const glm::vec3 toEnemy = GetTransform().Position() - player.Position();
    float angle = 0.0f;
    // If either length is zero the angle stays 0 and the enemy is kept. The clamp matters because
    // rounding can push the quotient just past 1, where acos gives no number.
    const float lengths = glm::length(forward) * glm::length(toEnemy);
    if (lengths >= 1e-15f)
        angle = glm::degrees(std::acos(std::clamp(glm::dot(forward, toEnemy) / lengths, -1.0f, 1.0f)));
    if (std::abs(angle) > PLAYER_ANGLE_REMOVE) {
        SelfRemove();
        return;
    }
    if (AgentOnMesh()) {
        _ai->SetDestination(player.Position());
        _ai->SetStopped(false);
    }
    // Also undoes the slower approach speeds that AttackTest sets near the player.
    SetSpeed(WalkSpeed);
    _lastScan = now;
}

void GPUEnemy::WanderScan(double now) {
    if (_player || now - _lastIdleScan < WANDER_PERIOD) return;
    if (!AgentOnMesh()) {
        // A time in the future lengthens the wait: the next try comes after the delay plus a whole
        // WANDER_PERIOD.
        _lastIdleScan = now + WANDER_OFF_MESH_DELAY;
        return;
    }
    engine::GameObject* target = Parent ? Parent->CheckTarget() : nullptr;
    // A target found near enough ends the wandering here; one without a Character above it is
    // ignored and the enemy walks on.
    if (target && !_attack &&
        glm::distance(target->GetTransform().Position(), GetTransform().Position()) <= SenseDistance)
        if (auto* character = target->GetComponentInParent<framework::Character>()) {
            _lastIdleScan = now;
            return Notice(character);
        }
    // The agent is known to exist and be on the mesh, since the test above returned otherwise.
    _ai->SetDestination(
        GPUSpawner::GetRandomNavMeshPositionNearLocation(GetWorld(), GetTransform().Position(), WalkDistance));
    _ai->SetStopped(false);
    _lastIdleScan = now;
    AnimationUpdate();
}

void GPUEnemy::AttackTest(double now) {
    // The delay counts from the last bite, so within it neither the speed nor _attack is changed
    // here.
    if (!_player || now - _attackTime < AttackDelay) return;
    const float d = glm::distance(GetTransform().Position(), _player->GetTransform().Position());
    // With an AttackRange of 1.5, the enemy walks at 70% under 3 units and at 80% from 3 to 4.5.
    // Farther out the speed is left as it is.
    if (d < 2.0f * AttackRange) {
        SetSpeed(WalkSpeed * 0.7f);
        Show(OffScreen, false);
    } else if (d < 3.0f * AttackRange) {
        SetSpeed(WalkSpeed * 0.8f);
    }
    if (d > AttackRange) {
        // Out of reach the attack is over, which lets walking, flinching and the noise test work
        // again.
        _attack = false;
        return;
    }
    _attack = true;
    _attackTime = now;
    _state = ClipIndex(Attack);
    PlayClip(_state, 0.0f, AnimationSpeed * Boost);
    if (BiteFeedback) BiteFeedback->PlayFeedbacks(GetTransform().Position(), 1.0f);
    // The reference may have emptied since the target was noticed, and a target already at zero is
    // not hurt again.
    if (auto* health = _playerHealth.Get(); health && health->CurrentHealth > 0.0f)
        health->Damage(AttackDamage, &Owner(), 0.0f, AttackInvincibilityDuration, glm::vec3(0, 1, 0));
}

void GPUEnemy::AnimationUpdate() {
    if (_dead || _attack) return;
    const int walk = ClipIndex(Walk);
    // A stagger is left to AfterHit to end, and a walk already playing is not restarted.
    if (_state == walk || _state == ClipIndex(Hit)) return;
    _state = walk;
    // The random start keeps neighbours out of step. ClipLength gives the range in the unit that
    // PlayClip expects for this kind of enemy.
    PlayClip(walk, engine::Random::Range(0.0f, ClipLength(walk)), AnimationSpeed * Boost);
}

void GPUEnemy::OnNoise(engine::Transform* source, int, float) {
    // An enemy that already has a target does not switch to the source of a new noise.
    if (_dead || _attack || _player || !source) return;
    if (_ai && !_ai->IsOnNavMesh()) return;
    if (glm::distance(source->Position(), GetTransform().Position()) > NoiseDistance) return;
    auto* character = source->Owner().GetComponentInParent<framework::Character>();
    if (!character) return;
    Notice(character);
}

void GPUEnemy::Notice(framework::Character* character) {
    _player = character;
    framework::Health* health = character->CharacterHealth();
    // Prefers the health the character names and falls back to one on its own object; the result
    // may still be null, which AttackTest allows for.
    _playerHealth = health ? health : character->Owner().GetComponent<framework::Health>();
    _lastScan = engine::Time::Seconds();
    if (AlertFeedback) AlertFeedback->PlayFeedbacks(GetTransform().Position(), 1.0f);
    // The start is put off by a random part of ScanTime, so a group that hears the same noise does
    // not ask for paths all at once.
    Invoke(engine::Random::Range(0.0f, ScanTime), [this] { StartMove(); });
}

void GPUEnemy::StartMove() {
    AnimationUpdate();
    if (_player && AgentOnMesh()) _ai->SetDestination(_player->GetTransform().Position());
    // Counts the scan interval from the actual start, because this call has just set the path.
    _lastScan = engine::Time::Seconds();
}

void GPUEnemy::Shot(framework::Health& part, bool head, engine::GameObject* instigator) {
    if (_dead) return;
    auto* character = instigator ? instigator->GetComponent<framework::Character>() : nullptr;
    if (character && character->IsPlayer()) {
        // The serial lets a reader tell a new hit from an earlier one with the same flags.
        ++LastPlayerHit.Serial;
        LastPlayerHit.Head = head;
        // A hand at zero is not a kill; the part must be the head or the body.
        LastPlayerHit.Kill = (head || &part == _health) && part.CurrentHealth <= 0.0f;
    }
    // A hand has its own stagger; the head or body hit that does not kill makes it flinch.
    if (&part != LeftHand && &part != RightHand && part.CurrentHealth > 0.0f) Flinch();
}

void GPUEnemy::Flinch() {
    const int hit = ClipIndex(Hit);
    // _state keeps the clip from before the flinch, since EndFlinch needs it to know what to
    // return to.
    if (_dead || _state == hit || _attack) return;
    if (_crowd && hit >= 0) _crowd->StartBlend({0.5f, 0.5f, 0.0f, 0.0f}, {_state, hit, -1, -1}, 0.08f);
    CrossFadeToHit(0.08f);
    if (AgentOnMesh()) _ai->Speed = WalkSpeed * FLINCH_SPEED;
    _flinching = true;
    // Each flinch outdates the timers before it. If a second starts while the first runs, the
    // first timer arrives with 1, finds 2 and leaves the ending to the second.
    const int serial = ++_flinchSerial;
    Invoke(FLINCH_SECONDS, [this, serial] { EndFlinch(serial); });
}

void GPUEnemy::EndFlinch(int serial) {
    if (serial != _flinchSerial || !_flinching) return;
    _flinching = false;
    // A stagger that began during the flinch now owns the clip and the speed, and AfterHit will
    // restore both.
    if (_dead || _state == ClipIndex(Hit)) return;
    if (AgentOnMesh()) _ai->Speed = WalkSpeed;
    if (_state >= 0) PlayClip(_state, -1.0f, AnimationSpeed * Boost);
}

// The stagger of a hit hand: it stops the agent and sets _state to the hit clip, which blocks
// AnimationUpdate and Flinch until AfterHit brings back the walk.
void GPUEnemy::HitReaction() {
    if (_dead) return;
    _blendWeights = {0.2f, 0.8f, 0.0f, 0.0f};
    const int hit = ClipIndex(Hit);
    if (_crowd) _crowd->StartBlend(_blendWeights, {_state, hit, -1, -1}, 0.2f);
    CrossFadeToHit(0.2f);
    if (AgentOnMesh()) {
        _ai->Speed = 0.0f;
        _ai->SetStopped(true);
    }
    _state = hit;
    Invoke(HIT_DURATION, [this] { AfterHit(); });
}

void GPUEnemy::AfterHit() {
    const int walk = ClipIndex(Walk);
    // Does nothing if the enemy died or already walks again, as when an earlier timer ended the
    // stagger.
    if (_dead || _state == walk) return;
    _state = walk;
    if (AgentOnMesh()) {
        _ai->SetStopped(false);
        SetSpeed(WalkSpeed);
    }
    PlayClip(walk, 0.0f, AnimationSpeed * Boost);
}

void GPUEnemy::HandDeath(const std::vector<std::string>& names, engine::GameObject* fx) {
    if (_dead) return;
    for (const auto& name : names) HidePart(name);
    Show(fx, true);
    // WalkSpeed itself is lowered, so the loss lasts through later scans, and losing both hands
    // applies the factor twice.
    WalkSpeed *= HAND_SPEED_FACTOR;
    SetSpeed(WalkSpeed);
    GameBase::LightImpact();
}

void GPUEnemy::HeadDeath() {
    if (_dead) return;
    HidePart(HeadName);
    Die();
}

void GPUEnemy::Die() {
    if (_dead) return;
    // Head and body can both lead here. Setting the flag first makes the kill event and the death
    // feedback happen once per life.
    _dead = true;
    // The colliders go off at once, while the body stays on view until its timer parks it.
    if (_collider) _collider->SetEnabled(false);
    if (_colliderHead) _colliderHead->SetEnabled(false);
    if (AgentOnMesh()) {
        _ai->SetStopped(true);
        _ai->SetEnabled(false);
    }
    Show(DeathFx, true);
    Show(OffScreen, false);
    _state = ClipIndex(Death);
    PlayClip(_state, -1.0f, AnimationSpeed * 1.5f);
    if (DeathFeedback) DeathFeedback->PlayFeedbacks(GetTransform().Position(), 1.0f);
    framework::GameEvent::Trigger(KillEvent);
    // The wait of two to three seconds leaves time for the death clip. Park cancels this timer if
    // the enemy is parked sooner.
    Invoke(engine::Random::Range(2.0f, 3.0f), [this] { SelfDestroy(); });
}

// Takes the enemy out without a death: no clip, no feedback and no kill event.
void GPUEnemy::SelfRemove() {
    _dead = true;
    Show(OffScreen, false);
    SelfDestroy();
}

void GPUEnemy::SelfDestroy() { Park(true); }

// For an enemy that has not been placed yet. It counts as dead so that updates and noises pass it
// by, and the spawner is not told of a release.
void GPUEnemy::ParkNew() {
    _dead = true;
    Park(false);
}

void GPUEnemy::Park(bool release) {
    // Timers of this life (a stagger, a pending start) must not reach the next one.
    CancelInvokes();
    GetTransform().SetPosition(PARKED_POSITION);
    if (_ai) _ai->SetEnabled(false);
    Show(HeadFx, false);
    Show(DeathFx, false);
    Show(OffScreen, false);
    // The spawner is held as a reference and may be gone, in which case the enemy is only switched
    // off.
    if (release)
        if (auto* owner = Parent.Get()) owner->EnemyFree(this);
    Owner().SetActive(false);
}

void GPUEnemy::Pause(bool pause) {
    if (AgentOnMesh()) _ai->SetStopped(pause);
    _paused = pause;
}

float GPUEnemy::Speed() const { return _ai ? _ai->Speed : StartSpeed; }

// The upgrade's factor is applied here alone, so callers pass speeds without it and WalkSpeed
// stays free of it. If Less gives 0.8, a speed of 2 reaches the agent as 1.6.
void GPUEnemy::SetSpeed(float speed) {
    if (_ai) _ai->Speed = speed * LevelUpgrades::Less("slow");
}

namespace {
// The states an enemy drawn by animators plays, by the index ClipIndex gives them.
constexpr int ANIMATOR_STATES = 4;
} // namespace

// The index belongs to the crowd's clips or to the four states below, depending on how this enemy
// is drawn. Either way it is only good for this enemy's PlayClip and comparisons with _state.
int GPUEnemy::ClipIndex(const std::string& name) const {
    if (_crowd) return _crowd->FindClip(name);
    if (_animators.empty()) return -1;
    // PlayClip keeps the same list, and the order of the two must match: index 2 is Attack in
    // both.
    const std::string* states[ANIMATOR_STATES] = {&Walk, &Hit, &Attack, &Death};
    for (int i = 0; i < ANIMATOR_STATES; ++i)
        if (*states[i] == name) return i;
    return -1;
}

float GPUEnemy::ClipLength(int clip) const {
    if (!_crowd) return 1.0f; // animators take their start as a share of the state
    if (auto* system = GetWorld().GetService<engine::CrowdSystem>(); system && system->Manager)
        if (const auto* c = system->Manager->Clip(_crowd->PrototypeIndex(), clip)) return c->Length;
    // An unknown clip counts as zero long, so a random start within it falls at its beginning.
    return 0.0f;
}

void GPUEnemy::PlayClip(int clip, float startTime, float speed) {
    // A name that ClipIndex did not find among the states ends here and leaves the current clip
    // running.
    if (clip < 0) return;
    if (_crowd) {
        _crowd->StartAnimation(clip, startTime, speed, 0.0f);
        return;
    }
    const std::string* states[ANIMATOR_STATES] = {&Walk, &Hit, &Attack, &Death};
    if (clip >= ANIMATOR_STATES) return;
    for (auto* animator : _animators) {
        animator->Speed = speed;
        // For animators a negative start means "do not restart": one already in the state only
        // takes the new speed, another begins at 0.
        if (startTime < 0.0f && animator->IsInState(*states[clip])) continue;
        animator->Play(*states[clip], 0, std::max(0.0f, startTime));
    }
}

// Has no effect on crowd enemies, whose callers start a blend on the instance instead.
void GPUEnemy::CrossFadeToHit(float seconds) {
    for (auto* animator : _animators) animator->CrossFade(Hit, seconds);
}

void GPUEnemy::HidePart(const std::string& name) {
    if (_crowd && _crowd->ChildCount() > 0) _crowd->SetChildActiveContaining(name, false);
    for (auto* model : _models) model->SetPartVisible(name, false);
}

// The tests go from left to right, so the mesh is asked about only for an agent that exists and is
// enabled. Code behind this check may use _ai directly.
bool GPUEnemy::AgentOnMesh() const { return _ai && _ai->Enabled() && _ai->IsOnNavMesh(); }

void GPUEnemy::Show(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

DM_REGISTER(GPUEnemy) {
    engine::RegisterComponent<GPUEnemy>("GPUEnemy")
        .Field("WalkSpeed", &GPUEnemy::WalkSpeed)
        .Field("WalkDistance", &GPUEnemy::WalkDistance)
        .Field("AnimationSpeed", &GPUEnemy::AnimationSpeed)
        .Field("Walk", &GPUEnemy::Walk)
        .Field("Hit", &GPUEnemy::Hit)
        .Field("Attack", &GPUEnemy::Attack)
        .Field("Death", &GPUEnemy::Death)
        .Field("DeathFx", &GPUEnemy::DeathFx)
        .Field("OffScreen", &GPUEnemy::OffScreen)
        .Field("NoiseDistance", &GPUEnemy::NoiseDistance)
        .Field("SenseDistance", &GPUEnemy::SenseDistance)
        .Field("ScanTime", &GPUEnemy::ScanTime)
        .Field("Head", &GPUEnemy::Head)
        .Field("HeadFx", &GPUEnemy::HeadFx)
        .Field("HeadName", &GPUEnemy::HeadName)
        .Field("LeftHand", &GPUEnemy::LeftHand)
        .Field("RightHand", &GPUEnemy::RightHand)
        .Field("LeftHandNames", &GPUEnemy::LeftHandNames)
        .Field("RightHandNames", &GPUEnemy::RightHandNames)
        .Field("LeftHandFx", &GPUEnemy::LeftHandFx)
        .Field("RightHandFx", &GPUEnemy::RightHandFx)
        .Field("DeathFeedback", &GPUEnemy::DeathFeedback)
        .Field("AlertFeedback", &GPUEnemy::AlertFeedback)
        .Field("BiteFeedback", &GPUEnemy::BiteFeedback)
        .Field("AttackRange", &GPUEnemy::AttackRange)
        .Field("AttackDamage", &GPUEnemy::AttackDamage)
        .Field("AttackInvincibilityDuration", &GPUEnemy::AttackInvincibilityDuration)
        .Field("AttackDelay", &GPUEnemy::AttackDelay)
        .Field("KillEvent", &GPUEnemy::KillEvent)
        .Field("HealthFactor", &GPUEnemy::HealthFactor);
}

// Writes out only when it returns true. Without a collider it takes a point one unit above the
// object's position.
bool GPUEnemy::LiveBodyCentre(glm::vec3& out) const {
    if (_dead || !Owner().ActiveInHierarchy()) return false;
    out = _collider ? _collider->WorldCenter() : GetTransform().Position() + glm::vec3(0.0f, 1.0f, 0.0f);
    return true;
}

bool GPUEnemy::LiveHeadCentre(glm::vec3& out) const {
    // A head already shot to zero offers no point, even before the enemy itself is marked dead.
    if (_dead || !Owner().ActiveInHierarchy() || !Head || Head->CurrentHealth <= 0.0f) return false;
    out = _colliderHead ? _colliderHead->WorldCenter() : Head->GetTransform().Position();
    return true;
}
