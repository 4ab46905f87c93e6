#include "engine/scene/SceneManager.h"

#include "engine/scene/World.h"
#include "engine/log/Log.h"
#include "engine/scene/ContentLoader.h"
#include "engine/resources/JsonLimits.h"
#include "engine/resources/Resources.h"

namespace engine {

bool SceneManager::IsValidName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("/\\:") == std::string_view::npos && name.find("..") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::filesystem::path SceneManager::FileOf(std::string_view name) {
    return Resources::Root() / "scenes" / (std::string(name) + ".scene.json");
}

bool SceneManager::Contains(std::string_view name) {
    if (!IsValidName(name)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(FileOf(name), ec);
}

Scene* SceneManager::Load(std::string_view name, Mode mode) {
    if (!IsValidName(name)) {
        Log::Error("[scene] refused scene name '" + std::string(name) + "'");
        return nullptr;
    }
    auto file = FileOf(name);
    if (!Contains(name)) {
        Log::Error("[scene] no scene '" + std::string(name) + "'");
        return nullptr;
    }
    // Templates and tables behind a link out of the folder are refused; scenes are content too.
    if (!Resources::IsInsideRoot(file)) {
        Log::Error("[content] refused scene " + file.string() + ": it is a link to a file outside the resource folder");
        return nullptr;
    }
    std::string text;
    if (!Resources::ReadFile(file, text, Resources::MAX_SCENE_FILE_BYTES)) return nullptr;
    nlohmann::json doc;
    std::string error;
    if (!ParseContentJson(text, doc, error)) {
        Log::Error("[content] " + file.string() + ": (file): " + error);
        return nullptr;
    }
    World& world = World::Current();
    if (mode == Mode::Single) world.UnloadAllScenes();
    Scene& scene = world.CreateScene(std::string(name));
    // Objects the content makes while it loads (a level's chunks and pool) belong to it, also
    // when it loads beside the active scene.
    Scene* active = world.ActiveScene();
    world.SetActiveScene(&scene);
    ContentLoader::LoadScene(world, scene, doc, file.string());
    // Work the content asked for while loading (a navigation mesh) is done now, while a
    // loading screen still shows, not in the scene's first frame.
    world.FinishSceneLoad();
    if (mode == Mode::Additive) world.SetActiveScene(active);
    return &scene;
}

std::string SceneManager::ActiveSceneName() {
    if (!World::HasCurrent() || !World::Current().ActiveScene()) return "";
    return World::Current().ActiveScene()->Name();
}

} // namespace engine
