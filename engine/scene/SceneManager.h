#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Scene;

// Scenes are the files content/scenes/NAME.scene.json of the resource folder.
class SceneManager {
public:
    enum class Mode { Single, Additive };

    // A plain name: no path separators, no "..", not empty.
    static bool IsValidName(std::string_view name);
    // The build contains the scene when its file exists.
    static bool Contains(std::string_view name);
    static std::filesystem::path FileOf(std::string_view name);
    // Single: every other scene's objects are destroyed at the end of the frame and the new
    // scene becomes active. nullptr (logged) when the scene is missing or does not parse.
    static Scene* Load(std::string_view name, Mode mode = Mode::Single);
    static std::string ActiveSceneName();
};

} // namespace engine
