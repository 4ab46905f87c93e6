/*
 * Owns the process-wide preference store, in memory until Install replaces it; that destroys the
 * old store, so references from Get must not outlive it.
 */
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/core/Statics.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {
namespace {

std::unique_ptr<PreferenceStore>& Current() {
    static std::unique_ptr<PreferenceStore> store = std::make_unique<MemoryPreferenceStore>();
    return store;
}

} // namespace

// Needs no null check, since Install turns null into an in-memory store.
PreferenceStore& Prefs::Get() { return *Current(); }

void Prefs::Install(std::unique_ptr<PreferenceStore> store) {
    // Installing nothing means "no persistence", not a dangling store.
    Current() = store ? std::move(store) : std::make_unique<MemoryPreferenceStore>();
}

void Prefs::Reset() { Install(nullptr); }

} // namespace engine

DM_RESET_STATICS(&engine::Prefs::Reset);
