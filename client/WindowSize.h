#pragma once
// The window's size between runs: its stored text form, read back and made fit for the display.
#include <optional>
#include <string>
#include <string_view>

namespace client {

struct WindowSize {
    static constexpr int DEFAULT_WIDTH = 1280;
    static constexpr int DEFAULT_HEIGHT = 720;
    static constexpr int MIN = 240;   // points; smaller is a stored value gone wrong
    static constexpr int MAX = 16384; // as the --width and --height flags allow

    int Width = DEFAULT_WIDTH;
    int Height = DEFAULT_HEIGHT;
    bool Fullscreen = false;

    bool operator==(const WindowSize&) const = default;
};

// The preference key the size is kept under.
inline constexpr const char* WINDOW_SIZE_KEY = "WindowSize";

// "1280x720" or "1280x720 fullscreen"; none for anything else, sizes outside MIN..MAX included.
std::optional<WindowSize> ParseWindowSize(std::string_view text);
std::string WindowSizeText(const WindowSize& size);

// The stored text as the size to open with: unreadable or absurd gives 1280x720 windowed, and a
// window larger than the display's usable area (a stored size from a bigger screen) shrinks to
// it. A display size of 0 means unknown: nothing shrinks.
WindowSize StoredWindowSize(std::string_view text, int displayW, int displayH);

} // namespace client
