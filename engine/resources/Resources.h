#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace engine {

// Anything loaded from the resource folder.
class Asset {
public:
    virtual ~Asset() = default;
    std::string Path;
};

class TextAsset : public Asset {
public:
    std::string Text;
};

// A tree of objects in the JSON form of scenes, instantiated with ContentLoader.
class ObjectTemplate : public Asset {
public:
    std::string File;
    nlohmann::json Root;
};

// The resource folder. Paths have no extension and stay inside the folder.
class Resources {
public:
    // The largest file of each kind that is read; a larger one is refused with one line. Many
    // times the largest the game has, and small enough that no file can exhaust memory.
    static constexpr uintmax_t MAX_JSON_FILE_BYTES = 2 * 1024 * 1024; // tables, templates, atlases
    static constexpr uintmax_t MAX_SCENE_FILE_BYTES = 4 * 1024 * 1024;
    static constexpr uintmax_t MAX_SOUND_FILE_BYTES = 32 * 1024 * 1024;
    static constexpr uintmax_t MAX_FILE_BYTES = 64 * 1024 * 1024; // anything else (fonts)

    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();
    // No "..", no absolute path, no back-slash, no empty segment.
    static bool IsSafePath(std::string_view path);
    // True when the file, links resolved, lies inside the resource folder (links resolved too).
    static bool IsInsideRoot(const std::filesystem::path& file);
    // The file for path + one of the extensions, or nothing (unsafe paths are logged).
    static std::optional<std::filesystem::path> Find(std::string_view path,
                                                     std::initializer_list<const char*> extensions);
    // False (one line naming the file) when it cannot be read or is larger than maxBytes.
    static bool ReadFile(const std::filesystem::path& file, std::string& out, uintmax_t maxBytes = MAX_FILE_BYTES);

    // A fresh load each call (callers cache); nullptr when there is no such resource.
    template <class T> static std::shared_ptr<T> Load(std::string_view path) {
        return std::dynamic_pointer_cast<T>(LoadAs(std::type_index(typeid(T)), path));
    }
    static std::shared_ptr<Asset> LoadAs(std::type_index kind, std::string_view path);
    template <class T> static void RegisterLoader(std::function<std::shared_ptr<Asset>(std::string_view)> loader) {
        Loaders()[std::type_index(typeid(T))] = std::move(loader);
    }

    // The template, loaded once and kept (object templates are read often).
    static std::shared_ptr<ObjectTemplate> Template(std::string_view path);
    static void ClearTemplateCache();

private:
    static std::unordered_map<std::type_index, std::function<std::shared_ptr<Asset>(std::string_view)>>& Loaders();
};

} // namespace engine
