#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "game/core/GameEventNames.h"

#include <glm/vec3.hpp>

#include <array>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Collider;
class CrowdInstance;
class ModelRenderer;
class NavAgent;
} // namespace engine
namespace framework {
class Character;
class FeedbackPlayer;
class Health;
} // namespace framework

class GPUSpawner;

// One hit of the player's on a crowd zombie; Serial counts them.
struct ZombieHitByPlayer {
    int Serial = 0;
    bool Head = false; // the hit went to the head
    bool Kill = false; // and it was the last
};

// The common zombie of a level: a crowd-rendered body moved by a navigation agent. It wanders
// until it hears a character, then chases and bites; it staggers and slows when a hand is shot,
// dies by its body or its head, and parks itself in the level's pool when dead or left behind.
// A body drawn as models instead (the big zombie, whose face needs its blend shapes) plays the
// same clips as states of the animators under it.
class GPUEnemy : public engine::Component {
public:
    static constexpr float PLAYER_ANGLE_REMOVE = 80.0f; // degrees off the player's facing
    static constexpr float WANDER_PERIOD = 5.0f;
    static constexpr float WANDER_OFF_MESH_DELAY = 4.0f;
    static constexpr float HIT_DURATION = 1.2f;
    static constexpr float HAND_SPEED_FACTOR = 0.6f;

    float Boost = 1.0f;
    float WalkSpeed = 1.0f;
    float WalkDistance = 3.0f;
    float AnimationSpeed = 1.0f;
    // Clip names of the crowd prototype, or state names of the animators.
    std::string Walk = "Walk", Hit = "Hit", Attack = "Attack", Death = "Die";
    engine::GameObject* DeathFx = nullptr;
    engine::GameObject* OffScreen = nullptr;
    float NoiseDistance = 12.0f;
    // A wandering zombie this near a character notices it without a sound: a player holding
    // still for zombies near would otherwise wait for ever on one that never hears it.
    float SenseDistance = 10.0f;
    float ScanTime = 1.05342f;
    framework::Health* Head = nullptr;
    engine::GameObject* HeadFx = nullptr;
    std::string HeadName = "Head";
    framework::Health* LeftHand = nullptr;
    framework::Health* RightHand = nullptr;
    std::vector<std::string> LeftHandNames, RightHandNames;
    engine::GameObject* LeftHandFx = nullptr;
    engine::GameObject* RightHandFx = nullptr;
    framework::FeedbackPlayer* DeathFeedback = nullptr;
    // Played when it hears a character and turns on it (a groan), and at every bite.
    framework::FeedbackPlayer* AlertFeedback = nullptr;
    framework::FeedbackPlayer* BiteFeedback = nullptr;
    float AttackRange = 3.5f;
    float AttackDamage = 10.0f;
    float AttackInvincibilityDuration = 0.5f;
    float AttackDelay = 1.5f;
    float StartSpeed = 1.0f;
    // Sent at its death: the name the level pays for.
    std::string KillEvent = GameEventNames::KILL_NORMAL;
    // Times the day's body health: a big zombie takes several crowd zombies' hits.
    float HealthFactor = 1.0f;
    // The spawner that placed this enemy last; the pool's builder until then.
    engine::Ref<GPUSpawner> Parent;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }
    void OnStart() override;
    void OnLateUpdate() override;

    // Back to a fresh, active enemy at its current place (a spawner has just placed it).
    void Reset();
    void Pause(bool pause);
    // Parks at once without a death (left behind by the player).
    void SelfRemove();
    // Parks as after a death but releases to no spawner (the pool is being built).
    void ParkNew();

    float Speed() const;
    void SetSpeed(float speed);

    engine::CrowdInstance* Crowd() const { return _crowd; }
    engine::NavAgent* Agent() const { return _ai; }
    bool IsDead() const { return _dead; }
    // The head's collider (it sits above the head object, which is at the feet), or none.
    engine::Collider* HeadCollider() const { return _colliderHead; }
    // Where a shot at the head goes; false when there is no living head to shoot (the zombie
    // dead, parked or headless).
    bool LiveHeadCentre(glm::vec3& out) const;
    using PlayerHit = ZombieHitByPlayer;
    // The player's latest hit on a crowd zombie, for the HUD.
    static inline PlayerHit LastPlayerHit;
    // Seconds a hit that does not kill holds the zombie back, and its speed meanwhile.
    static constexpr float FLINCH_SECONDS = 0.3f;
    static constexpr float FLINCH_SPEED = 0.35f;
    bool Flinching() const { return _flinching; }

    // The middle of the living body's collider; false when dead or parked.
    bool LiveBodyCentre(glm::vec3& out) const;
    bool IsPaused() const { return _paused; }
    bool IsAttacking() const { return _attack; }
    framework::Character* Player() const { return _player.Get(); }
    // The clip started last (index of the crowd prototype, or of Walk, Hit, Attack, Death for
    // animators; -1 none).
    int State() const { return _state; }
    int ClipIndex(const std::string& name) const;
    const std::vector<engine::Animator*>& Animators() const { return _animators; }

    // Reactions, public so that timers, notifications and tests reach them alike.
    void OnNoise(engine::Transform* source, int channel, float level);
    void StartMove();
    void AfterHit();
    void SelfDestroy();

private:
    void PlayerScan(double now);
    // Turns on a character it heard or sensed.
    void Notice(framework::Character* character);
    void WanderScan(double now);
    void AttackTest(double now);
    void AnimationUpdate();
    void HitReaction();
    void HandDeath(const std::vector<std::string>& names, engine::GameObject* fx);
    void HeadDeath();
    void Die();
    void Park(bool release);
    void HidePart(const std::string& name);
    // startTime in seconds of the clip (for animators in lengths of it); below 0 goes on where it is.
    void PlayClip(int clip, float startTime, float speed);
    void CrossFadeToHit(float seconds);
    float ClipLength(int clip) const;
    bool AgentOnMesh() const;
    static void Show(engine::GameObject* o, bool shown);

    int _state = -1;
    void Shot(framework::Health& part, bool head, engine::GameObject* instigator);
    void Flinch();
    void EndFlinch(int serial);
    bool _flinching = false;
    int _flinchSerial = 0;
    engine::Collider* _collider = nullptr;
    engine::Collider* _colliderHead = nullptr;
    framework::Health* _health = nullptr;
    engine::CrowdInstance* _crowd = nullptr;
    std::vector<engine::Animator*> _animators;
    std::vector<engine::ModelRenderer*> _models;
    engine::NavAgent* _ai = nullptr;
    double _lastScan = 0.0;
    engine::Ref<framework::Character> _player;
    double _lastIdleScan = 0.0;
    bool _dead = false;
    bool _attack = false;
    double _attackTime = 0.0;
    engine::Ref<framework::Health> _playerHealth;
    std::array<float, 4> _blendWeights{};
    bool _paused = false;
    bool _listening = false;
};
