// Scene and template documents into the content loader, read the way content files are (with
// their object bound): scenes ({"objects": [...]}) load into a scene, any other object is
// instantiated as a template.
#include "FuzzSupport.h"

#include "engine/scene/World.h"
#include "engine/scene/ContentLoader.h"
#include "engine/resources/JsonLimits.h"

#include <nlohmann/json.hpp>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseGameContent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json doc;
    std::string error;
    if (!engine::ParseContentJson(fuzz::Text(data, size), doc, error)) return 0;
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
