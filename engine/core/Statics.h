#pragma once
#include <functional>

namespace engine {

// The process-wide statics of every layer, put back as a fresh program has them. Each owner adds
// its reset once, from its own file (DM_RESET_STATICS); test fixtures call ResetAll instead of
// resetting each by hand. State that belongs to a world needs none: it goes with its world.
class Statics {
public:
    static void Add(std::function<void()> reset);
    // In the order they were added; the resets depend on nothing but their own statics.
    static void ResetAll();
};

} // namespace engine

#define DM_RESET_STATICS_CAT2(a, b) a##b
#define DM_RESET_STATICS_CAT(a, b) DM_RESET_STATICS_CAT2(a, b)
// Adds a reset at program start: DM_RESET_STATICS(&GameOptions::ResetStatics);
#define DM_RESET_STATICS(reset)                                                                                        \
    [[maybe_unused]] static const bool DM_RESET_STATICS_CAT(dmStaticsReset_, __LINE__) =                               \
        (::engine::Statics::Add(reset), true)
