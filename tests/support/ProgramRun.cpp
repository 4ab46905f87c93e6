/*
 * Finds the game program, runs it through the shell with its output captured, and picks numbers
 * out of that output. RunDeadmiles gets its path from DeadmilesProgram and blocks until the output
 * ends, and StatsValue then works on the text it collected.
 */
#include "support/ProgramRun.h"

#include <cmath>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace dmtest {

namespace {

std::string Quote(const std::string& s) {
    std::string out = "'";
    // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote
    // and reopens them: it's becomes 'it'\''s'.
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

std::string DeadmilesProgram() {
    if (const char* path = std::getenv("DM_DEADMILES"); path && *path) return path;
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "";
    auto guess = self.parent_path().parent_path() / "app" / "deadmiles";
    return std::filesystem::exists(guess, ec) ? guess.string() : "";
}

RunResult RunDeadmiles(const std::vector<std::string>& args) {
    std::string command = Quote(DeadmilesProgram());
    for (auto& a : args) command += " " + Quote(a);
    command += " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) result.output.append(buf.data(), n);
    int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

double StatsValue(const std::string& output, const std::string& key) {
    auto line = output.rfind("stats: ");
    if (line == std::string::npos) return std::nan("");
    auto end = output.find('\n', line);
    // The last stats line counts. The added leading space lets the first key match " key=" too,
    // while hp is not found inside maxhp=.
    std::string stats = " " + output.substr(line + 7, end == std::string::npos ? std::string::npos : end - line - 7);
    auto at = stats.find(" " + key + "=");
    if (at == std::string::npos) return std::nan("");
    try {
        // For " a=1 b=2.5" and key b, at is 4, and 4 + 1 + 2 = 7 is where 2.5 starts.
        return std::stod(stats.substr(at + key.size() + 2));
    } catch (const std::exception&) {
        return std::nan("");
    }
}

} // namespace dmtest
