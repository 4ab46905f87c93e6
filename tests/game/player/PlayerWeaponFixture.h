#pragma once
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Layers.h"
#include "engine/ui/Image.h"
#include "framework/characters/CharacterTestSupport.h"
#include "framework/inventory/Inventory.h"
#include "framework/weapons/Weapon.h"
#include "game/core/CResources.h"
#include "game/core/GameOptions.h"
#include "game/player/CharacterWeaponAim.h"
#include "game/player/UIAimSign.h"

#include <string>

namespace playertest {

// The sandbox character holding weapons through the camera aim: the plain weapon ability
// swapped for CharacterWeaponAim, the two inventories of "Player1", a main camera at eye
// height looking north along z, the world sign and the HUD's sign. The weapon sits at
// (0, 1.5, 0), on the camera's line of sight.
class PlayerWeaponTest : public dmtest::CharacterTest {
protected:
    static constexpr float EYE = 1.5f;

    static int Layer(const char* name) { return engine::Layers::NameToLayer(name); }

    framework::Character* Armed(bool withCamera = true) {
        auto* c = MakeCharacter();
        c->Owner().SetLayer(Layer("Player"));
        W().Destroy(dmtest::Ability<framework::CharacterHandleWeapon>(c));
        auto* hand = Make("Hand", &c->Owner());
        hand->GetTransform().SetLocalPosition({0, EYE, 0});
        aim = c->Owner().AddComponent<CharacterWeaponAim>();
        aim->WeaponAttachment = &hand->GetTransform();
        aim->ShootCollisionMask = engine::LayerMask::Of(Layer("Enemy"));
        aim->LaserCollisionMask.Bits = ~engine::LayerMask::Of(Layer("Player")).Bits;
        aim->TargetSignNormal = NORMAL;
        aim->TargetSignActive = ACTIVE;
        sign = Make("TargetSign")->AddComponent<engine::SpriteRenderer>();
        aim->TargetSign = sign;
        auto* fallback = Make("AimTarget");
        fallback->GetTransform().SetPosition({0, EYE, 50});
        aim->Target = &fallback->GetTransform();
        hudSign = Make("AimSign")->AddComponent<UIAimSign>();
        hudSign->Sprite = hudSign->Owner().AddComponent<engine::Image>();
        if (withCamera) {
            auto* eye = Make("Main Camera");
            eye->GetTransform().SetPosition({0, EYE, -2});
            eye->AddComponent<engine::Camera>()->IsMain = true;
            camera = eye;
        }
        main = Bag(c, "VantrelMainInventory", 20);
        weapons = Bag(c, "VantrelWeaponInventory", 1);
        Step(2); // the destroyed ability is gone before the character lists its abilities
        c->CacheAbilities();
        aim->Initialization();
        return c;
    }
    framework::Inventory* Bag(framework::Character* c, const std::string& name, int slots) {
        auto* inv = Make(name, &c->Owner())->AddComponent<framework::Inventory>();
        inv->InventoryName = name;
        inv->SlotCount = slots;
        return inv;
    }
    framework::Weapon* Hold(const std::string& id) {
        EXPECT_TRUE(aim->ChangeWeaponToTemplate({"Weapons/" + id}, id)) << id;
        return aim->CurrentWeapon();
    }
    // A box of size extent at the point, on the layer, with a health of hp.
    engine::GameObject* Block(const char* name, glm::vec3 at, const char* layer, glm::vec3 extent = {1, 3, 1},
                              float hp = 1000) {
        auto* o = Make(name);
        o->SetLayer(Layer(layer));
        o->GetTransform().SetPosition(at);
        o->AddComponent<engine::BoxCollider>()->Size = extent;
        auto* h = o->AddComponent<framework::Health>();
        h->InitialHealth = h->MaximumHealth = hp;
        h->DestroyOnDeath = false;
        h->ResetHealthToMaxHealth();
        engine::PhysicsWorld::Current().SyncTransforms();
        return o;
    }
    // Pulls the trigger (again and again, for a semi-automatic) until the magazine is empty and
    // a little longer: the weapon waits for a reload only once a pull finds it empty.
    void EmptyTheMagazine(framework::Weapon* weapon) {
        auto& input = engine::Input::Get();
        int after = 0;
        for (int i = 0; i < 1200 && after < 20; ++i) {
            input.QueueAction("Fire", i % 4 < 2);
            Step();
            if (weapon->CurrentAmmoLoaded == 0) ++after;
        }
        input.QueueAction("Fire", false);
        Step();
    }
    static void SetWeaponLevel(const std::string& id, int level) {
        engine::Prefs::Get().SetInt("WeaponLevel_" + id, level);
    }

    static constexpr engine::Color NORMAL{1, 1, 1, 0.5f};
    static constexpr engine::Color ACTIVE{1, 0, 0, 1};

    CharacterWeaponAim* aim = nullptr;
    engine::SpriteRenderer* sign = nullptr;
    UIAimSign* hudSign = nullptr;
    engine::GameObject* camera = nullptr;
    framework::Inventory* main = nullptr;
    framework::Inventory* weapons = nullptr;
};

} // namespace playertest
