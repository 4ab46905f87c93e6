/*
 * Builds a chase scene in two stages. OnCreate places the ground and obstacle boxes and then
 * requests the navigation build; OnStart notes whether a mesh exists, creates the target and
 * spawns the agents, which are moved onto that mesh. Obstacles draw from a generator seeded with
 * Seed, while agent speeds and animation offsets come from the separate Random functions.
 */
#include "demo/arena/ArenaBuilder.h"

#include "engine/core/LaunchOptions.h"
#include "engine/scene/World.h"
#include "engine/crowd/CrowdInstance.h"
#include "demo/arena/ArenaTarget.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/Navigation.h"
#include "engine/random/Random.h"
#include "engine/render/Renderers.h"
#include "engine/scene/ComponentRegistry.h"

#include <cmath>

namespace demo {
using namespace engine;

DM_REGISTER(ArenaBuilder) {
    RegisterComponent<ArenaBuilder>("ArenaBuilder")
        .Field("Agents", &ArenaBuilder::Agents)
        .Field("Obstacles", &ArenaBuilder::Obstacles)
        .Field("Seed", &ArenaBuilder::Seed)
        .Field("GroundSize", &ArenaBuilder::GroundSize)
        .Field("Prototype", &ArenaBuilder::Prototype)
        .Field("Clip", &ArenaBuilder::Clip)
        .Field("AgentSpeed", &ArenaBuilder::AgentSpeed);
}

namespace {
// Position and size are set as local values after parenting, so a box follows the owner's
// transform. The position is the box's centre, and the same object carries both the navigation
// source and the visible mesh.
GameObject* MakeBox(GameObject& parent, const std::string& name, const glm::vec3& position, const glm::vec3& size,
                    const char* material, bool walkable) {
    GameObject* obj = parent.GetWorld().CreateObject(name, parent.GetScene());
    obj->GetTransform().SetParent(&parent.GetTransform(), false);
    obj->GetTransform().SetLocalPosition(position);
    obj->GetTransform().SetLocalScale(size);
    auto* source = obj->AddComponent<NavMeshSource>();
    source->Walkable = walkable;
    auto* mesh = obj->AddComponent<MeshRenderer>();
    mesh->MaterialName = material;
    mesh->SetSharedMaterial(Material::Shared(material));
    return obj;
}
} // namespace

void ArenaBuilder::OnCreate() {
    // The ground and the obstacles go in while the scene loads, so the navigation mesh is
    // built before the first frame.
    BuildGround();
    BuildObstacles();
    GetWorld().EnsureService<Navigation>().RequestBuild();
}

void ArenaBuilder::OnStart() {
    // Must be set before SpawnAgents, which looks for mesh positions only when this is true.
    _navBuilt = GetWorld().EnsureService<Navigation>().HasMesh();
    GameObject* target = BuildTarget();
    SpawnAgents(target);
    Log::Info("[arena] " + std::to_string(_spawned) + " agents, " + std::to_string(Obstacles) +
              " obstacles, navigation " + (_navBuilt ? "built" : "missing"));
}

void ArenaBuilder::BuildGround() {
    // One unit high and centred at -0.5, the ground has its top at height 0, where the obstacles
    // stand and the agents' start positions are laid out.
    MakeBox(Owner(), "Ground", glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(GroundSize.x, 1.0f, GroundSize.y), "Ground",
            true);
}

void ArenaBuilder::BuildObstacles() {
    // Each box takes five draws from this one sequence. Raising Obstacles keeps the earlier boxes
    // in place, but adding or removing a draw in the loop moves the later ones.
    SeededRandom random(Seed);
    auto draw = [&](float lo, float hi) { return lo + static_cast<float>(random.NextDouble()) * (hi - lo); };
    for (int i = 0; i < Obstacles; ++i) {
        glm::vec3 size(draw(2.0f, 6.0f), draw(1.5f, 4.0f), draw(2.0f, 6.0f));
        // Centres stay within 45% of the ground's size either side of the middle. On a width of
        // 100 that is 45, and a box at most 6 wide reaches 48, still inside the edge at 50.
        glm::vec3 pos(draw(-GroundSize.x * 0.45f, GroundSize.x * 0.45f), size.y * 0.5f,
                      draw(-GroundSize.y * 0.45f, GroundSize.y * 0.45f));
        MakeBox(Owner(), "Obstacle" + std::to_string(i), pos, size, "Obstacle", false);
    }
}

GameObject* ArenaBuilder::BuildTarget() {
    GameObject* target = GetWorld().CreateObject("Target", Owner().GetScene());
    target->GetTransform().SetLocalScale(glm::vec3(1.5f));
    target->AddComponent<ArenaTarget>();
    auto* mesh = target->AddComponent<MeshRenderer>();
    mesh->SetMesh("Sphere");
    mesh->SetSharedMaterial(Material::Shared("Target"));
    return target;
}

void ArenaBuilder::SpawnAgents(GameObject* target) {
    int count = Agents;
    if (auto* launch = GetWorld().GetService<LaunchOptions>()) {
        // The default of -1 marks the option as absent, so an explicit 0 counts and spawns nobody.
        int wanted = launch->GetInt("agents", -1);
        if (wanted >= 0) count = wanted;
    }
    auto& nav = GetWorld().EnsureService<Navigation>();
    // Agents start in rows near the south end and spread out as they chase.
    int perRow = std::max(1, static_cast<int>(std::sqrt(static_cast<float>(count))) * 2);
    for (int i = 0; i < count; ++i) {
        // 50 agents give 7 * 2 = 14 per row, so four rows 1.5 apart; on a width of 100 the columns
        // are 80 / 14, about 5.7, apart.
        glm::vec3 wanted(-GroundSize.x * 0.4f + (i % perRow) * (GroundSize.x * 0.8f / perRow), 0.0f,
                         -GroundSize.y * 0.45f + (i / perRow) * 1.5f);
        glm::vec3 onMesh = wanted;
        // An agent with no mesh position near its place is left out, so _spawned can end below
        // count and the names can have gaps. Without a mesh the wanted place is used as it is.
        if (_navBuilt && !nav.SamplePosition(wanted, 4.0f, onMesh)) continue;
        GameObject* obj = GetWorld().CreateObject("Agent" + std::to_string(i), Owner().GetScene());
        obj->GetTransform().SetPosition(onMesh);
        obj->SetTag("Enemy");
        auto* agent = obj->AddComponent<NavAgent>();
        // For a random value from 0 to 1 the factor runs from 0.8 to 1.2: a speed of 3.5 becomes
        // 2.8 to 4.2.
        agent->Speed = AgentSpeed * (0.8f + 0.4f * Random::Value());
        auto* crowd = obj->AddComponent<CrowdInstance>();
        crowd->Prototype = Prototype;
        crowd->DefaultClip = Clip;
        crowd->ModifiedTransform = true;
        crowd->EnsureBound();
        // The random start offset keeps agents that share one clip from stepping in unison.
        crowd->StartAnimation(Clip, Random::Range(0.0f, 1.0f));
        auto* chaser = obj->AddComponent<ArenaChaser>();
        chaser->Target = target;
        ++_spawned;
    }
}

} // namespace demo
