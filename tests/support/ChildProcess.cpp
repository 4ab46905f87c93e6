/*
 * Forks and execs a helper with two pipes, one for its stdout and one for its stdin. The
 * constructor leaves the parent holding one end of each, ReadLine and Write work on those ends,
 * and Reap or the destructor collects the process. If a pipe or the fork fails, _pid stays at or
 * becomes -1, which Started reports.
 */
#include "support/ChildProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace dmtest {

std::filesystem::path HelperBinary(const std::string& name) {
    if (const char* dir = std::getenv("DM_BIN_DIR")) return std::filesystem::path(dir) / name;
    // Run by hand rather than by CTest: the helpers are built next to the test program.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

ChildProcess::ChildProcess(const std::filesystem::path& binary, const std::vector<std::string>& args) {
    int fds[2], in[2];
    if (pipe(fds) != 0) return;
    if (pipe(in) != 0) {
        close(fds[0]);
        close(fds[1]);
        return;
    }
    // Built before the fork: the child only calls what is safe there.
    std::vector<std::string> all{binary.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    _pid = fork();
    if (_pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        dup2(in[0], STDIN_FILENO);
        close(fds[0]);
        close(fds[1]);
        close(in[0]);
        close(in[1]);
        execv(argv[0], argv.data());
        // Reached only if execv fails. _exit skips the exit handlers and stdio buffers copied from
        // the test program.
        _exit(127);
    }
    // The parent must drop its copy of the write end, or read would never report end of output
    // after the child dies.
    close(fds[1]);
    close(in[0]);
    _out = fds[0];
    _in = in[1];
    // A write to a child that died must fail, not end the test program.
    signal(SIGPIPE, SIG_IGN);
}

ChildProcess::~ChildProcess() {
    // _pid is -1 after a failed fork or an earlier Reap, and kill(-1) would signal every process
    // it may reach.
    if (_pid > 0) KillAndReap();
    if (_out >= 0) close(_out);
    if (_in >= 0) close(_in);
}

bool ChildProcess::ReadLine(std::string& line, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Buffered text is searched before waiting, since one read can bring several lines: "a\nb"
        // yields "a" now and keeps "b" until its newline arrives.
        if (auto nl = _buffer.find('\n'); nl != std::string::npos) {
            line = _buffer.substr(0, nl);
            _buffer.erase(0, nl + 1);
            return true;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{_out, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
        char chunk[256];
        ssize_t n = read(_out, chunk, sizeof chunk);
        if (n <= 0) return false;
        _buffer.append(chunk, static_cast<size_t>(n));
    }
}

bool ChildProcess::Write(const std::string& text) {
    return _in >= 0 && write(_in, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

int ChildProcess::KillAndReap() {
    kill(_pid, SIGKILL);
    return Reap();
}

int ChildProcess::Reap() {
    int status = 0;
    waitpid(_pid, &status, 0);
    _pid = -1;
    return status;
}

} // namespace dmtest
