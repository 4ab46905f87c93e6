/*
 * Holds the program's log state and sends each line through Write: level filter, length cut, then
 * the ring with the text unescaped, the terminal and file with it escaped, and last the listeners.
 * The readers (Recent, Contains, Count) look only at the ring. Loggers keep the sinks they were
 * built with, so a change of ring, file or console setting takes effect only after Rebuild.
 */
#include "engine/log/Log.h"

#include "engine/core/Statics.h"
#include "engine/log/RotatingFileSink.h"
#include "engine/log/TerminalSink.h"

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace engine {
namespace {

constexpr size_t RING_SIZE = 4096;
constexpr size_t MAX_LOG_FILE_BYTES = 1024 * 1024;
constexpr int KEPT_LOG_FILES = 3;

struct LogState {
    std::shared_ptr<TerminalSink> console = std::make_shared<TerminalSink>();
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> ring =
        std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(RING_SIZE);
    std::shared_ptr<RotatingFileSink> file;
    // The ring keeps lines as the game wrote them; what reaches a terminal or the file has
    // its control characters escaped.
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::logger> output;
    bool consoleOn = true;
    std::vector<std::pair<int, std::function<void(LogLevel, std::string_view)>>> listeners;
    int nextListener = 1;
    bool inListener = false;

    LogState() {
        console->set_pattern("%v");
        // Recent splits each line at this tab, so the pattern here, the one in ClearRecent and the
        // parsing there must change together.
        ring->set_pattern("%l\t%v");
        Rebuild();
    }
    void Rebuild() {
        std::vector<spdlog::sink_ptr> sinks;
        if (consoleOn) sinks.push_back(console);
        if (file) sinks.push_back(file);
        // Carries the level over from the logger being replaced, so opening a file or clearing the
        // ring does not undo SetLevel. The first call has no logger yet and starts at info.
        auto level = logger ? logger->level() : spdlog::level::info;
        logger = std::make_shared<spdlog::logger>("deadmiles", ring);
        output = std::make_shared<spdlog::logger>("deadmiles-out", sinks.begin(), sinks.end());
        for (auto* l : {logger.get(), output.get()}) l->set_level(level);
        output->flush_on(spdlog::level::warn);
    }
};

LogState& State() {
    // Built on first use, so code that logs during static initialisation finds it ready.
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    default: return spdlog::level::info;
    }
}

} // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

namespace {
bool NeedsEscape(std::string_view t, size_t i) {
    const auto c = static_cast<unsigned char>(t[i]);
    // C1 controls in UTF-8 (U+0080..U+009F) act as escapes on some terminals too.
    return c < 0x20 || c == 0x7f ||
           (c == 0xc2 && i + 1 < t.size() && static_cast<unsigned char>(t[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(t[i + 1]) <= 0x9f);
}

size_t FirstToEscape(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && !NeedsEscape(text, i)) ++i;
    return i;
}
} // namespace

std::string Log::Escape(std::string_view text) {
    size_t i = FirstToEscape(text);
    if (i == text.size()) return std::string(text);
    std::string out(text.substr(0, i));
    static constexpr char HEX[] = "0123456789abcdef";
    for (; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!NeedsEscape(text, i)) {
            out += text[i];
            continue;
        }
        unsigned code = c;
        if (c == 0xc2) code = static_cast<unsigned char>(text[++i]);
        switch (code) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            out += code >= 0x80 ? "\\u00" : "\\x";
            out += HEX[code >> 4];
            out += HEX[code & 0xf];
        }
    }
    return out;
}

int Log::AddListener(std::function<void(LogLevel, std::string_view)> listener) {
    LogState& s = State();
    s.listeners.emplace_back(s.nextListener, std::move(listener));
    // Ids start at 1 and are not reused, so 0 can stand for no listener.
    return s.nextListener++;
}

void Log::RemoveListener(int id) {
    std::erase_if(State().listeners, [id](const auto& l) { return l.first == id; });
}

