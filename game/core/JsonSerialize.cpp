/*
 * Moves whole texts between memory and files for the templates in the header. A write goes to a
 * side file that is then renamed over the target.
 */
#include "game/core/JsonSerialize.h"

#include <cstdio>
#include <filesystem>

bool JsonSerialize::WriteText(const std::string& filePath, const std::string& text) {
    std::string temp = filePath + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            engine::Log::Error("[json] cannot write " + filePath);
            return false;
        }
        out << text;
        // Flushing first makes a failed write, such as a full disk, show up in the check below.
        out.flush();
        if (!out) {
            engine::Log::Error("[json] cannot write " + filePath);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, filePath, ec);
    if (ec) {
        engine::Log::Error("[json] cannot replace " + filePath + ": " + ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

bool JsonSerialize::ReadText(const std::string& filePath, std::string& text) {
    std::error_code ec;
    // A missing file is reported by false alone; one that exists but will not open is also logged.
    if (!std::filesystem::exists(filePath, ec)) return false;
    std::ifstream in(filePath, std::ios::binary);
    if (!in) {
        engine::Log::Error("[json] cannot read " + filePath);
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}
