/*
 * Runs the character choice from the first tap to the load. Both character buttons end in Choose,
 * which records the choice in _character and opens NextButton; OnNext then fades the panel and
 * starts a timed chain through RunCharacter to LoadNext. With the default delays the load comes
 * about four seconds after the press: 1 before the run and 3 after it. OnPlay skips the chain and
 * loads at once. The map panel and its camera stay off until SwitchCamera is called.
 */
#include "game/ui/UISelectCharacter.h"

#include "engine/animation/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/random/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "framework/ui/TouchButton.h"
#include "game/core/GameBase.h"
#include "game/core/GameOptions.h"
#include "game/ui/ConstantVelocity.h"

DM_REGISTER(UISelectCharacter) {
    engine::RegisterComponent<UISelectCharacter>("UISelectCharacter")
        .Field("Character", &UISelectCharacter::Character)
        .Field("Man", &UISelectCharacter::Man)
        .Field("Girl", &UISelectCharacter::Girl)
        .Field("Selected", &UISelectCharacter::Selected)
        .Field("ManButton", &UISelectCharacter::ManButton)
        .Field("GirlButton", &UISelectCharacter::GirlButton)
        .Field("NextButton", &UISelectCharacter::NextButton)
        .Field("OtherRotate", &UISelectCharacter::OtherRotate)
        .Field("Creatures", &UISelectCharacter::Creatures)
        .Field("VMapCinema", &UISelectCharacter::VMapCinema)
        .Field("RunSpeed", &UISelectCharacter::RunSpeed)
        .Field("Map", &UISelectCharacter::Map)
        .Field("PlayButton", &UISelectCharacter::PlayButton)
        .Field("VMapCam", &UISelectCharacter::VMapCam)
        .Field("ChoiceHint", &UISelectCharacter::ChoiceHint)
        .Field("ManChosen", &UISelectCharacter::ManChosen)
        .Field("GirlChosen", &UISelectCharacter::GirlChosen)
        .Method("OnManSelect", &UISelectCharacter::OnManSelect)
        .Method("OnGirlSelect", &UISelectCharacter::OnGirlSelect)
        .Method("OnNext", &UISelectCharacter::OnNext)
        .Method("RunCharacter", &UISelectCharacter::RunCharacter)
        .Method("LoadNext", &UISelectCharacter::LoadNext)
        .Method("OnPlay", &UISelectCharacter::OnPlay)
        .Method("SwitchCamera", &UISelectCharacter::SwitchCamera);
}

namespace {

void EnableCamera(engine::VirtualCamera* camera, bool on) {
    if (camera) camera->SetEnabled(on);
}

// The animator may sit on a child of the character; with no character or no animator nothing
// happens.
void PlayState(engine::GameObject* character, const char* state) {
    if (!character) return;
    if (auto* animator = character->GetComponentInChildren<engine::Animator>()) animator->Play(state);
}

} // namespace

// Puts the scene into its state before any choice: map, both cameras, creatures and marks off,
// Next and Play disabled, and the buttons wired to their handlers.
void UISelectCharacter::OnStart() {
    if (Map) {
        Map->Alpha = 0.0f;
        Map->Owner().SetActive(false);
    }
    EnableCamera(VMapCam, false);
    EnableCamera(VMapCinema, false);
    if (Creatures) Creatures->SetActive(false);

    if (NextButton) {
        // Stays disabled until Choose runs, so the button cannot go on without a character.
        NextButton->DisableButton();
        NextButton->ButtonPressed.Add([this] { OnNext(); });
    }
    if (PlayButton) {
        PlayButton->DisableButton();
        PlayButton->ButtonPressed.Add([this] { OnPlay(); });
    }
    if (ManButton) ManButton->ButtonPressed.Add([this] { OnManSelect(); });
    if (GirlButton) GirlButton->ButtonPressed.Add([this] { OnGirlSelect(); });

    if (ManChosen) ManChosen->SetActive(false);
    if (GirlChosen) GirlChosen->SetActive(false);
    if (ChoiceHint) ChoiceHint->SetText(CHOOSE_TEXT);
    // The starting places must be read before any choice moves a character, since Choose sends the
    // one not chosen back to them.
    if (Man) _manPosition = Man->GetTransform().Position();
    if (Girl) _girlPosition = Girl->GetTransform().Position();
    GameOptions::ActivateFog(GameLevelFog::None);
}

