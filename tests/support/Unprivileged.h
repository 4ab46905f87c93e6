#pragma once
#include <filesystem>
#include <functional>

namespace dmtest {

// Runs body where file permissions bind: directly for an ordinary user; as root, in a child
// process that first becomes "nobody" (dir is handed to it). Failures in the child fail
// the calling test.
void RunUnprivileged(const std::filesystem::path& dir, const std::function<void()>& body);

} // namespace dmtest
