#pragma once
#include "engine/log/Log.h"
#include "engine/resources/JsonLimits.h"
#include "engine/resources/Resources.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The JSON object of a content file (content/PATH.json), with the file it came from. None when
// there is no such file (left to the caller to report), when it does not read, or when it is not
// one object: logged as "[content] FILE: (file): reason", where `what` names the kind ("an item").
inline std::optional<nlohmann::json> ReadJsonObject(std::string_view path, std::string_view what,
                                                    std::filesystem::path& file) {
    auto found = Resources::Find(path, {".json"});
    if (!found) return std::nullopt;
    file = *found;
    std::string text;
    if (!Resources::ReadFile(file, text, Resources::MAX_JSON_FILE_BYTES)) return std::nullopt;
    nlohmann::json json;
    std::string error;
    if (!ParseContentJson(text, json, error) || !json.is_object()) {
        Log::Error("[content] " + file.string() + ": (file): " + std::string(what) + " must be one JSON object");
        return std::nullopt;
    }
    return json;
}

// The loader of an asset kind written as JSON (content/PATH.json) and read by T::FromJson(json,
// error). A file that does not parse or makes no asset is logged as "[channel] FILE: reason";
// a missing file is left to the caller to report. finish, when given, completes a loaded asset
// (its Path is set by then).
template <class T>
std::shared_ptr<T> LoadJsonAsset(std::string_view path, std::string_view channel, void (*finish)(T&) = nullptr) {
    auto file = Resources::Find(path, {".json"});
    if (!file) return nullptr;
    std::string text;
    if (!Resources::ReadFile(*file, text, Resources::MAX_JSON_FILE_BYTES)) return nullptr;
    std::string error;
    std::shared_ptr<T> asset;
    nlohmann::json json;
    try {
        if (ParseContentJson(text, json, error)) asset = T::FromJson(json, error);
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
    }
    if (!asset) {
        Log::Error(std::string(channel) + " " + file->string() + ": " + error);
        return nullptr;
    }
    asset->Path = std::string(path);
    if (finish) finish(*asset);
    return asset;
}

// Makes LoadJsonAsset the loader of T for Resources::Load (and so for AssetCache<T>).
template <class T> bool RegisterJsonAssetLoader(const char* channel, void (*finish)(T&) = nullptr) {
    Resources::RegisterLoader<T>([channel, finish](std::string_view path) -> std::shared_ptr<Asset> {
        return LoadJsonAsset<T>(path, channel, finish);
    });
    return true;
}

} // namespace engine
