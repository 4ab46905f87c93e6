// Whatever the store holds under the game's own keys, the start-up reads a playable game from it:
// every number within its range, a weapon of the table, a known survivor, a place name, and any
// value it could not take kept under "Unread" + key.
#include "FuzzSupport.h"

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/GameOptions.h"
#include "game/core/JsonRecords.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace {

const char* const KEYS[] = {"Level",
                            "Map",
                            "Character",
                            "Money",
                            "Weapon",
                            "Seed",
                            "BestScore",
                            "LevelRetry",
                            "Quality",
                            "SoundDisabled",
                            "VibrateDisabled",
                            "Session",
                            "OpenSysTime",
                            "WeaponLevel_WeaponHandgun",
                            "Weapon_WeaponHandgun"};

void Check(bool holds) {
    if (!holds) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseGameContent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
    GameOptions::ResetStatics();
    auto& prefs = engine::Prefs::Get();
    // Per key: a kind byte (absent, number, text), then four bytes or a length-prefixed text.
    size_t at = 0;
    auto byte = [&] { return at < size ? data[at++] : uint8_t{0}; };
    for (const char* key : KEYS) {
        const uint8_t kind = byte() % 3;
        if (kind == 1) {
            uint32_t value = 0;
            for (int i = 0; i < 4; ++i) value = (value << 8) | byte();
            prefs.SetInt(key, static_cast<int32_t>(value));
        } else if (kind == 2) {
            std::string text;
            for (size_t length = byte() % 24; length > 0 && at < size; --length) text += static_cast<char>(byte());
            prefs.SetString(key, text);
        }
    }
    GameOptions::Init();
    Check(GameOptions::Level() >= 0 && GameOptions::Level() <= GameOptions::VALUE_CAP);
    Check(GameOptions::Money() >= 0 && GameOptions::Money() <= GameOptions::VALUE_CAP);
    Check(GameOptions::BestScore() >= 0 && GameOptions::BestScore() <= GameOptions::VALUE_CAP);
    Check(GameOptions::Session() >= 1 && GameOptions::Session() <= GameOptions::VALUE_CAP + 1);
    Check(GameOptions::ValidMapName(GameOptions::Map()) && !GameOptions::Map().empty());
    const std::string& character = GameOptions::Character();
    Check(character.empty() || character == "man" || character == GameOptions::GIRL);
    Check(GameOptions::WeaponData(GameOptions::Weapon()) != nullptr);
    const int level = GameOptions::WeaponLevel("WeaponHandgun");
    Check(level >= 0 && level <= GameOptions::WEAPON_LEVEL_CAP);
    const int seed = GameOptions::LevelSeed(GameOptions::Seed(), GameOptions::Level());
    Check(seed >= 0);
    return 0;
}
