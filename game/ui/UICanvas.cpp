/*
 * Runs the game's main canvas: it wires buttons to handlers, swaps panels, shows the level's
 * counters, and hands pausing, retrying, moving on and resetting to the managers and stored
 * options. OnCreate claims the shared instance, subscribes to the game start and the finish offer,
 * and hides what is not needed yet; from then on events and presses drive it. SetActive keeps the
 * current panel in _active, and the shop and settings handlers check it so that a press out of
 * place does nothing. Settings opened over the pause are the exception, marked by
 * _settingsOverPause. Content references are tested for null before use, so an incomplete canvas
 * reports its gaps and keeps working.
 */
#include "game/ui/UICanvas.h"

#include "engine/core/Statics.h"
#include "engine/camera/Camera.h"
#include "engine/events/EventBus.h"
#include "engine/scene/World.h"
#include "engine/log/Log.h"
#include "engine/log/LogConsole.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/characters/Character.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/InventoryDisplay.h"
#include "framework/managers/GameManager.h"
#include "framework/managers/LevelManager.h"
#include "framework/scenes/SceneLoader.h"
#include "game/core/CResources.h"
#include "game/core/DayStart.h"
#include "game/core/GameBase.h"
#include "game/core/GameEvents.h"
#include "game/core/GameOptions.h"
#include "game/level/LevelFinishOffered.h"
#include "game/map/DayEnd.h"
#include "game/ui/UILevelLootList.h"
#include "game/ui/UIUpgrade.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

using engine::Log;

// The list must have exactly AMAZING_COUNT entries: more do not compile, and fewer leave null
// pointers at the end for OnCreate to copy.
const std::array<const char*, UICanvas::AMAZING_COUNT> UICanvas::AMAZING_TEXTS = {
    "Amazing!",   "Beautiful!", "Wonderful!",  "Gorgeous!",    "Incredible!", "Sparkling!", "Unbelievable!",
    "Brilliant!", "Fabulous!",  "Impressive!", "Magnificent!", "Fantastic!",  "Stunning!"};

