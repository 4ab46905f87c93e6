/*
 * Plays the game by writing script commands for the runner, a few at a time. Step is called when
 * the runner has run out: it compares a snapshot of the game with the last one, picks the routine
 * for the current scene, and that routine adds lines to _commands and notes in _waitingFor what
 * they wait for. Step then parses the lines and appends them. Routines look at the game afresh on
 * each call and do one thing before returning; what must outlast a call, such as the shop phase or
 * the current target, sits in members.
 */
#include "app/autoplay/AutoplayBot.h"

#include "app/autoplay/AutoplayTargets.h"
#include "engine/camera/Camera.h"
#include "engine/scene/World.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/script/SceneQuery.h"
#include "engine/script/Script.h"
#include "engine/script/ScriptRunner.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "framework/characters/Character.h"
#include "game/core/GameBase.h"
#include "game/core/GameOptions.h"
#include "game/level/GameLevel.h"
#include "game/map/MapBase.h"
#include "game/map/MapNode.h"
#include "game/player/CharacterWeaponAim.h"
#include "game/ui/UICanvas.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <cmath>
#include <cstdio>
#include <map>

namespace {
// Kept without a leading slash: Shown looks them up in this form, and the press commands put the
// slash in front.
const std::string SHOP_CARDS = "Canvas/Shop/ShopView/Row/ShopContent";
const std::string SHOP_DETAIL = "Canvas/Shop/ShopView/Detail";

// Shop visit, in order.
enum ShopPhase { SHOP_OPEN, SHOP_PICK_OWN, SHOP_UPGRADE, SHOP_NEXT_CARD, SHOP_UNLOCK, SHOP_LEAVE, SHOP_DONE };

// Aimed closer than this, the aim drag is left alone and the view's centre counts as on the head.
constexpr float AIMED_DEGREES = 1.0f;
// A grenade goes to a crowd this big, no nearer than this.
constexpr int GRENADE_CROWD = 4;
constexpr float GRENADE_MIN_DISTANCE = 7.0f;
// Seconds in a level without its start before the bot touches the screen to start it.
constexpr double TOUCH_START_AFTER = 3.0;

// Tests the start of the name only: "level3" passes, "mylevel" does not.
bool IsLevelScene(const std::string& scene) { return scene.rfind("level", 0) == 0; }
} // namespace

// Names other than "novice" and "average" leave the limits at the defaults of Skill and change
// just the name.
Skill SkillNamed(const std::string& name) {
    Skill s;
    s.Name = name;
    if (name == "novice") {
        s.Reaction = 0.35;
        s.TurnSpeed = 120.0f;
        s.ErrorStart = 6.0f;
        s.ErrorEnd = 1.2f;
        s.ErrorHalving = 0.5f;
        s.FireWithin = 8.0f; // a newcomer holds fire as soon as a zombie is roughly there
        s.SeesOnlyTheView = true;
    } else if (name == "average") {
        s.Reaction = 0.25;
        s.TurnSpeed = 200.0f;
        s.ErrorStart = 4.0f;
        s.ErrorEnd = 0.6f;
        s.ErrorHalving = 0.35f;
        s.FireWithin = 3.0f;
        s.SeesOnlyTheView = true;
    }
    return s;
}

AutoplayBot::AutoplayBot(engine::World& world, int days, std::ostream& out, Skill skill)
    : _world(world), _days(days), _out(out), _skill(std::move(skill)) {}

// A missing object and an inactive one both read as not shown; the reason for a failed lookup is
// dropped.
bool AutoplayBot::Shown(const std::string& path) const {
    std::string why;
    engine::GameObject* o = engine::script::FindObject(_world, path, why);
    return o && o->ActiveInHierarchy();
}

void AutoplayBot::Command(const std::string& line) { _commands << line << "\n"; }

// The text turns up in the stuck message, so it should say what the bot expects next. Routines end
// with "return Wait(...)", which gives exactly one such text for the step.
void AutoplayBot::Wait(const std::string& what, const std::string& command) {
    _waitingFor = what;
    Command(command);
}

