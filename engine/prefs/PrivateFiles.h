#pragma once
#include <filesystem>
#include <system_error>

namespace engine {

// The data dir and everything in it are the player's alone: the dir is 0700, files 0600.
namespace PrivateFiles {

// Creates dir (and missing parents); a dir made here is 0700. An existing dir is left as it is.
bool CreateDir(const std::filesystem::path& dir, std::error_code& ec);
// Creates an empty 0600 file when there is none, so later opens by libraries keep that mode.
void Touch(const std::filesystem::path& file);
// Sets 0600 on file when it exists.
void Restrict(const std::filesystem::path& file);
// Syncs a file or directory to disk; false when it cannot be opened or synced.
bool Sync(const std::filesystem::path& path, bool directory = false);

} // namespace PrivateFiles

} // namespace engine
