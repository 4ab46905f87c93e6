#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"

#include <mutex>

namespace engine {
namespace {

std::mutex& InstallMutex() {
    static std::mutex mutex;
    return mutex;
}

std::unique_ptr<PreferenceStore>& Current() {
    static std::unique_ptr<PreferenceStore> store = std::make_unique<MemoryPreferenceStore>();
    return store;
}

} // namespace

PreferenceStore& Prefs::Get() {
    std::lock_guard lock(InstallMutex());
    return *Current();
}

void Prefs::Install(std::unique_ptr<PreferenceStore> store) {
    std::lock_guard lock(InstallMutex());
    // Installing nothing means "no persistence", not a dangling store.
    Current() = store ? std::move(store) : std::make_unique<MemoryPreferenceStore>();
}

void Prefs::Reset() { Install(nullptr); }

} // namespace engine
