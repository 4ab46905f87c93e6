#pragma once
#include <spdlog/sinks/base_sink.h>

#include <cstddef>
#include <mutex>
#include <string>

namespace engine {

// The log file of the data dir: a new file each run, the previous runs kept as "<file>.1"
// (newest) up to "<file>.<kept>", and a file that reaches maxBytes rotated the same way.
// Files are 0600.
class RotatingFileSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    RotatingFileSink(std::string path, size_t maxBytes, int kept);
    ~RotatingFileSink() override;
    // False (with errno set) when the file could not be opened.
    bool IsOpen() const { return _fd >= 0; }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override;
    void flush_() override {}

private:
    void Rotate();
    void Open();

    std::string _path;
    size_t _maxBytes;
    int _kept;
    int _fd = -1;
    size_t _size = 0;
};

} // namespace engine
