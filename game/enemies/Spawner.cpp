/*
 * Drops a batch of randomly chosen templates around a centre each time the zone is entered, and
 * keeps a running total. SwarmAction's trigger handling calls Activate for a player, which places
 * the objects and then refreshes the label through ShowTotal. OnStart calls ShowTotal too, so the
 * label reads 0 before the first drop.
 */
#include "game/enemies/Spawner.h"

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Text.h"

void Spawner::OnStart() { ShowTotal(); }

void Spawner::Activate() {
    if (ObjectsToInstantiate.empty()) {
        engine::Log::Warning("[level] " + Owner().Path() + ": the spawner has no templates to drop");
        return;
    }
    // Without a Target the batch is centred on the zone itself.
    glm::vec3 centre = Target ? Target->GetTransform().Position() : GetTransform().Position();
    const int count = static_cast<int>(ObjectsToInstantiate.size());
    for (int i = 0; i < DROP; ++i) {
        const auto& path = ObjectsToInstantiate[static_cast<size_t>(engine::Random::Range(0, count))].Path;
        auto tmpl = engine::Resources::Template(path);
        if (!tmpl) {
            engine::Log::Warning("[level] " + Owner().Path() + ": no template '" + path + "'");
            continue;
        }
        glm::vec3 at = centre + engine::Random::InsideUnitSphere() * Radius;
        auto* made = engine::ContentLoader::Instantiate(GetWorld(), *tmpl, at, glm::quat(1, 0, 0, 0), nullptr);
        // Adding _total keeps the numbers apart between batches: the first uses 0 to 99, the
        // second starts at 100, so _total may only grow after the loop.
        if (made) made->SetName(made->Name() + "_" + std::to_string(i + _total));
    }
    _total += DROP;
    ShowTotal();
}

void Spawner::ShowTotal() {
    _totalText = std::to_string(_total);
    if (auto* label = Total ? Total->GetComponent<engine::Text>() : nullptr) label->SetText(_totalText);
}

DM_REGISTER(Spawner) {
    engine::RegisterComponent<Spawner>("Spawner")
        .Base<SwarmAction>()
        .Field("Target", &Spawner::Target)
        .Field("ObjectsToInstantiate", &Spawner::ObjectsToInstantiate)
        .Field("Radius", &Spawner::Radius)
        .Field("Total", &Spawner::Total);
}