// Shared by both buttons, and may run many times as the player changes their mind. Tapping Man and
// then Girl moves Girl to the Selected spot and Man back to _manPosition, each over MOVE_SECONDS.
void UISelectCharacter::Choose(const std::string& character, engine::GameObject* chosen, engine::GameObject* other,
                               const glm::vec3& otherHome) {
    if (NextButton) NextButton->EnableButton();
    _character = character;
    bool man = chosen && chosen == Man;
    if (ManChosen) ManChosen->SetActive(man);
    if (GirlChosen) GirlChosen->SetActive(!man);
    if (ChoiceHint) ChoiceHint->SetText(man ? "HE runs: press RUN!" : "SHE runs: press RUN!");
    if (chosen && Selected)
        engine::Tween::Move(chosen->GetTransform(), Selected->GetTransform().Position(), MOVE_SECONDS);
    if (other) engine::Tween::Move(other->GetTransform(), otherHome, MOVE_SECONDS);
    GameBase::LightImpact();
}

void UISelectCharacter::OnManSelect() {
    // The chosen one's button goes dead and the other's comes alive, so the next tap can only
    // switch the choice.
    if (ManButton) ManButton->DisableButton();
    if (GirlButton) GirlButton->EnableButton();
    Choose("man", Man, Girl, _girlPosition);
}

void UISelectCharacter::OnGirlSelect() {
    if (ManButton) ManButton->EnableButton();
    if (GirlButton) GirlButton->DisableButton();
    Choose(GameOptions::GIRL, Girl, Man, _manPosition);
}

void UISelectCharacter::OnNext() {
    // A second press would schedule RunCharacter, and with it the load, once more.
    if (NextButton) NextButton->SetEnabled(false);
    if (Character) {
        Character->Interactable = false;
        // The callback captures the panel alone, so it does not reach through this component when
        // the fade ends. Interactable is already off, and the object is deactivated only once it
        // is fully faded.
        engine::CanvasGroup* panel = Character;
        engine::Tween::Fade(*panel, 0.0f, FADE_SECONDS).OnComplete([panel] { panel->Owner().SetActive(false); });
    }
    if (VMapCinema) {
        // Both switches are needed if the camera's object starts inactive: OnStart turned off only
        // the component.
        VMapCinema->Owner().SetActive(true);
        VMapCinema->SetEnabled(true);
    }
    if (Creatures) Creatures->SetActive(true);
    Invoke(RUN_DELAY, [this] { RunCharacter(); });
    GameBase::LightImpact();
}

void UISelectCharacter::RunCharacter() {
    // Anything but GIRL, an empty choice included, runs as the man; the other character is
    // whichever of the two is left.
    engine::GameObject* chosen = _character == GameOptions::GIRL ? Girl : Man;
    engine::GameObject* other = chosen == Girl ? Man : Girl;
    if (chosen) {
        // An existing mover is reused, so a character that already has one just gets the new
        // velocity.
        auto* mover = chosen->GetComponent<ConstantVelocity>();
        if (!mover) mover = chosen->AddComponent<ConstantVelocity>();
        mover->Velocity = RunSpeed;
    }
    if (other) engine::Tween::LocalRotate(other->GetTransform(), OtherRotate, 0.5f);
    PlayState(chosen, "Run");
    PlayState(other, "Death");
    Invoke(LOAD_DELAY, [this] { LoadNext(); });
}

// Both ways on end here. The choice and a new time-seeded number are committed before Load is
// called.
void UISelectCharacter::LoadNext() {
    engine::TimeSeededRandom generator;
    // Together, so a run is never stored with the seed of another.
    GameOptions::Change().Character(_character).Seed(generator.Next(SEED_LIMIT)).Commit();
    GameBase::Load();
}

void UISelectCharacter::OnPlay() {
    if (PlayButton) PlayButton->DisableButton();
    LoadNext();
    GameBase::LightImpact();
}

void UISelectCharacter::SwitchCamera() {
    if (!Map) return;
    engine::CanvasGroup* panel = Map;
    engine::VirtualCamera* camera = VMapCam;
    panel->Interactable = true;
    panel->Alpha = 0.0f;
    panel->Owner().SetActive(true);
    engine::Tween::Fade(*panel, 1.0f, 0.5f).SetDelay(0.3f).OnStart([camera] { EnableCamera(camera, true); });
}