// Takes the snapshot Step compares. A change in any compared part restarts the stuck clock, so a
// new kind of slow but real progress has to show up here or the run may be given up.
AutoplayBot::Progress AutoplayBot::Observe() const {
    Progress p;
    p.Scene = engine::SceneManager::ActiveSceneName();
    p.Kills = GameLevel::Stats.Kills;
    p.Money = GameOptions::Money();
    // Packs two counters into one number: shop done (6) with two destinations tried gives 6002.
    // Going on to another phase or destination therefore counts as progress.
    p.Phase = _shopPhase * 1000 + _tried;
    p.Finished = GameBase::LevelFinished();
    if (UICanvas* canvas = UICanvas::_instance) p.Panel = canvas->Active();
    if (GameLevel* level = GameLevel::_instance)
        if (framework::Character* player = level->Player()) {
            // Folds the two cell numbers into one value and leaves height out. At x 3.2 and z -1.3
            // the cells are 6 and -3, giving 6 * 100003 - 3 = 600015.
            glm::vec3 at = player->GetTransform().Position();
            // Half a unit of walk is progress; standing in place is not.
            p.Walked = static_cast<long long>(std::floor(at.x * 2.0f)) * 100003LL +
                       static_cast<long long>(std::floor(at.z * 2.0f));
        }
    return p;
}

void AutoplayBot::Finish(int status, const std::string& line) {
    _finished = true;
    _status = status;
    if (!line.empty()) _out << line << std::endl;
}

// Does nothing once the run has ended, so closing the window after the last day does not overwrite
// its status.
void AutoplayBot::Interrupt(const std::string& why) {
    if (_finished) return;
    Finish(1, "autoplay: " + why + " in scene " + engine::SceneManager::ActiveSceneName() + ", before day " +
                  std::to_string(_days) + " was won");
}

// Returns true when commands were queued and false when the run is over. The order matters: the
// stuck check comes first, so it also covers the wait after the last level.
bool AutoplayBot::Step(engine::script::ScriptRunner& runner) {
    if (_finished) return false;
    double now = engine::Time::UnscaledSeconds();
    Progress seen = Observe();
    if (!(seen == _last)) {
        _last = seen;
        _lastProgressAt = now;
    } else if (now - _lastProgressAt >= STUCK_SECONDS) {
        char line[512];
        std::snprintf(line, sizeof line, "autoplay: stuck in scene %s for %.0f s of game time, waiting for %s",
                      seen.Scene.c_str(), now - _lastProgressAt, _waitingFor.c_str());
        Finish(EXIT_STUCK, line);
        return false;
    }
    // Set along with the final press. The caller asks for another step only when the runner has no
    // commands left, so by now that press and its wait have been worked through.
    if (_stopAfterCommands) {
        Finish(0, "");
        return false;
    }

    _commands.str("");
    _waitingFor.clear();
    const std::string& scene = seen.Scene;
    // A level or map scene is handled only once its instance exists; until then the last branch
    // waits, which covers loading scenes too.
    if (scene == "character") CharacterStep();
    else if (IsLevelScene(scene) && GameLevel::_instance) LevelStep();
    else if (MapBase::_instance && UICanvas::_instance) MapStep();
    else Wait("the scene " + scene + " to give way to the next");
    if (_finished) return false;

    engine::script::Script script;
    std::vector<std::string> errors;
    if (!engine::script::ParseScript(_commands.str(), "autoplay", script, errors)) {
        // The bot wrote a line the runner cannot read: a fault of the bot, said once.
        Finish(2, "autoplay: bad step in scene " + scene + ": " + (errors.empty() ? "" : errors.front()));
        return false;
    }
    runner.Append(std::move(script));
    return true;
}

// Queues the whole sequence in one step. If the scene is still this one when the bot is asked
// again, the sequence is queued again.
void AutoplayBot::CharacterStep() {
    // The man, then on; the next scene is the first level.
    // The panel takes touches once it has faded in.
    Command("seconds 1");
    Command("press /Canvas/CharacterPanel/ManButton");
    Command("seconds 1");
    Command("press /Canvas/CharacterPanel/NextButton");
    Wait("the first level after the character choice", "until not scene character timeout 15");
}

