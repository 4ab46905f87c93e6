#include "engine/core/Statics.h"

#include <utility>
#include <vector>

namespace engine {

namespace {
// Made on first use: owners add their resets while the program's statics are being built.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
} // namespace

void Statics::Add(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void Statics::ResetAll() {
    for (auto& reset : Resets()) reset();
}

} // namespace engine