DM_REGISTER(UICanvas) {
    // Fields marked Required are the ones CheckReferences reports when they are left unset; the
    // others, such as DeathFade or PauseConfirm, may be missing without an error.
    engine::RegisterComponent<UICanvas>("UICanvas")
        .Field("Menu", &UICanvas::Menu, engine::Required)
        .Field("Level", &UICanvas::Level, engine::Required)
        .Field("FuelCount", &UICanvas::FuelCount, engine::Required)
        .Field("Travel", &UICanvas::Travel, engine::Required)
        .Field("ShopOpenButton", &UICanvas::ShopOpenButton, engine::Required)
        .Field("SettingsOpenButton", &UICanvas::SettingsOpenButton, engine::Required)
        .Field("TravelBg", &UICanvas::TravelBg, engine::Required)
        .Field("FuelRequire", &UICanvas::FuelRequire, engine::Required)
        .Field("Debug", &UICanvas::Debug, engine::Required)
        .Field("Info", &UICanvas::Info, engine::Required)
        .Field("Game", &UICanvas::Game, engine::Required)
        .Field("Amazing", &UICanvas::Amazing, engine::Required)
        .Field("Goal", &UICanvas::Goal, engine::Required)
        .Field("Restart", &UICanvas::Restart, engine::Required)
        .Field("Finish", &UICanvas::Finish, engine::Required)
        .Field("Pause", &UICanvas::Pause, engine::Required)
        .Field("Inventory", &UICanvas::Inventory, engine::Required)
        .Field("Grenade", &UICanvas::Grenade, engine::Required)
        .Field("GrenadeTemplate", &UICanvas::GrenadeTemplate, engine::Required)
        .Field("GrenadeOffset", &UICanvas::GrenadeOffset)
        .Field("GrenadeNum", &UICanvas::GrenadeNum, engine::Required)
        .Field("GrenadeForce", &UICanvas::GrenadeForce)
        .Field("Resources", &UICanvas::Resources, engine::Required)
        .Field("Upgrade", &UICanvas::Upgrade, engine::Required)
        .Field("UpgradePanel", &UICanvas::UpgradePanel, engine::Required)
        .Field("UpgradeIcons", &UICanvas::UpgradeIcons, engine::Required)
        .Field("Upgrade0", &UICanvas::Upgrade0, engine::Required)
        .Field("Upgrade1", &UICanvas::Upgrade1, engine::Required)
        .Field("Upgrade2", &UICanvas::Upgrade2, engine::Required)
        .Field("Timer", &UICanvas::Timer, engine::Required)
        .Field("TimerLabel", &UICanvas::TimerLabel, engine::Required)
        .Field("TimerFill", &UICanvas::TimerFill, engine::Required)
        .Field("TimerPoints", &UICanvas::TimerPoints, engine::Required)
        .Field("Heart", &UICanvas::Heart, engine::Required)
        .Field("HeartLabel", &UICanvas::HeartLabel, engine::Required)
        .Field("HeartPoints", &UICanvas::HeartPoints, engine::Required)
        .Field("Scores", &UICanvas::Scores, engine::Required)
        .Field("ScoresLabel", &UICanvas::ScoresLabel, engine::Required)
        .Field("ScoresPoints", &UICanvas::ScoresPoints, engine::Required)
        .Field("Total", &UICanvas::Total, engine::Required)
        .Field("End", &UICanvas::End, engine::Required)
        .Field("Fail", &UICanvas::Fail, engine::Required)
        .Field("EndScore", &UICanvas::EndScore, engine::Required)
        .Field("Retry", &UICanvas::Retry, engine::Required)
        .Field("Success", &UICanvas::Success, engine::Required)
        .Field("EndStar1", &UICanvas::EndStar1, engine::Required)
        .Field("EndStar2", &UICanvas::EndStar2, engine::Required)
        .Field("EndStar3", &UICanvas::EndStar3, engine::Required)
        .Field("Score", &UICanvas::Score, engine::Required)
        .Field("ScoreBest", &UICanvas::ScoreBest, engine::Required)
        .Field("Next", &UICanvas::Next, engine::Required)
        .Field("Reset", &UICanvas::Reset, engine::Required)
        .Field("LootList", &UICanvas::LootList, engine::Required)
        .Field("EndLootList", &UICanvas::EndLootList, engine::Required)
        .Field("UpgradesTaken", &UICanvas::UpgradesTaken)
        .Field("DeathFade", &UICanvas::DeathFade)
        .Field("DeathMoment", &UICanvas::DeathMoment)
        .Field("Seconds", &UICanvas::Seconds)
        .Field("Loading", &UICanvas::Loading, engine::Required)
        .Field("Shop", &UICanvas::Shop, engine::Required)
        .Field("ShopBackButton", &UICanvas::ShopBackButton, engine::Required)
        .Field("Settings", &UICanvas::Settings, engine::Required)
        .Field("SettingsBackButton", &UICanvas::SettingsBackButton, engine::Required)
        .Field("PauseConfirm", &UICanvas::PauseConfirm)
        .Field("PauseQuestion", &UICanvas::PauseQuestion)
        .Field("PauseToMap", &UICanvas::PauseToMap)
        .Method("StartGame", &UICanvas::StartGame)
        .Method("ShowAmazing", &UICanvas::ShowAmazing)
        .Method("GrenadeUpdate", &UICanvas::GrenadeUpdate)
        .Method("OnGrenade", &UICanvas::OnGrenade)
        .Method("ShowUpgrade", &UICanvas::ShowUpgrade)
        .Method("CloseUpgrade", &UICanvas::CloseUpgrade)
        .Method("OnPause", &UICanvas::OnPause)
        .Method("OnResume", &UICanvas::OnResume)
        .Method("OnInventory", &UICanvas::OnInventory)
        .Method("OnDebug", &UICanvas::OnDebug)
        .Method("OnRetry", &UICanvas::OnRetry)
        .Method("OnNext", &UICanvas::OnNext)
        .Method("OnReset", &UICanvas::OnReset)
        .Method("OnShop", &UICanvas::OnShop)
        .Method("OnShopBack", &UICanvas::OnShopBack)
        .Method("OnSettings", &UICanvas::OnSettings)
        .Method("OnSettingsBack", &UICanvas::OnSettingsBack)
        .Method("OnPauseSettings", &UICanvas::OnPauseSettings)
        .Method("OnPauseRestart", &UICanvas::OnPauseRestart)
        .Method("OnPauseMap", &UICanvas::OnPauseMap)
        .Method("OnRestartAsk", &UICanvas::OnRestartAsk)
        .Method("OnConfirmYes", &UICanvas::OnConfirmYes)
        .Method("OnConfirmNo", &UICanvas::OnConfirmNo)
        .Method("OnFinish", &UICanvas::OnFinish)
        .Method("ShowFinishButton", &UICanvas::ShowFinishButton);
}