void AutoplayBot::ReportLevel() {
    bool won = GameBase::LevelSuccess();
    int day = GameOptions::Level() + 1;
    _out << "autoplay: day " << day << " level " << engine::SceneManager::ActiveSceneName() << " result "
         << (won ? "won" : "lost") << " money " << GameOptions::Money() << " kills " << GameLevel::Stats.Kills
         << " headshots " << GameLevel::Stats.Headshots << std::endl;
    // Level() counts from zero, so a value of 2 is day 3. With a goal of 3 that win ends the run;
    // "at least" also ends it when the saves were already past the goal, after the next win.
    if (won && day >= _days) _lastDay = true;
}

// The checks run from what covers the screen down to play itself: results, cards and menus, the
// start, then the fight. Each one returns after its action, so the next step judges the new state.
void AutoplayBot::LevelStep() {
    GameLevel* level = GameLevel::_instance;
    const std::string scene = engine::SceneManager::ActiveSceneName();
    double now = engine::Time::UnscaledSeconds();
    // A retry or a new scene brings another level object, which allows a new report and restarts
    // the wait for the start.
    if (_level.Get() != level) {
        _level = level;
        _reported = false;
        _levelSince = now;
    }
    if (GameBase::LevelFinished()) {
        // The results stay up over several steps, but the level is reported once.
        if (!_reported) {
            ReportLevel();
            _reported = true;
        }
        if (_firing) {
            Command("fire off");
            _firing = false;
        }
        if (GameBase::LevelSuccess()) {
            // The bunker's results show its score panel, with a next button of its own.
            std::string next = "Canvas/End/Success/Next";
            if (!Shown(next)) next = "Canvas/End/EndScore/Next";
            if (!Shown(next)) return Wait("the results screen's next button");
            Command("press /" + next);
            // The run is not ended here, because the press queued above has yet to be carried out.
            if (_lastDay) _stopAfterCommands = true;
            return Wait("the map after the results", "until not scene " + scene + " timeout 60");
        }
        // Lost: the results' Fail block comes after the death moment; its retry plays the
        // level again on the same day.
        _diedOnce = true;
        if (!Shown("Canvas/End/Fail/Reset")) return Wait("the Fail block after the death", "frames 2");
        engine::Log::Info("[autoplay] retries the lost level");
        Command("mark");
        Command("press /Canvas/End/Retry");
        return Wait("the level to start again after the retry", "until log \"[game] StartGame\" timeout 60");
    }
    if (Shown("Canvas/Controls/Panel")) {
        // The controls card: the first touch closes it; over the pause menu its own button does.
        if (Shown("Canvas/Controls/Panel/Close")) Command("press /Canvas/Controls/Panel/Close");
        else Command("tap 0.5 0.5");
        return Wait("the controls card to close", "frames 2");
    }
    // Asked after the controls card, since that card can lie over the pause menu and has to go
    // first.
    if (Shown("Canvas/PauseMenu/Resume")) {
        Command("press /Canvas/PauseMenu/Resume");
        return Wait("the level to go on after the pause", "frames 2");
    }
    if (Shown("Canvas/Upgrade/UpgradePanel/Card0")) {
        engine::Log::Info("[autoplay] takes the first upgrade card");
        Command("press /Canvas/Upgrade/UpgradePanel/Card0");
        return Wait("the upgrade offer to close", "frames 2");
    }
    if (Shown("Canvas/Game/Finish")) {
        engine::Log::Info("[autoplay] presses the finish button");
        Command("press /Canvas/Game/Finish");
        return Wait("the level's end after the finish button", "frames 2");
    }
    if (!GameBase::LevelStarted()) {
        // After a touch the clock starts again, so a touch that did not start the level is
        // repeated 3 seconds later rather than on each step.
        if (now - _levelSince < TOUCH_START_AFTER) return Wait("the level to start");
        // Play starts with the first touch.
        _levelSince = now;
        return Wait("the level to start after a touch", "tap 0.5 0.5");
    }
    // The bot loses on purpose until its first defeat, which takes the run through the fail screen
    // and the retry. Nothing in the level routine clears the flag, so later attempts are fought
    // from the start.
    if (!_diedOnce) {
        if (!_saidHolding) engine::Log::Info("[autoplay] holds its fire until the zombies win, once");
        _saidHolding = true;
        if (_firing) {
            Command("fire off");
            _firing = false;
        }
        return Wait("the zombies to win the level it does not fight", "seconds 1");
    }
    Fight();
}

