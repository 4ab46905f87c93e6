#pragma once
#include <spdlog/sinks/base_sink.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {

// The log's lines on stderr. When stderr is a terminal, the colour tags of a line
// ("<color=#FFA100>[settings]</color>") show as terminal colours; into a pipe or a file the
// line goes as written. Control characters are escaped before a line gets here, so the only
// escape sequences on the terminal are the ones made from tags.
class TerminalSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    TerminalSink(); // stderr, colours when it is a terminal
    TerminalSink(std::FILE* out, bool colours);

    // The line with its colour tags as 24-bit terminal colours. A tag that does not parse, or a
    // closing tag with nothing open, stays as text; colours still open at the end are reset.
    static std::string Colourise(std::string_view line);

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override;
    void flush_() override { std::fflush(_out); }

private:
    std::FILE* _out;
    bool _colours;
};

} // namespace engine
