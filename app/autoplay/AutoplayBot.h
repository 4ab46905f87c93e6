#pragma once
#include "engine/core/Ref.h"

#include <glm/vec2.hpp>

#include <ostream>
#include <sstream>
#include <string>

class GameLevel;
class MapBase;
class MapNode;
namespace engine {
class World;
namespace script {
class ScriptRunner;
}
} // namespace engine

// The player of --autoplay: each time the script runner has run out of commands it looks at the
// screen (the scene, the panels shown, the zombies in view, the aim sign) and hands the runner
// the next few commands a player would make: presses, taps, the aim drag, fire on and off.
// It prints one line per level played and stops once the level of the last day is won.
//
// Its skill gives it a person's limits in a fight: it sees only the zombies in the view, waits
// a reaction time before it starts to turn to a new one, turns at most at a finger's speed, and
// its aim is off by an error that shrinks while it holds on the target. The expert has none of
// these: it is the pixel-exact bot.
struct Skill {
    std::string Name = "expert";
    double Reaction = 0.0;     // seconds before turning to a new target
    float TurnSpeed = 0.0f;    // degrees per second; 0 for no limit
    float ErrorStart = 0.0f;   // degrees off the head when it first aims
    float ErrorEnd = 0.0f;     // the least it gets to while holding on
    float ErrorHalving = 1.0f; // seconds for the error to halve
    float FireWithin = 0.0f;   // holds fire while this near the target (degrees); 0: only when the ring is red
    bool SeesOnlyTheView = false;
};
Skill SkillNamed(const std::string& name);

class AutoplayBot {
public:
    AutoplayBot(engine::World& world, int days, std::ostream& out, Skill skill = {});

    // Adds the next step's commands to the runner; false once the bot has finished or is stuck.
    bool Step(engine::script::ScriptRunner& runner);
    // The run stopped before the bot finished (the window was closed).
    void Interrupt(const std::string& why);
    // 0 when the last day was won; otherwise the one line saying why was printed.
    int ExitStatus() const { return _status; }
    bool Finished() const { return _finished; }

    // Seconds of game time without progress before the bot gives up.
    static constexpr double STUCK_SECONDS = 180.0;
    static constexpr int EXIT_STUCK = 4;

private:
    struct Progress {
        std::string Scene;
        int Kills = 0, Money = 0, Phase = 0;
        bool Finished = false;
        const void* Panel = nullptr;
        long long Walked = 0;
        bool operator==(const Progress&) const = default;
    };

    void CharacterStep();
    void LevelStep();
    void MapStep();
    void ShopStep();
    void TravelStep();
    void Fight();
    void ReportLevel();

    bool Shown(const std::string& path) const;
    void Command(const std::string& line);
    void Wait(const std::string& what, const std::string& command = "frames 1");
    Progress Observe() const;
    void Finish(int status, const std::string& line);

    engine::World& _world;
    int _days;
    std::ostream& _out;
    std::ostringstream _commands;
    std::string _waitingFor;
    bool _finished = false;
    int _status = 0;
    bool _lastDay = false;           // the level of the last day is won
    bool _stopAfterCommands = false; // its next-day press is handed over: done at the next step

    Progress _last;
    double _lastProgressAt = 0.0;

    // The level now played, reported once. Held by safe reference: the next scene's controller
    // may take the freed one's place in memory.
    engine::Ref<GameLevel> _level;
    bool _reported = false;
    double _levelSince = 0.0;
    bool _firing = false;
    // Once in a run the bot lets the zombies win, to take the death and the retry a new
    // player takes: it holds its fire in levels until it has died once.
    bool _diedOnce = false;
    bool _saidHolding = false;

    Skill _skill;
    const void* _target = nullptr; // the zombie the hands are on
    double _targetSince = 0.0;
    glm::vec2 _errorDirection{1.0f, 0.0f};
    unsigned _draws = 0;

    // The map now shown: its shop visit, then the destinations tried in order.
    engine::Ref<MapBase> _map;
    int _shopPhase = 0;
    int _shopCard = 0;
    std::string _keepWeapon;
    int _tried = 0;
    engine::Ref<MapNode> _trying; // the node pressed last, until the map prices its road
    std::string _tryingName;
};
