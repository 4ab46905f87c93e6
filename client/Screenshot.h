#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace client {

// GL reads rows bottom-up; image files store them top-down.
void FlipRows(std::vector<uint8_t>& pixels, int width, int height, int channels);
// Reads the back buffer of the current context and writes it as a PNG; false with a message.
bool WriteScreenshot(const std::string& path, int width, int height, std::string& error);

} // namespace client
