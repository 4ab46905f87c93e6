#include "engine/log/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace engine {
namespace {

constexpr size_t RING_SIZE = 4096;

struct LogState {
    std::shared_ptr<spdlog::sinks::stderr_sink_mt> console = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> ring =
        std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(RING_SIZE);
    std::shared_ptr<spdlog::sinks::basic_file_sink_mt> file;
    std::shared_ptr<spdlog::logger> logger;
    bool consoleOn = true;

    LogState() {
        console->set_pattern("%v");
        ring->set_pattern("%l\t%v");
        Rebuild();
    }
    void Rebuild() {
        std::vector<spdlog::sink_ptr> sinks{ring};
        if (consoleOn) sinks.push_back(console);
        if (file) sinks.push_back(file);
        auto level = logger ? logger->level() : spdlog::level::info;
        logger = std::make_shared<spdlog::logger>("deadmiles", sinks.begin(), sinks.end());
        logger->set_level(level);
        logger->flush_on(spdlog::level::warn);
    }
};

LogState& State() {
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

void Log::Write(LogLevel level, std::string_view text) {
    State().logger->log(ToSpd(level), "{}", text);
}

void Log::SetLevel(LogLevel level) { State().logger->set_level(ToSpd(level)); }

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
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
        sink->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
        State().file = sink;
        State().Rebuild();
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        Error(std::string("[log] cannot open log file ") + path + ": " + e.what());
        return false;
    }
}

void Log::CloseFile() {
    State().file.reset();
    State().Rebuild();
}

std::vector<LogLine> Log::Recent() {
    std::vector<LogLine> out;
    for (auto& formatted : State().ring->last_formatted()) {
        std::string s = formatted;
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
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

size_t Log::Count(std::string_view text) {
    auto lines = RecentTexts();
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(text) != std::string::npos;
    }));
}

void Log::ClearRecent() {
    // The ring sink has no clear; a fresh one replaces it.
    State().ring = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(RING_SIZE);
    State().ring->set_pattern("%l\t%v");
    State().Rebuild();
}

} // namespace engine
