#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel Level;
    std::string Text;
};

// The one log of the program. Lines are written as given (the game's own channel tags are
// part of the text) to an in-memory ring that tests and the in-game console read, and with
// control characters escaped to the console and an optional file.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Lines below this level are not written anywhere.
    static void SetLevel(LogLevel level);
    static bool ParseLevel(std::string_view name, LogLevel& out);
    static void SetConsole(bool on);
    // Starts writing to this file as well: a fresh file each run, the last runs kept as
    // path.1, path.2, ...; 1 MB at most each. False when it cannot be opened.
    static bool OpenFile(const std::string& path);
    static void CloseFile();

    // The ring: the newest lines, oldest first.
    static std::vector<LogLine> Recent();
    static std::vector<std::string> RecentTexts();
    static bool Contains(std::string_view text);
    static size_t Count(std::string_view text);
    static void ClearRecent();

    // text with control characters written as \n, \r, \t, \xNN or \u00NN.
    static std::string Escape(std::string_view text);

    // A line longer than this is cut there (at a character boundary) and ends in
    // "... (N more bytes)", so no single line can fill the log file and rotate the older ones away.
    static constexpr size_t MAX_LINE_BYTES = 8192;
    // The first max items joined by separator, then "... and N more" for the rest.
    static std::string List(const std::vector<std::string>& items, std::string_view separator = ", ", size_t max = 10);

    // Called with every line written (after the level filter), in the writer's call; lines a
    // listener writes itself are not passed to listeners again. Returns an id for RemoveListener.
    static int AddListener(std::function<void(LogLevel, std::string_view)> listener);
    static void RemoveListener(int id);
};

} // namespace engine