// Picks the nearest head, settles the trigger, then moves the aim. The expert aims straight at the
// head; the other two skills go through a reaction delay, an aiming error that shrinks and a limit
// on turning.
void AutoplayBot::Fight() {
    GameLevel* level = GameLevel::_instance;
    framework::Character* player = level->Player();
    engine::Camera* camera = engine::Camera::Main();
    if (!player || !camera) return Wait("the character and the camera");
    // Without this component fire starts out false, and only the wider FireWithin rule of the
    // weaker skills can still set it.
    auto* aim = player->Owner().GetComponent<CharacterWeaponAim>();
    const bool human = _skill.SeesOnlyTheView;
    Target target = NearestHead(_world, *player, *camera, human);
    const double now = engine::Time::Seconds();
    // A change of zombie restarts both the reaction delay and the shrinking error; staying on the
    // same one keeps them running.
    if (target.Found && target.Who != _target) {
        _target = target.Who;
        _targetSince = now;
        // A fixed sequence of error directions: a seeded run stays the same run.
        float a = 2.399963f * static_cast<float>(++_draws); // the golden angle
        // A unit vector in the plane of the view. The first draw gives about (-0.74, 0.68), left
        // and up; the angle alone sets the direction and the error below sets the size.
        _errorDirection = {std::cos(a), std::sin(a)};
    }
    // Forgotten as soon as it is out of sight, so the same zombie coming back costs a new reaction
    // delay.
    if (!target.Found) _target = nullptr;
    bool fire = aim && aim->Shootable();
    // Lets the weaker skills shoot before the aim is exact: a novice holds fire within 8 degrees,
    // an average player within 3.
    if (human && target.Found && target.OffDegrees <= _skill.FireWithin) fire = true;
    // Sent on a change only; between changes the trigger stays as it was, also through the waits
    // below.
    if (fire != _firing) {
        Command(fire ? "fire on" : "fire off");
        _firing = fire;
    }
    if (!target.Found) return Wait("the walk to go on (no zombie within reach)");
    glm::vec3 point = target.AimPoint;
    if (human) {
        // Time on the target beyond the reaction delay. A novice who picked it 0.2 s ago has 0.2 -
        // 0.35 = -0.15 and still waits.
        const double held = now - _targetSince - _skill.Reaction;
        if (held < 0.0) return Wait("the eyes to find the new zombie", "frames 3");
        // The error shrinks while the hands stay on the target.
        const float error =
            std::max(_skill.ErrorEnd, _skill.ErrorStart * std::exp2(-static_cast<float>(held) / _skill.ErrorHalving));
        const engine::Transform& view = camera->GetTransform();
        const glm::vec3 eye = view.Position();
        const float distance = glm::distance(point, eye);
        // Turns the error angle into a sideways distance at the target. A novice 1 s past the
        // reaction has 6 * 2^-2 = 1.5 degrees, which at 10 units is about 0.26. The floor of 1.2
        // degrees is reached after about 1.16 s.
        const float off = distance * std::tan(glm::radians(error));
        point += (view.Right() * _errorDirection.x + view.Up() * _errorDirection.y) * off;
        // A finger turns so far in a step, no farther.
        const float step = 0.1f;
        glm::vec3 want = glm::normalize(point - eye);
        // Rounding can push the dot product just past 1, where acos gives no number, hence the
        // clamp.
        const float angle = glm::degrees(std::acos(std::clamp(glm::dot(view.Forward(), want), -1.0f, 1.0f)));
        // For a novice 120 * 0.1 = 12 degrees. A zombie 40 degrees away is thus approached through
        // a point 12 degrees from the present view, and the next step goes on from there.
        const float most = _skill.TurnSpeed * step;
        if (angle > most && angle > 1e-3f) {
            glm::vec3 axis = glm::cross(view.Forward(), want);
            // With the two directions on one line there is no axis to turn about, and normalising
            // a vector of almost no length would spoil the point.
            if (glm::dot(axis, axis) > 1e-10f) {
                glm::quat turn = glm::angleAxis(glm::radians(most), glm::normalize(axis));
                // Same distance from the eye as before, so only the direction of the aim is
                // shortened.
                point = eye + (turn * view.Forward()) * distance;
            }
        }
        float offNow =
            glm::degrees(std::acos(std::clamp(glm::dot(view.Forward(), glm::normalize(point - eye)), -1.0f, 1.0f)));
        // Measured against the shortened and offset point, not the head, so the bot may rest while
        // still a little off the zombie.
        if (offNow > AIMED_DEGREES) {
            char line[160];
            std::snprintf(line, sizeof line, "aim %.3f %.3f %.3f timeout 0.25", point.x, point.y, point.z);
            return Wait("the hands on the zombie in view", line);
        }
        return Wait("the zombie in the sights to fall", "frames 3");
    }
    // Everything below this branch happens with the view within one degree of the head, so a
    // grenade is thrown only after the aim has settled.
    if (target.OffDegrees > AIMED_DEGREES) {
        char line[160];
        std::snprintf(line, sizeof line, "aim %.3f %.3f %.3f timeout 0.5", point.x, point.y, point.z);
        return Wait("the aim on the nearest zombie's head", line);
    }
    if (target.Crowd >= GRENADE_CROWD && target.Distance >= GRENADE_MIN_DISTANCE && Shown("Canvas/Game/Grenade")) {
        engine::Log::Info("[autoplay] throws a grenade into " + std::to_string(target.Crowd) + " zombies");
        Command("press /Canvas/Game/Grenade");
        return Wait("the grenade thrown into the crowd", "frames 2");
    }
    Wait("the zombie in the sights to fall");
}