namespace {

// Switches the component's whole object, not just the component, and does nothing for a null one,
// so callers can pass optional fields directly.
template <class C> void Show(C* component, bool show) {
    if (component) component->Owner().SetActive(show);
}

} // namespace

void UICanvas::OnCreate() {
    if (_instance) {
        // The canvas before this one is on its way out with its scene.
        _instance->_gameStart.Reset();
        // Both subscriptions of the older canvas are dropped, or a single game start or finish
        // offer would be handled by two canvases.
        _instance->_finishOffered.Reset();
    }
    _instance = this;
    RegisterMenu();
    _gameStart = GameBase::GameStart.Subscribe([this] { StartGame(); });
    _finishOffered =
        engine::EventBus::Subscribe<LevelFinishOffered>([this](const LevelFinishOffered&) { ShowFinishButton(); });
    _rnd.emplace(engine::Random::Range(0, 9999));
    CheckReferences();
    if (Amazing) _amazingText = Amazing->Owner().GetComponentInChildren<engine::Text>(true);
    for (int i = 0; i < AMAZING_COUNT; ++i) _amazingTexts[i] = AMAZING_TEXTS[i];
    if (Amazing) {
        Amazing->Alpha = 0.0f;
        Amazing->Owner().SetActive(false);
    }
    Show(Fail, false);
    Show(Success, false);
    Listen(Debug, &UICanvas::OnDebug);
    // The log button is a developer's: shown only while a console is there to open.
    Show(Debug, engine::LogConsole::Exists());
    // The timer and the scores stay hidden until the first SetTimeProgress or SetScoresProgress
    // call shows them, so a level that reports neither has no empty counters.
    Show(Timer, false);
    Show(Heart, false);
    Show(Scores, false);
    Listen(Restart, &UICanvas::OnRestartAsk);
    Listen(Inventory, &UICanvas::OnInventory);
    Listen(Grenade, &UICanvas::OnGrenade);
    Listen(Pause, &UICanvas::OnPause);
    Show(Finish, false);
    Listen(Retry, &UICanvas::OnRetry);
    Listen(Next, &UICanvas::OnNext);
    Listen(Reset, &UICanvas::OnReset);
    UIUpgrade* cards[] = {Upgrade0, Upgrade1, Upgrade2};
    // Listen takes a handler without arguments, so the card's index has to be carried by a
    // separate method for each card.
    void (UICanvas::*selects[])() = {&UICanvas::Upgrade0Select, &UICanvas::Upgrade1Select, &UICanvas::Upgrade2Select};
    for (int i = 0; i < 3; ++i)
        if (cards[i]) Listen(cards[i]->Selector, selects[i]);
    for (auto* card : cards)
        if (card) card->UpgradeIcons = UpgradeIcons;
    Listen(ShopOpenButton, &UICanvas::OnShop);
    Listen(ShopBackButton, &UICanvas::OnShopBack);
    Listen(SettingsOpenButton, &UICanvas::OnSettings);
    Listen(SettingsBackButton, &UICanvas::OnSettingsBack);
    // Hidden one by one and not through SetActive, which hides only the panel held in _active.
    // Afterwards no panel is shown until StartGame, ShowMenu or another handler picks one.
    for (Panel* p : {Menu, Game, Upgrade, End, Shop, Loading, Settings}) ShowHide(p, false, false);
    Show(DeathFade, false);
    Show(UpgradesTaken, false);
    if (PauseConfirm) PauseConfirm->Owner().SetActive(false);
    // There is no map to go back to before the first day is survived.
    Show(PauseToMap, GameOptions::Level() > 0);
}

void UICanvas::OnDestroy() {
    // A scene left in the middle of the death moment must not leave the game slowed.
    EndDeathMoment();
    // A newer canvas may have claimed the instance before this one is destroyed; its pointer must
    // survive.
    if (_instance == this) _instance = nullptr;
    UnregisterMenu();
}

