/*
 * Turns fog values into their text names through a table filled at registration. The names must
 * match the strings ActivateFog compares against, or that fog's renderer feature would not switch
 * on.
 */
#include "game/core/GameLevelFog.h"

#include "engine/scene/ComponentRegistry.h"

std::string GameLevelFogName(GameLevelFog fog) { return engine::EnumNames::NameOf(fog); }

DM_REGISTER(GameLevelFog) {
    engine::EnumNames::Register<GameLevelFog>({{"Random", GameLevelFog::Random},
                                               {"None", GameLevelFog::None},
                                               {"Green", GameLevelFog::Green},
                                               {"Blue", GameLevelFog::Blue},
                                               {"Red", GameLevelFog::Red},
                                               {"Dark", GameLevelFog::Dark}});
}
