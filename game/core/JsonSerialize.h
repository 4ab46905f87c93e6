#pragma once
#include "engine/log/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

// Writes and reads records as JSON files.
class JsonSerialize {
public:
    // Compact JSON replacing the file's content. Written to a side file first, so a
    // crash mid-write leaves the old content whole.
    template <class T> static bool Serialize(const T& obj, const std::string& filePath) {
        nlohmann::json j = obj;
        return WriteText(filePath, j.dump());
    }

    // nullptr when the file does not exist; a file that cannot be read or parsed is logged.
    template <class T> static std::shared_ptr<T> Deserialize(const std::string& filePath) {
        std::string text;
        if (!ReadText(filePath, text)) return nullptr;
        try {
            auto json = nlohmann::json::parse(text);
            if (!json.is_object()) {
                engine::Log::Error("[json] " + filePath + ": a record must be one JSON object");
                return nullptr;
            }
            auto record = std::make_shared<T>();
            json.get_to(*record);
            return record;
        } catch (const nlohmann::json::exception& e) {
            engine::Log::Error("[json] " + filePath + ": " + e.what());
            return nullptr;
        }
    }

    static bool WriteText(const std::string& filePath, const std::string& text);
    static bool ReadText(const std::string& filePath, std::string& text);
};