void UICanvas::CheckReferences() {
    // The lookup result is used without a test, which relies on the registration above having run
    // for this class.
    _missing = engine::ComponentRegistry::Find(typeid(UICanvas))->UnsetRequired(this);
    UIUpgrade* cards[] = {Upgrade0, Upgrade1, Upgrade2};
    // A card's selector is a field of the card, so the required check on the canvas cannot see it.
    // A card that is missing altogether is already in the list, as Upgrade0 to Upgrade2 are
    // Required.
    for (int i = 0; i < 3; ++i)
        if (cards[i] && !cards[i]->Selector) _missing.push_back("Upgrade" + std::to_string(i) + ".Selector");
    if (_missing.empty()) return;
    std::string names;
    // The separator is left out while the text is empty, so two gaps read as "Menu, Level".
    for (auto& n : _missing) names += (names.empty() ? "" : ", ") + n;
    // One line names them all: a canvas short of content works with what it has.
    Log::Error("[ui] UICanvas '" + Owner().Name() + "' has no " + names);
}

// Connects a button to a handler of this canvas; a missing button is skipped. The callback holds
// its own copy of the lifetime token and tests it before touching this object, so a button that
// outlives the canvas does nothing when clicked.
void UICanvas::Listen(engine::Button* button, void (UICanvas::*handler)()) {
    if (!button) return;
    auto token = LifetimeToken();
    button->OnClick.Add([this, token, handler] {
        if (*token) (this->*handler)();
    });
}

void UICanvas::ShowHide(Panel* canvas, bool show, bool) {
    if (canvas) canvas->Owner().SetActive(show);
}

// Makes one panel current. The old panel is hidden before the new one is shown, so the two are not
// up together; passing null hides the current panel and leaves none. Asking for the panel that is
// already current changes nothing.
void UICanvas::SetActive(Panel* panel) {
    Panel* current = _active.Get();
    if (panel == current) return;
    if (current) ShowHide(current, false, false);
    _active = panel;
    if (panel) ShowHide(panel, true, false);
}

void UICanvas::StartGame() {
    // A repeated start is ignored while the game panel is current, so it cannot set Seconds back
    // to zero in the middle of a level. Without a Game panel this test does not apply and each
    // start runs in full.
    if (Game && _active == Game) return;
    // Once it hangs directly from the canvas, the goal no longer goes away with a panel, so its
    // visibility is handled separately, as in OnSettingsBack.
    if (Goal) Goal->GetTransform().SetParent(&GetTransform(), true);
    Seconds = 0.0f;
    SetActive(Game);
    GrenadeUpdate();
    // The button opens the inventory display; a level without one does not offer it.
    Show(Inventory, GetWorld().FindObjectOfType<framework::InventoryDisplay>(true) != nullptr);
    // Made now, at the level's start, so no pick-up in the level builds one.
    _found.Prepare(Owner(), UIFoundPool::PREPARED);
    if (Info) engine::Tween::Fade(*Info, 0.0f, 1.0f).SetDelay(8.0f);
}

// Brings the button and its number in line with the grenades left: none hides both, one shows the
// button alone, and three show the button with a 3. Call it after each change of the count.
void UICanvas::GrenadeUpdate() {
    int count = GameOptions::LevelGrenades;
    Show(Grenade, count > 0);
    Show(GrenadeNum, count >= 2);
    if (count >= 2 && GrenadeNum) GrenadeNum->SetNumber(count);
}

void UICanvas::OnGrenade() {
    // The handler can also be reached by its registered name, so it checks the count itself
    // instead of relying on the button being hidden; the count cannot drop below zero here.
    if (GameOptions::LevelGrenades <= 0) return;
    auto* levelManager = framework::LevelManager::Instance();
    // The first player throws. The tests run in this order so that a missing level manager or an
    // empty player list gives null and not a bad access.
    framework::Character* player =
        levelManager && !levelManager->Players().empty() ? levelManager->Players().front() : nullptr;
    auto* camera = engine::Camera::Main();
    if (player && camera) {
        engine::GameObject* model = player->CharacterModel ? player->CharacterModel : &player->Owner();
        glm::quat rotation = camera->GetTransform().Rotation();
        // The offset is turned by the camera's rotation, so it is measured along the view's axes
        // but starts from the character model's position.
        glm::vec3 at = model->GetTransform().Position() + rotation * GrenadeOffset;
        engine::GameObject* grenade =
            GrenadeTemplate.Empty() ? nullptr
                                    : CResources::Instantiate(GrenadeTemplate.Path, at, glm::quat(1, 0, 0, 0), nullptr);
        if (grenade) {
            // Forward plus half of up points about 27 degrees above the view direction. The sum is
            // not normalized: its length is about 1.12, and that scales the impulse too.
            glm::vec3 impulse = GrenadeForce * (camera->GetTransform().Forward() + 0.5f * camera->GetTransform().Up());
            if (auto* body = grenade->GetComponent<engine::Rigidbody>())
                body->AddForce(impulse, engine::ForceMode::Impulse);
        }
    } else {
        // Without a player or a camera there is nowhere to throw from; the grenade is spent
        // all the same, as when its template makes nothing.
        Log::Warning("[ui] grenade: no player or camera to throw from");
    }
    // The count goes down before the refresh, so throwing the last grenade hides the button at
    // once.
    GameOptions::LevelGrenades -= 1;
    GrenadeUpdate();
    GameBase::LightImpact();
}

