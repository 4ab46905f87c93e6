#pragma once
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

namespace dmtest {

// A helper program the tests build beside themselves: DM_BIN_DIR under CTest, else the folder
// of the running test program.
std::filesystem::path HelperBinary(const std::string& name);

// A helper started as a child process whose stdout is read line by line and whose stdin takes
// what Write sends; killed and reaped when it goes.
class ChildProcess {
public:
    ChildProcess(const std::filesystem::path& binary, const std::vector<std::string>& args);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return _pid > 0 && _out >= 0; }
    // The next full line, or false on end of output or timeout.
    bool ReadLine(std::string& line, std::chrono::milliseconds timeout);
    // To the child's stdin; false once it cannot take it (the child is gone).
    bool Write(const std::string& text);
    // SIGKILL, then the wait status.
    int KillAndReap();
    // Waits for the child to end by itself; the wait status.
    int Reap();

private:
    pid_t _pid = -1;
    int _out = -1;
    int _in = -1;
    std::string _buffer;
};

} // namespace dmtest
