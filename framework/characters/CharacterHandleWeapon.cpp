/*
 * Puts a weapon in a character's hand and passes the trigger on to it. Weapons arrive from
 * InitialWeapon, from inventory events or from direct calls, and all of them end in ChangeWeapon,
 * which retires the old weapon before setting up the new one. Firing is a held state: ShootStart
 * sets it, ProcessAbility repeats the pull each frame, and ShootStop clears it. Entry points that
 * can come before the character's start initialise the ability themselves.
 */
#include "framework/characters/CharacterHandleWeapon.h"

#include "engine/scene/World.h"
#include "engine/log/Log.h"
#include "engine/scene/ContentLoader.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/inventory/InventoryItem.h"
#include "framework/weapons/Weapon.h"
#include "framework/weapons/WeaponAmmo.h"

namespace framework {

void CharacterHandleWeapon::OnEnable() { _inventoryEvents = engine::EventBus::Subscribe<InventoryEvent>(this); }
void CharacterHandleWeapon::OnDisable() {
    _inventoryEvents.Reset();
    // A disabled ability gets no more steps, so the trigger has to be released here.
    ShootStop();
}

void CharacterHandleWeapon::Initialization() {
    CharacterAbility::Initialization();
    // A weapon already in hand wins over InitialWeapon. The empty id leaves the WeaponID that the
    // template brings.
    if (!InitialWeapon.Empty() && !_currentWeapon) ChangeWeaponToTemplate(InitialWeapon, "");
}

// Looks up the hierarchy when the character is not known yet, as events can arrive before
// Initialization. The static string gives the returned reference something that outlives the call.
const std::string& CharacterHandleWeapon::OwnerPlayerID() const {
    static const std::string none;
    if (_character) return _character->PlayerID;
    auto* c = Owner().GetComponentInParent<Character>();
    return c ? c->PlayerID : none;
}

void CharacterHandleWeapon::OnEvent(const InventoryEvent& event) {
    if (event.EventType != InventoryEventType::ItemEquipped && event.EventType != InventoryEventType::ItemUnEquipped)
        return;
    if (!event.EventItem || !event.EventItem->IsWeapon() || event.PlayerID != OwnerPlayerID()) return;
    // This may first create InitialWeapon, which the equipped item then replaces just below.
    if (!_abilityInitialized) Initialization();
    if (event.EventType == InventoryEventType::ItemEquipped) {
        ChangeWeaponToTemplate(event.EventItem->EquippableWeapon, event.EventItem->ItemID);
    } else if (_currentWeapon && _currentWeapon->WeaponID == event.EventItem->ItemID) {
        ChangeWeapon(nullptr, "");
    }
}

// The current weapon is given up only once the new one exists: a missing template or one without a
// weapon returns false and leaves the hand as it was.
bool CharacterHandleWeapon::ChangeWeaponToTemplate(const engine::TemplateRef& weaponTemplate,
                                                   const std::string& weaponId, bool combo) {
    auto tmpl = engine::Resources::Template(weaponTemplate.Path);
    if (!tmpl) {
        engine::Log::Warning("[character] " + Owner().Name() + ": no weapon template '" + weaponTemplate.Path + "'");
        return false;
    }
    engine::Transform* parent = WeaponAttachment ? WeaponAttachment : &GetTransform();
    engine::GameObject* object = engine::ContentLoader::Instantiate(GetWorld(), *tmpl, parent);
    Weapon* weapon = object ? object->GetComponentInChildren<Weapon>(true) : nullptr;
    if (!weapon) {
        engine::Log::Warning("[character] " + Owner().Name() + ": template '" + weaponTemplate.Path +
                             "' holds no weapon");
        // The instance is already in the world, so it must be removed when it is of no use.
        if (object) GetWorld().Destroy(object);
        return false;
    }
    ChangeWeapon(weapon, weaponId, combo);
    return true;
}

void CharacterHandleWeapon::ChangeWeapon(Weapon* newWeapon, const std::string& weaponId, bool) {
    // Handing over the weapon already held must not reach the code below, which would destroy it.
    // Null is let through, since that is how the hand is emptied.
    if (newWeapon == _currentWeapon && newWeapon) {
        if (!weaponId.empty()) newWeapon->WeaponID = weaponId;
        return;
    }
    if (Weapon* old = _currentWeapon.Get()) {
        _shooting = false;
        // The order matters: the trigger is released and the weapon turned off while it still
        // exists, then the magazine is emptied, and the object is destroyed last.
        old->WeaponInputStop();
        old->TurnWeaponOff();
        // Rounds still in the magazine go back to the inventory.
        if (auto* ammo = old->Owner().GetComponent<WeaponAmmo>(); ammo && old->Initialized()) ammo->EmptyMagazine();
        GetWorld().Destroy(&old->Owner());
    }
    _currentWeapon = newWeapon;
    if (newWeapon) {
        engine::Transform* parent = WeaponAttachment ? WeaponAttachment : &GetTransform();
        engine::Transform& t = newWeapon->GetTransform();
        // A weapon that already hangs from the right parent keeps its local pose; one brought from
        // elsewhere is set to the parent's origin without rotation.
        if (t.Parent() != parent) {
            t.SetParent(parent, false);
            t.SetLocalPosition(glm::vec3(0.0f));
            t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        if (!weaponId.empty()) newWeapon->WeaponID = weaponId;
        // Before Initialization there may be no character yet, so the ability's own object stands
        // as owner.
        newWeapon->SetOwner(_character ? &_character->Owner() : &Owner());
        newWeapon->Owner().SetActive(true);
        engine::Log::Info("[character] " + Owner().Name() + " holds " + newWeapon->WeaponID);
    }
    SetupWeaponAim(newWeapon);
}

// ChangeWeapon calls this last, with null when the hand has been emptied.
void CharacterHandleWeapon::SetupWeaponAim(Weapon*) {}

void CharacterHandleWeapon::ShootStart() {
    if (!_abilityInitialized) Initialization();
    // Authorization includes being on a character, so this test has to come before _character is
    // used below.
    if (!AbilityAuthorized() || !_currentWeapon) return;
    auto condition = _character->ConditionState.CurrentState();
    // Frozen, Paused, Dead and Stunned characters cannot fire, whatever BlockingConditionStates
    // holds.
    if (condition != CharacterConditions::Normal && condition != CharacterConditions::ControlledMovement) return;
    _shooting = true;
    _currentWeapon->WeaponInputStart();
}

// Does nothing unless a shot is being held, so it can be called repeatedly and the weapon gets one
// stop per start.
void CharacterHandleWeapon::ShootStop() {
    if (!_shooting) return;
    _shooting = false;
    if (_currentWeapon) _currentWeapon->WeaponInputStop();
}

void CharacterHandleWeapon::Reload() {
    // Unlike shooting, this does not test for Normal or ControlledMovement; only AbilityAuthorized
    // can refuse it.
    if (_currentWeapon && AbilityAuthorized()) _currentWeapon->InitiateReloadWeapon();
}

void CharacterHandleWeapon::ProcessAbility() {
    if (!_shooting) return;
    auto condition = _character ? _character->ConditionState.CurrentState() : CharacterConditions::Normal;
    if (!_currentWeapon || !AbilityAuthorized() ||
        (condition != CharacterConditions::Normal && condition != CharacterConditions::ControlledMovement)) {
        // Clears the held state, so a character stunned while firing needs a new ShootStart
        // afterwards.
        ShootStop();
        return;
    }
    // The weapon counts a held trigger as pulls on consecutive frames.
    _currentWeapon->WeaponInputStart();
}

DM_REGISTER(CharacterHandleWeapon) {
    // With WeaponAttachment left null, weapons hang from the ability's own transform.
    engine::RegisterComponent<CharacterHandleWeapon>("CharacterHandleWeapon")
        .Base<CharacterAbility>()
        .Field("InitialWeapon", &CharacterHandleWeapon::InitialWeapon)
        .Field("WeaponAttachment", &CharacterHandleWeapon::WeaponAttachment);
}

} // namespace framework