// Three items a, b, c with max 2 give "a, b ... and 1 more".
std::string Log::List(const std::vector<std::string>& items, std::string_view separator, size_t max) {
    std::string out;
    const size_t shown = std::min(items.size(), max);
    for (size_t i = 0; i < shown; ++i) {
        if (i) out += separator;
        out += items[i];
    }
    if (items.size() > shown) out += " ... and " + std::to_string(items.size() - shown) + " more";
    return out;
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& state = State();
    // Both loggers are kept at the same level, so this one check speaks for output as well.
    if (!state.logger->should_log(ToSpd(level))) return;
    // Lives outside the block because text is made to view it and is read until the end of the
    // call.
    std::string cut;
    if (text.size() > MAX_LINE_BYTES) {
        // text[end] is the first byte left out; while it is a UTF-8 continuation byte the cut
        // moves back to the start of that character. If a three-byte character fills bytes 8190 to
        // 8192, end becomes 8190, and a text of 10000 bytes reports 1810 more.
        size_t end = MAX_LINE_BYTES;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;
        cut.reserve(end + 32);
        cut.append(text.substr(0, end));
        cut += "... (" + std::to_string(text.size() - end) + " more bytes)";
        text = cut;
    }
    // The text is passed as an argument, not as the format, so braces in it are printed as they
    // are.
    state.logger->log(ToSpd(level), "{}", text);
    // Text from outside (flags, file names, content) must not forge or colour a line.
    // A plain line goes out as it is: copying it would allocate for every line.
    if (FirstToEscape(text) == text.size()) state.output->log(ToSpd(level), "{}", text);
    else state.output->log(ToSpd(level), "{}", Escape(text));
    if (state.listeners.empty() || state.inListener) return;
    // A listener that logs comes back into Write; without this flag it would call itself without
    // end. Its line still reaches the ring and the outputs. Listeners get the cut text, unescaped.
    state.inListener = true;
    for (size_t i = 0; i < state.listeners.size(); ++i) state.listeners[i].second(level, text);
    state.inListener = false;
}

void Log::SetLevel(LogLevel level) {
    State().logger->set_level(ToSpd(level));
    State().output->set_level(ToSpd(level));
}

// Matches lower-case names only and leaves out untouched when it returns false.
bool Log::ParseLevel(std::string_view name, LogLevel& out) {
    if (name == "info") out = LogLevel::Info;
    else if (name == "warning" || name == "warn") out = LogLevel::Warning;
    else if (name == "error") out = LogLevel::Error;
    else return false;
    return true;
}

void Log::SetConsole(bool on) {
    State().consoleOn = on;
    State().Rebuild();
}

bool Log::OpenFile(const std::string& path) {
    auto sink = std::make_shared<RotatingFileSink>(path, MAX_LOG_FILE_BYTES, KEPT_LOG_FILES);
    // The new sink is checked before it replaces the current one, so a failed open leaves an
    // earlier log file in use.
    if (!sink->IsOpen()) {
        Error(std::string("[log] cannot open log file ") + path + ": " + std::strerror(errno));
        return false;
    }
    sink->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
    State().file = sink;
    State().Rebuild();
    return true;
}

void Log::CloseFile() {
    State().file.reset();
    // The output logger shares ownership of the sink, so the file is let go only when Rebuild
    // replaces that logger.
    State().Rebuild();
}

std::vector<LogLine> Log::Recent() {
    std::vector<LogLine> out;
    for (auto& formatted : State().ring->last_formatted()) {
        std::string s = formatted;
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        // Only the first tab separates level from text, so tabs within the message survive. Line
        // ends were trimmed above, including those the message itself ended with.
        auto tab = s.find('\t');
        std::string levelName = s.substr(0, tab);
        LogLevel level = LogLevel::Info;
        if (levelName == "warning") level = LogLevel::Warning;
        else if (levelName == "error") level = LogLevel::Error;
        out.push_back({level, tab == std::string::npos ? s : s.substr(tab + 1)});
    }
    return out;
}

std::vector<std::string> Log::RecentTexts() {
    std::vector<std::string> out;
    for (auto& line : Recent()) out.push_back(line.Text);
    return out;
}

bool Log::Contains(std::string_view text) { return Count(text) > 0; }

// Counts lines, not occurrences: a line holding the text twice adds one, and an empty text matches
// every line in the ring.
size_t Log::Count(std::string_view text) {
    auto lines = RecentTexts();
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                             [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

void Log::ClearRecent() {
    // The ring sink has no clear; a fresh one replaces it.
    State().ring = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(RING_SIZE);
    State().ring->set_pattern("%l\t%v");
    // Until this runs, the logger still writes to the old ring.
    State().Rebuild();
}

} // namespace engine

// Clearing the ring leaves the listeners, level, console setting and open file as they were.
DM_RESET_STATICS(&engine::Log::ClearRecent);
