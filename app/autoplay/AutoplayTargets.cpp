/*
 * Works out, from the live world, which zombie to shoot and in what order map nodes are worth
 * riding to. Target choice first gathers aim points from both kinds of enemy, filtered by view if
 * asked, then makes one pass that keeps the nearest point within range that the view can turn to.
 * Destination choice filters the nodes and sorts them with a chain of tie-breaks, asking the name
 * check about each pair it compares. Nothing is kept between calls, so results hold only for the
 * state of the world at that moment.
 */
#include "app/autoplay/AutoplayTargets.h"

#include "engine/camera/Camera.h"
#include "engine/scene/World.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/characters/Character.h"
#include "framework/health/Health.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/GPUEnemy.h"
#include "game/enemies/GPUSpawner.h"
#include "game/map/MapNode.h"
#include "game/player/CharacterWeaponAim.h"
#include "game/player/PlayerAimCamera.h"
#include "game/presentation/TouchRotate.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace {
constexpr float CROWD_RADIUS = 4.0f;
// The drag's limits are measured on the view's own rotation; this much slack covers the eye
// moving round the character as the view turns.
constexpr float REACH_SLACK_DEGREES = 3.0f;

// Both vectors must have a length. Rounding can push the cosine of near-parallel vectors just past
// 1, where acos gives NaN, hence the clamp.
float DegreesBetween(const glm::vec3& a, const glm::vec3& b) {
    float c = glm::dot(glm::normalize(a), glm::normalize(b));
    return glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
}

} // namespace

Target NearestHead(engine::World& world, const framework::Character& player, const engine::Camera& camera,
                   bool inViewOnly) {
    Target best;
    auto views = world.FindObjectsOfType<PlayerAimCamera>();
    if (views.empty()) return best;
    PlayerAimCamera* view = views.front();
    auto* rotate = view->Owner().GetComponent<TouchRotate>();
    const glm::vec3 body = player.GetTransform().Position();
    const glm::vec3 eye = camera.GetTransform().Position();
    const glm::vec3 forward = camera.GetTransform().Forward();

    // Parallel lists: index i in both is the same zombie, so every push to one needs a push to the
    // other.
    std::vector<glm::vec3> heads;
    std::vector<const void*> who;
    auto seen = [&](const glm::vec3& p) {
        if (!inViewOnly) return true;
        glm::vec3 v = camera.WorldToViewportPoint(p);
        // A point behind the camera can still project inside 0..1, so the depth is tested too.
        return v.z > 0.0f && v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f;
    };
    for (auto* spawner : world.FindObjectsOfType<GPUSpawner>())
        for (auto* enemy : spawner->Enemies())
            if (glm::vec3 head; enemy && enemy->LiveHeadCentre(head) && seen(head)) {
                heads.push_back(head);
                who.push_back(enemy);
            }
    // Leaping zombies are shot in the body, the middle of their collider.
    for (auto* leaper : world.FindObjectsOfType<Enemy>())
        if (!leaper->Dead()) {
            auto* collider = leaper->Owner().GetComponent<engine::Collider>();
            glm::vec3 at = collider ? collider->WorldCenter() : leaper->GetTransform().Position();
            if (!seen(at)) continue;
            heads.push_back(at);
            who.push_back(leaper);
        }

    // Starts at the aim range and shrinks only when a head passes every test, so a near head out
    // of reach doesn't hide a farther one. With a range of 20 and heads at 8 (out of reach), 12
    // and 15, the one at 12 wins.
    float bestDistance = view->AutoAimRange;
    for (size_t i = 0; i < heads.size(); ++i) {
        const glm::vec3& head = heads[i];
        float d = glm::distance(head, body);
        if (d >= bestDistance) continue;
        glm::vec3 point = head;
        glm::vec3 look = point - eye;
        if (glm::dot(look, look) < 1e-6f) continue;
        if (rotate) {
            glm::quat wanted = engine::Transform::LookRotation(glm::normalize(look));
            glm::quat reach = TouchRotate::ClampRotation(wanted, rotate->Limit);
            // Comparing the forward directions leaves roll out of it: a clamp that moves the view
            // 2 degrees passes, one that moves it 5 rejects the head.
            if (DegreesBetween(wanted * glm::vec3(0, 0, 1), reach * glm::vec3(0, 0, 1)) > REACH_SLACK_DEGREES) continue;
        }
        bestDistance = d;
        best.Found = true;
        best.AimPoint = point;
        best.Distance = d;
        best.OffDegrees = DegreesBetween(forward, look);
        best.Who = who[i];
        best.Crowd = 0;
        // Counts over the gathered list, so zombies out of range or reach count, but with
        // inViewOnly those outside the view don't.
        for (const glm::vec3& other : heads)
            if (glm::distance(other, head) <= CROWD_RADIUS) ++best.Crowd;
    }
    return best;
}

std::vector<MapNode*> Destinations(const std::vector<MapNode*>& nodes) {
    const MapNode* current = nullptr;
    for (MapNode* node : nodes)
        if (node->Current) current = node;
    std::vector<MapNode*> out;
    for (MapNode* node : nodes)
        if (!node->Current && !node->IsBurned() && node->Owner().ActiveInHierarchy()) out.push_back(node);
    // With no current node, distances are measured from the world's origin.
    glm::vec3 from = current ? current->GetTransform().Position() : glm::vec3(0.0f);
    auto distance = [&](const MapNode* n) { return glm::distance(n->GetTransform().Position(), from); };
    std::stable_sort(out.begin(), out.end(), [&](const MapNode* a, const MapNode* b) {
        // Names are checked against all nodes, so sharing one with a burnt or current place also
        // puts a node last.
        bool sharedA = !NamedOnce(nodes, *a), sharedB = !NamedOnce(nodes, *b);
        if (sharedA != sharedB) return sharedB;
        float za = a->GetTransform().Position().z, zb = b->GetTransform().Position().z;
        if (za != zb) return za < zb;
        float da = distance(a), db = distance(b);
        if (da != db) return da < db;
        return a->Owner().Name() < b->Owner().Name();
    });
    return out;
}

bool NamedOnce(const std::vector<MapNode*>& nodes, const MapNode& node) {
    // The node counts itself, so it must be in the list for 1 to mean unique.
    return std::count_if(nodes.begin(), nodes.end(),
                         [&](const MapNode* n) { return n->Owner().Name() == node.Owner().Name(); }) == 1;
}
