// Scene and template documents into the content loader: scenes ({"objects": [...]}) load
// into a scene, any other object is instantiated as a template.
#include "FuzzSupport.h"

#include "engine/core/World.h"
#include "engine/resources/ContentLoader.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseGameContent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return 0;
    engine::World world;
    if (doc.is_object() && doc.contains("objects")) {
        engine::Scene& scene = world.CreateScene("fuzz");
        engine::ContentLoader::LoadScene(world, scene, doc, "fuzz.scene.json");
    } else if (doc.is_object()) {
        engine::ObjectTemplate tmpl;
        tmpl.Path = "Fuzz/Template";
        tmpl.File = "fuzz.json";
        tmpl.Root = std::move(doc);
        engine::ContentLoader::Instantiate(world, tmpl);
    }
    world.Step(1.0f / 60.0f);
    return 0;
}