// A new map object starts a fresh shop visit and a fresh list of tries. The shop comes first, so
// travel begins once that visit has reached SHOP_DONE.
void AutoplayBot::MapStep() {
    if (_map.Get() != MapBase::_instance) {
        _map = MapBase::_instance;
        _shopPhase = SHOP_OPEN;
        _shopCard = 0;
        _tried = 0;
        _trying.Reset();
    }
    if (_shopPhase != SHOP_DONE) return ShopStep();
    TravelStep();
}

// A state machine with one action per call; _shopPhase says where the next call goes on. The usual
// path is open, own weapon, upgrades, then back and forth between next card and unlock until the
// cards run out, and leave.
void AutoplayBot::ShopStep() {
    switch (_shopPhase) {
    case SHOP_OPEN:
        if (!Shown("Canvas/Menu/ShopOpenButton")) return Wait("the map's menu");
        // Noted before any card is pressed, because the unlock phase has to return to this weapon
        // after a purchase.
        _keepWeapon = GameOptions::Weapon();
        Command("press /Canvas/Menu/ShopOpenButton");
        _shopPhase = SHOP_PICK_OWN;
        return Wait("the shop to open", "frames 2");
    case SHOP_PICK_OWN:
        // If its card is not there the upgrades are skipped and the visit goes on with the locked
        // cards.
        if (!Shown(SHOP_CARDS + "/" + _keepWeapon)) {
            _shopPhase = SHOP_NEXT_CARD;
            return Wait("the shop's cards");
        }
        Command("press /" + SHOP_CARDS + "/" + _keepWeapon);
        _shopPhase = SHOP_UPGRADE;
        return Wait("the weapon's detail", "frames 1");
    case SHOP_UPGRADE:
        // Shown only while the money pays for the next level.
        if (Shown(SHOP_DETAIL + "/UpgradeButton")) {
            // The phase stays the same, so upgrades repeat until the button is gone.
            Command("press /" + SHOP_DETAIL + "/UpgradeButton");
            return Wait("the upgrade", "frames 1");
        }
        _shopPhase = SHOP_NEXT_CARD;
        _shopCard = 0;
        return Wait("the shop's next card");
    case SHOP_NEXT_CARD: {
        std::string why;
        engine::GameObject* cards = engine::script::FindObject(_world, SHOP_CARDS, why);
        // A card list that cannot be found counts as empty, and the visit goes straight on to
        // leaving.
        size_t count = cards ? cards->GetTransform().ChildCount() : 0;
        while (static_cast<size_t>(_shopCard) < count) {
            const std::string& name = cards->GetTransform().GetChild(static_cast<size_t>(_shopCard))->Owner().Name();
            // Cards without a visible lock are stepped over within this call; the first locked one
            // is opened and looked at in the next phase.
            if (Shown(SHOP_CARDS + "/" + name + "/Lock")) {
                Command("press /" + SHOP_CARDS + "/" + name);
                _shopPhase = SHOP_UNLOCK;
                return Wait("the locked weapon's detail", "frames 1");
            }
            ++_shopCard;
        }
        _shopPhase = SHOP_LEAVE;
        return Wait("the shop to close");
    }
    case SHOP_UNLOCK:
        // Bought when it can be paid; the weapon it was levelling stays the one it takes along.
        if (Shown(SHOP_DETAIL + "/UnlockButton")) {
            // The three commands run in this order: buy, let a frame pass, then select the earlier
            // weapon again.
            Command("press /" + SHOP_DETAIL + "/UnlockButton");
            Command("frames 1");
            Command("press /" + SHOP_CARDS + "/" + _keepWeapon);
        }
        // Moves on whether or not the weapon was bought, so a card that costs too much is not
        // opened again during this visit.
        ++_shopCard;
        _shopPhase = SHOP_NEXT_CARD;
        return Wait("the shop's next card", "frames 1");
    case SHOP_LEAVE:
        Command("press /Canvas/Shop/ShopBackButton");
        _shopPhase = SHOP_DONE;
        return Wait("the map's menu after the shop", "seconds 1");
    default: return Wait("the map");
    }
}

