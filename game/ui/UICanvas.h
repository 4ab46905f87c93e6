#pragma once
#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/random/Random.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldKinds.h"
#include "game/map/MapMenu.h"
#include "game/ui/UIFoundPool.h"

#include <glm/vec3.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
} // namespace engine

class UIUpgrade;
class UILevelLootList;

// The one canvas of map and level scenes: the references to every panel, button and label of
// the interface, the switch between its seven main panels, and the controls that are not
// widgets of their own. The map scene uses the menu, shop and settings panels, a level scene
// the in-level, upgrade and results panels; the maps see it as their MapMenu. The references it
// cannot do without are registered Required.
class UICanvas : public engine::Component, public MapMenu {
public:
    using Panel = engine::CanvasGroup;

    engine::Callbacks<int> OnWordSelect; // declared, never raised
    Panel* Menu = nullptr;
    engine::Text* Level = nullptr;
    engine::Text* FuelCount = nullptr;
    engine::Button* Travel = nullptr;
    engine::Button* ShopOpenButton = nullptr;
    engine::Button* SettingsOpenButton = nullptr;
    engine::GameObject* TravelBg = nullptr;
    engine::Text* FuelRequire = nullptr;
    engine::Button* Debug = nullptr;
    Panel* Info = nullptr;
    Panel* Game = nullptr;
    Panel* Amazing = nullptr;
    Panel* Goal = nullptr;
    engine::Button* Restart = nullptr;
    engine::Button* Finish = nullptr;
    engine::Button* Pause = nullptr;
    engine::Button* Inventory = nullptr;
    engine::Button* Grenade = nullptr;
    engine::TemplateRef GrenadeTemplate;
    glm::vec3 GrenadeOffset{0.0f};
    engine::Text* GrenadeNum = nullptr;
    float GrenadeForce = 0.0f;
    engine::GameObject* Resources = nullptr;
    Panel* Upgrade = nullptr;
    Panel* UpgradePanel = nullptr;
    engine::AssetPath UpgradeIcons; // a sprite atlas
    UIUpgrade* Upgrade0 = nullptr;
    UIUpgrade* Upgrade1 = nullptr;
    UIUpgrade* Upgrade2 = nullptr;
    Panel* Timer = nullptr;
    engine::Text* TimerLabel = nullptr;
    engine::Image* TimerFill = nullptr;
    engine::Text* TimerPoints = nullptr;
    Panel* Heart = nullptr;
    engine::Text* HeartLabel = nullptr;
    engine::Text* HeartPoints = nullptr;
    Panel* Scores = nullptr;
    engine::Text* ScoresLabel = nullptr;
    engine::Text* ScoresPoints = nullptr;
    engine::Text* Total = nullptr;
    Panel* End = nullptr;
    Panel* Fail = nullptr;
    Panel* EndScore = nullptr;
    engine::Button* Retry = nullptr;
    Panel* Success = nullptr;
    engine::Image* EndStar1 = nullptr;
    engine::Image* EndStar2 = nullptr;
    engine::Image* EndStar3 = nullptr;
    engine::Text* Score = nullptr;
    engine::Text* ScoreBest = nullptr;
    engine::Button* Next = nullptr;
    engine::Button* Reset = nullptr;
    UILevelLootList* LootList = nullptr;
    UILevelLootList* EndLootList = nullptr;
    // Optional: the upgrade cards taken in this level, on the HUD.
    engine::Text* UpgradesTaken = nullptr;
    // Optional: the red veil of the death moment, over everything.
    Panel* DeathFade = nullptr;
    // Real seconds between a death and its results: the game slows and the veil comes up.
    float DeathMoment = 1.5f;

    static inline UICanvas* _instance = nullptr;

    float Seconds = 0.0f;
    Panel* Loading = nullptr;
    Panel* Shop = nullptr;
    engine::Button* ShopBackButton = nullptr;
    Panel* Settings = nullptr;
    engine::Button* SettingsBackButton = nullptr;
    // The pause menu's question before Restart or Back to map gives the attempt up.
    Panel* PauseConfirm = nullptr;
    engine::Text* PauseQuestion = nullptr;
    engine::Button* PauseToMap = nullptr;

