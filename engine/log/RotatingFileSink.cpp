/*
 * Appends formatted log lines to a file descriptor and moves older files along a numbered chain
 * when the next line would pass the size limit. Construction and sink_it_ can both start a
 * rotation, which ends by reopening the path, so _fd and _size describe the current file. The base
 * sink holds its mutex around sink_it_, so rotation needs no lock of its own.
 */
#include "engine/log/RotatingFileSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace engine {

RotatingFileSink::RotatingFileSink(std::string path, size_t maxBytes, int kept)
    : _path(std::move(path)), _maxBytes(maxBytes), _kept(kept) {
    struct stat st {};
    if (::stat(_path.c_str(), &st) == 0 && st.st_size > 0) Rotate();
    else Open();
}

RotatingFileSink::~RotatingFileSink() {
    if (_fd >= 0) ::close(_fd);
}

void RotatingFileSink::Open() {
    _fd = ::open(_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    _size = 0;
    struct stat st {};
    if (_fd >= 0 && ::fstat(_fd, &st) == 0) {
        _size = static_cast<size_t>(st.st_size);
        // A log left by an older build may be readable by anyone.
        if ((st.st_mode & 0777) != 0600) ::fchmod(_fd, 0600);
    }
}

void RotatingFileSink::Rotate() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
    // Goes from the highest number down so no file is overwritten before it has moved: with _kept
    // 3, .2 replaces .3, then .1 becomes .2.
    for (int n = _kept - 1; n >= 1; --n)
        std::rename((_path + "." + std::to_string(n)).c_str(), (_path + "." + std::to_string(n + 1)).c_str());
    if (_kept >= 1) std::rename(_path.c_str(), (_path + ".1").c_str());
    Open();
}

void RotatingFileSink::sink_it_(const spdlog::details::log_msg& msg) {
    spdlog::memory_buf_t formatted;
    formatter_->format(msg, formatted);
    // Without the _size > 0 test, a line longer than _maxBytes would push an empty file into the
    // chain.
    if (_size > 0 && _size + formatted.size() > _maxBytes) Rotate();
    if (_fd < 0) return;
    const char* data = formatted.data();
    size_t left = formatted.size();
    while (left > 0) {
        ssize_t n = ::write(_fd, data, left);
        if (n <= 0) return; // a full disk loses log lines, never the game
        data += n;
        left -= static_cast<size_t>(n);
    }
    _size += formatted.size();
}

} // namespace engine