// Tries destinations one after another over several calls: select a node, wait for its price, then
// see on the next call whether the travel button allows it. _trying holds the node being tested
// and _tried counts those given up.
void AutoplayBot::TravelStep() {
    UICanvas* canvas = UICanvas::_instance;
    bool travel = canvas->Travel && canvas->Travel->Owner().ActiveInHierarchy() && canvas->Travel->Interactable;
    std::vector<MapNode*> nodes = _world.FindObjectsOfType<MapNode>();
    if (nodes.empty()) {
        // The linear map chooses the next place itself.
        if (!travel) return Wait("the travel button of the linear map");
        Command("press /Canvas/Menu/Travel");
        return Wait("the ride to the next place",
                    "until not scene " + engine::SceneManager::ActiveSceneName() + " timeout 120");
    }
    if (_trying) {
        // The button alone is not enough: the selected node must be the one tried, or the bot
        // would ride to a place chosen earlier.
        if (travel && MapBase::_instance->Selected() == _trying.Get()) {
            engine::Log::Info("[autoplay] rides to " + _tryingName);
            Command("press /Canvas/Menu/Travel");
            return Wait("the ride to " + _tryingName,
                        "until not scene " + engine::SceneManager::ActiveSceneName() + " timeout 120");
        }
        // Too far for the fuel (or off the screen): the next nearest.
        _trying.Reset();
        ++_tried;
    }
    // Built anew on each call, with _tried as the index into it, so the count carries the search
    // on from where it stopped.
    std::vector<MapNode*> candidates = Destinations(nodes);
    while (static_cast<size_t>(_tried) < candidates.size()) {
        MapNode* node = candidates[static_cast<size_t>(_tried)];
        _trying = node;
        _tryingName = node->Owner().Name();
        if (NamedOnce(nodes, *node)) {
            Command("press /Map/" + _tryingName);
        } else {
            // Its name is shared, so a press by path could find another: a tap where it shows.
            engine::Camera* camera = engine::Camera::Main();
            glm::vec3 at = camera ? camera->WorldToViewportPoint(node->GetTransform().Position()) : glm::vec3(-1.0f);
            // Skips points behind the camera and those in the outer 2 percent of the view. With no
            // camera the point is -1 in each axis and fails the same test.
            if (at.z <= 0.0f || at.x < 0.02f || at.x > 0.98f || at.y < 0.02f || at.y > 0.98f) {
                ++_tried;
                continue;
            }
            char tap[64];
            std::snprintf(tap, sizeof tap, "tap %.4f %.4f", at.x, at.y);
            Command(tap);
        }
        // The road is searched and priced, and the price label counts up.
        return Wait("the price of the road to " + _tryingName, "seconds 1.2");
    }
    // The loop sets _trying before it skips a node, so it is cleared here; otherwise the next call
    // would count one more failed try. _tried stays at the end of the list, and if nothing changes
    // the stuck check ends the run.
    _trying.Reset();
    Wait("a destination within the fuel (" + std::to_string(candidates.size()) + " tried)");
}