    static constexpr int AMAZING_COUNT = 13;
    static constexpr float DEATH_TIME_SCALE = 0.3f;
    static constexpr const char* BACK_ACTION = "Back";
    // Stars of the results: one for a won level, two from STAR_KILLS kills on, three when
    // headshots also make at least half of those kills; none for a lost one.
    static constexpr int STAR_KILLS = 20;
    static int Stars(bool success, int kills, int headshots);
    static const std::array<const char*, AMAZING_COUNT> AMAZING_TEXTS;

    // --- main panels
    Panel* Active() const { return _active.Get(); }
    void SetActive(Panel* panel);
    static void ShowHide(Panel* canvas, bool show, bool nice);

    // --- the level
    void StartGame();
    // A failure first plays the death moment, then shows the results; the first call counts.
    void FinishGame(bool success, int score);
    bool Dying() const { return _dying; }
    void ShowAmazing();
    // icon: an item's icon path (see ItemIcon).
    void FoundItem(glm::vec3 position, const std::string& icon, int count);
    void GrenadeUpdate();
    void OnGrenade();

    // --- upgrade offers
    void ShowUpgrade();
    void CloseUpgrade();
    void Upgrade0Select();
    void Upgrade1Select();
    void Upgrade2Select();

    // --- buttons
    void OnPause();
    // The pause menu's resume (the canvas template's own panel for the game manager).
    void OnResume();
    void OnInventory();
    void OnDebug();
    void OnRetry();
    void OnNext();
    void OnReset();
    void OnShop();
    void OnShopBack();
    void OnSettings();
    void OnSettingsBack();
    // The pause menu: the settings over the paused level; Restart and Back to map ask first
    // (the HUD's restart pauses and asks the same), and Yes does what was asked.
    void OnPauseSettings();
    void OnPauseRestart();
    void OnPauseMap();
    void OnRestartAsk();
    void OnConfirmYes();
    void OnConfirmNo();
    bool SettingsOverPause() const { return _settingsOverPause; }
    void OnFinish();
    void ShowFinishButton();

    // --- the maps' menu
    void ShowMenu(const std::string& day) override;
    engine::Button* TravelButton() const override { return Travel; }
    void ShowTravel(bool shown) override;
    void SetFuelCount(int fuel) override;
    void HideFuel() override;
    void SetFuelRequire(int fuel) override;

    // --- display helpers no flow of the game calls
    void SetTimeProgress(float sec, int secMax, int points);
    void SetScoresProgress(int question, int questionMax, int points);
    void SetEndProgress(float) {}
    std::string GetTimer() const;

    bool AmazingBusy() const { return _amazingBusy; }
    engine::Text* AmazingText() const { return _amazingText; }
    // The first three kinds of the last shuffle, in card order.
    const std::vector<std::string>& LastOffer() const { return _lastOffer; }
    // The names of Required references the scene left unset (logged once at creation).
    const std::vector<std::string>& MissingReferences() const { return _missing; }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void BeginDeathMoment();
    void EndDeathMoment();
    // Shows the results once and hides them again before the first frame is drawn.
    void PrepareResults();
    void ShowResults(bool success);
    void CheckReferences();
    void Listen(engine::Button* button, void (UICanvas::*handler)());
    void SelectUpgrade(UIUpgrade* card);
    void ShowUpgradesTaken();
    enum class Confirm { None, Restart, Map };
    void AskConfirm(Confirm what);

    engine::Text* _amazingText = nullptr;
    std::array<std::string, AMAZING_COUNT> _amazingTexts;
    std::optional<engine::SeededRandom> _rnd;
    engine::Ref<Panel> _active;
    UIFoundPool _found;
    bool _amazingBusy = false;
    bool _upgradesWarned = false;
    bool _retrying = false;
    bool _dying = false;
    double _dyingUntil = 0.0;
    float _timeScaleBeforeDeath = 1.0f;
    bool _settingsOverPause = false;
    Confirm _confirm = Confirm::None;
    std::vector<std::string> _lastOffer;
    std::vector<std::string> _missing;
    // The level's start and its finish offer reach the canvas created last.
    engine::Subscription _gameStart;
    engine::Subscription _finishOffered;
};
