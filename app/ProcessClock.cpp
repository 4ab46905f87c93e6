#include "app/ProcessClock.h"

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

namespace {
const auto g_staticStart = std::chrono::steady_clock::now();

// The process's start in seconds since boot: field 22 of /proc/self/stat, in clock ticks.
bool StartSinceBoot(double& seconds) {
    std::ifstream file("/proc/self/stat");
    std::string text;
    if (!std::getline(file, text)) return false;
    // The command name (field 2) may hold spaces; the fields after it follow its ')'.
    auto close = text.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    for (int i = 3; i < 22; ++i)
        if (!(rest >> field)) return false;
    unsigned long long ticks = 0;
    if (!(rest >> ticks)) return false;
    long hz = sysconf(_SC_CLK_TCK);
    if (hz <= 0) return false;
    seconds = static_cast<double>(ticks) / static_cast<double>(hz);
    return true;
}
} // namespace

double MsSinceProcessStart() {
    double start = 0;
    timespec now{};
    if (StartSinceBoot(start) && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
        double ms = (static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - start) * 1000.0;
        if (ms >= 0) return ms;
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_staticStart).count();
}
