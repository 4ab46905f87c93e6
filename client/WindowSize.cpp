/*
 * Converts a window size to and from text and caps a stored one to the display.
 */
#include "client/WindowSize.h"

#include <algorithm>
#include <charconv>

namespace client {

namespace {
// Reads a leading integer and drops it from the text, so "1280x720" leaves "x720" for the next
// step. On failure, overflow included, the text stays as it was. A minus sign is accepted here and
// fails the range check later.
bool ReadInt(std::string_view& text, int& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc() || ptr == text.data()) return false;
    text.remove_prefix(static_cast<size_t>(ptr - text.data()));
    return true;
}
} // namespace

std::optional<WindowSize> ParseWindowSize(std::string_view text) {
    WindowSize size;
    if (!ReadInt(text, size.Width) || text.empty() || text.front() != 'x') return std::nullopt;
    text.remove_prefix(1);
    if (!ReadInt(text, size.Height)) return std::nullopt;
    if (text == " fullscreen") size.Fullscreen = true;
    else if (!text.empty()) return std::nullopt;
    auto sane = [](int v) { return v >= WindowSize::MIN && v <= WindowSize::MAX; };
    if (!sane(size.Width) || !sane(size.Height)) return std::nullopt;
    return size;
}

std::string WindowSizeText(const WindowSize& size) {
    return std::to_string(size.Width) + "x" + std::to_string(size.Height) + (size.Fullscreen ? " fullscreen" : "");
}

WindowSize StoredWindowSize(std::string_view text, int displayW, int displayH) {
    WindowSize size = ParseWindowSize(text).value_or(WindowSize{});
    // MIN wins over a tiny display: a usable width of 200 caps the window at 240, not 200.
    if (displayW > 0) size.Width = std::min(size.Width, std::max(displayW, WindowSize::MIN));
    if (displayH > 0) size.Height = std::min(size.Height, std::max(displayH, WindowSize::MIN));
    return size;
}

} // namespace client