void UICanvas::OnPause() {
    auto* gm = framework::GameManager::Instance();
    // Held still without the menu (the controls card's first showing): the menu comes up.
    if (gm && gm->Paused() && gm->PauseMenu && !gm->PauseMenu->ActiveSelf()) gm->UnPause();
    // A game held without its menu was released just above, so it passes this test and is paused
    // again, this time with the menu. If the menu is already up, the game is still paused here and
    // nothing changes.
    if (gm && !gm->Paused()) gm->Pause(framework::PauseMethods::PauseMenu);
    GameBase::LightImpact();
}

void UICanvas::OnResume() {
    // Tested first, so a resume pressed when nothing is paused leaves the game manager alone.
    if (auto* gm = framework::GameManager::Instance(); gm && gm->Paused()) gm->UnPause();
    GameBase::LightImpact();
}

void UICanvas::OnInventory() {
    if (auto* display = GetWorld().FindObjectOfType<framework::InventoryDisplay>(true)) display->Toggle();
    GameBase::LightImpact();
}

void UICanvas::OnDebug() {
    if (engine::LogConsole::Exists()) engine::LogConsole::Show();
    GameBase::LightImpact();
}

void UICanvas::OnRetry() {
    // A direct load in the middle of the loader's change would free the loading screen under
    // it; a retry pressed while the level is still fading in waits for the player's next press.
    if (framework::SceneLoader::IsLoading() || _retrying || _dying) return;
    // Set before the load is queued, so a second press in the meantime returns early and cannot
    // queue another load or restore the day twice.
    _retrying = true;
    // A won attempt's saves (its loot, its fuel) are taken back, so the replay starts from
    // what the day began with and the two attempts never add up.
    if (GameBase::LevelFinished() && GameBase::LevelSuccess()) DayStart::Restore(GameOptions::Level());
    // Loaded from the delayed calls, as the loader does: a load made before the frame's starts
    // (a tap is routed first) would let the new scene's first starts find the old scene's
    // objects, which are freed only at the end of the frame.
    std::string scene = engine::SceneManager::ActiveSceneName();
    // The name is copied into the call, so the queued load reads nothing from this canvas when it
    // runs.
    Invoke(0.0f, [scene] { engine::SceneManager::Load(scene); });
    GameBase::LightImpact();
}

void UICanvas::OnNext() {
    // When the store cannot take the day and the place together the press changes nothing, and
    // the player can press again.
    // Only a won level ends the day.
    if (!GameBase::LevelFinished() || !GameBase::LevelSuccess()) return;
    if (!DayEnd::Store()) return;
    // Forgotten only after the store has succeeded: a press that fails leaves the day's start in
    // place, and OnRetry can still restore it.
    DayStart::Forget();
    GameBase::LightImpact();
    GameBase::LoadMap();
}

void UICanvas::OnReset() {
    for (const char* name : {"VantrelMainInventory", "VantrelWeaponInventory"})
        if (auto* inventory = framework::Inventory::FindInventory(name, "Player1")) inventory->ResetSavedInventory();
    // One transaction, so a reset cut short never keeps a character on day 0 (the boot would
    // skip the character choice) or a day without its place.
    if (!GameOptions::Change().Character("").Map("").Level(0).Commit()) return;
    // Reached only when the transaction went through. It covers the character, the map and the
    // day, so these variables are cleared by hand before the game loads again; a failed commit
    // leaves them as they were and loads nothing.
    GameOptions::LevelMap.clear();
    GameOptions::LevelMapSet = false;
    GameOptions::LevelFuelBalance = 0;
    DayStart::Forget();
    GameOptions::Save();
    GameBase::LightImpact();
    GameBase::Load();
}

void UICanvas::OnShop() {
    // The null test matters: with no Menu and no current panel the two would compare equal, and
    // the shop would open from nowhere.
    if (!Menu || _active != Menu) return;
    SetActive(Shop);
    GameBase::LightImpact();
}

