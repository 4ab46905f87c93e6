#pragma once

namespace engine {
class GameObject;
}
class Enemy;

// What a leaping enemy hunts: the player's body (`Player` derives from it). The enemy finds it
// on the object of a collider tagged "Player" that enters its contact trigger, so the enemies
// need nothing of the player's code.
class LeapTarget {
public:
    virtual ~LeapTarget() = default;
    // A leaping enemy touched the body; the body then lets it leap (Enemy::JumpOnPlayer).
    virtual void AttackedBy(Enemy* enemy) = 0;
    virtual bool Dead() const = 0;
    // The object the leap lands on.
    virtual engine::GameObject& LeapObject() = 0;
    // A leaping enemy has it in its view cone this frame.
    virtual void Hunted() {}
};
