#pragma once
#include <string>
#include <vector>

namespace dmtest {

struct RunResult {
    int exitCode = -1;  // -1 when the program could not be started or did not exit normally
    std::string output; // stdout and stderr together
};

// The deadmiles program: CTest names it in DM_DEADMILES; run by hand, a test finds it beside
// its own build folder. Empty when there is none.
std::string DeadmilesProgram();

// Runs the deadmiles program with args to its end.
RunResult RunDeadmiles(const std::vector<std::string>& args);

// The value of key on the output's "stats: " line as a number; NaN when it is not there.
double StatsValue(const std::string& output, const std::string& key);

} // namespace dmtest