void UICanvas::OnShopBack() {
    if (!Shop || _active != Shop) return;
    Log::Info("[shop] weapon: " + GameOptions::Weapon());
    // Read on the way out, so the event carries the weapon that is set when the visit ends, not
    // the one set when it began.
    GameEvents::TrackDesignEvent("Shop", GameOptions::Weapon());
    SetActive(Menu);
    GameBase::LightImpact();
}

void UICanvas::OnSettings() {
    // While the settings lie over the pause they are not the current panel, so the flag is needed
    // as well to keep them from being opened a second time from here.
    if (!Menu || _active != Menu || _settingsOverPause) return;
    SetActive(Settings);
    GameBase::LightImpact();
}

// Leaves the settings by one of two ways. With _settingsOverPause set, the panel is hidden
// directly and _active is left alone, so the panel that was current stays current and the goal is
// shown again. Otherwise the settings must be the current panel, and the menu takes their place.
void UICanvas::OnSettingsBack() {
    if (_settingsOverPause) {
        _settingsOverPause = false;
        ShowHide(Settings, false, false);
        if (Goal) Goal->Owner().SetActive(true);
        GameBase::LightImpact();
        return;
    }
    if (!Settings || _active != Settings) return;
    SetActive(Menu);
    GameBase::LightImpact();
}

void UICanvas::OnFinish() { GameBase::EndGame(); }

// Undoes the hiding done in OnCreate; it runs when LevelFinishOffered arrives or when called by
// its registered name.
void UICanvas::ShowFinishButton() { Show(Finish, true); }

void UICanvas::ShowMenu(const std::string& day) {
    SetActive(Menu);
    if (Level) Level->SetText(day);
}

void UICanvas::ShowTravel(bool shown) {
    Show(Travel, shown);
    // TravelBg is an object and not a component, so it is switched directly and needs its own null
    // test.
    if (TravelBg) TravelBg->SetActive(shown);
}

void UICanvas::SetFuelCount(int fuel) {
    if (FuelCount) FuelCount->SetText(std::to_string(fuel));
}

void UICanvas::HideFuel() {
    if (!FuelCount) return;
    // Its box goes too, rather than stand there empty.
    FuelCount->SetEnabled(false);
    // The parent is hidden only if it has a parent of its own. When the count sits directly under
    // a root object, hiding that root would take everything else under it away too.
    if (engine::Transform* box = FuelCount->GetTransform().Parent(); box && box->Parent())
        box->Owner().SetActive(false);
}

void UICanvas::SetFuelRequire(int fuel) {
    if (FuelRequire) FuelRequire->SetText(std::to_string(fuel));
}

void UICanvas::SetTimeProgress(float sec, int secMax, int points) {
    Show(Timer, true);
    // Rounded up, so 12.3 shows as "13s" and "0s" appears only when no time is left.
    if (TimerLabel) TimerLabel->SetText(std::to_string(static_cast<long long>(std::ceil(sec))) + "s");
    // A maximum of zero gives an empty bar instead of a division by zero; otherwise 15 of 60
    // seconds fills a quarter.
    if (TimerFill) TimerFill->SetFillAmount(secMax != 0 ? sec / static_cast<float>(secMax) : 0.0f);
    if (TimerPoints) TimerPoints->SetNumber(points);
}

void UICanvas::SetScoresProgress(int question, int questionMax, int points) {
    Show(Scores, true);
    // Shows what is still to do, not what is done: 3 of 10 gives 7. Widening before the
    // subtraction keeps it from overflowing an int.
    if (ScoresLabel) ScoresLabel->SetNumber(static_cast<long long>(questionMax) - question);
    if (ScoresPoints) ScoresPoints->SetNumber(points);
}

// Formats the elapsed time as minutes, seconds and milliseconds: 75.25 gives 75 whole seconds and
// a remainder of 250, so "01:15:250". The widths are minimums, so 6000 seconds come out as
// "100:00:000".
std::string UICanvas::GetTimer() const {
    long long s = static_cast<long long>(Seconds);
    double ms = std::fmod(static_cast<double>(Seconds) * 1000.0, 1000.0);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%03.0f", s / 60, s % 60, ms);
    return buf;
}

// Clears the shared pointer along with the other statics; a stale one would make the next OnCreate
// reset subscriptions on a canvas that is gone.
DM_RESET_STATICS([] { UICanvas::_instance = nullptr; });
