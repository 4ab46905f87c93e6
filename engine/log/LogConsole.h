#pragma once

namespace engine {

// The in-game log console, when the front end has one (the windowed client's developer tools).
// Game code asks Exists() and calls Show(); headless there is none.
class LogConsole {
public:
    static bool Exists() { return _show != nullptr; }
    static void Show() {
        if (_show) _show(_context);
    }
    static void SetHandler(void (*show)(void*), void* context) {
        _show = show;
        _context = context;
    }
    static void ClearHandler(void* context) {
        if (_context != context) return;
        _show = nullptr;
        _context = nullptr;
    }

private:
    static inline void (*_show)(void*) = nullptr;
    static inline void* _context = nullptr;
};

} // namespace engine
