/*
 * Captures the back buffer as a PNG in one pass over a single buffer: read as RGBA, pack to RGB in
 * place, flip the rows, then encode.
 */
#include "client/Screenshot.h"

#include "client/Gl.h"

#include <stb_image_write.h>

#include <algorithm>

namespace client {

void FlipRows(std::vector<uint8_t>& pixels, int width, int height, int channels) {
    const size_t row = static_cast<size_t>(width) * static_cast<size_t>(channels);
    // A buffer too short for the given size is left unflipped.
    if (pixels.size() < row * static_cast<size_t>(height)) return;
    // Swapping stops at the middle: with height 5, rows 0 and 4 then 1 and 3 trade places, and row
    // 2 stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)),
                         pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y + 1)),
                         pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(height - 1 - y)));
}

bool WriteScreenshot(const std::string& path, int width, int height, std::string& error) {
    // Read as RGBA, the one form OpenGL ES (a browser's WebGL) always reads, then packed to RGB.
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<uint8_t> pixels(count * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "reading the frame failed (GL error " + std::to_string(e) + ")";
        return false;
    }
    // Going forward is what makes packing in place work, since writes never pass reads: pixel 2
    // moves from bytes 8-10 to 6-8.
    for (size_t i = 0; i < count; ++i)
        for (size_t c = 0; c < 3; ++c) pixels[i * 3 + c] = pixels[i * 4 + c];
    pixels.resize(count * 3);
    FlipRows(pixels, width, height, 3);
    // The stride of width * 3 matches the packed rows, which have no padding.
    if (!stbi_write_png(path.c_str(), width, height, 3, pixels.data(), width * 3)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace client
