/*
 * Dresses three layouts of the big zombie model, each with its own child paths and material slots.
 * Every charCustomize picks the look from the three type numbers, sets blend shapes and materials
 * on the body, shows or hides the shirt, and finishes by passing the numbers to Applied.
 */
#include "game/look/BZ_CharCustomize.h"

#include "engine/model/ModelRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

DM_REGISTER(BZ_CharCustomize) {
    engine::RegisterComponent<BZ_CharCustomize>("BZ_CharCustomize").Base<BZ_Customize>();
    engine::RegisterComponent<BZ_Char_Customize>("BZ_Char_Customize").Base<BZ_Customize>();
    engine::RegisterComponent<BZ_CharCustomizeBP>("BZ_CharCustomizeBP").Base<BZ_Customize>();
}

namespace {
void ShowShirt(engine::GameObject* shirt, bool shown) {
    if (shirt) shirt->SetActive(shown);
}
} // namespace

void BZ_CharCustomize::charCustomize(int body, int top, int bottom) {
    Look look = Pick(body, top, bottom);
    auto* bodyObject = Child("BigZombie");
    // Assigned before SetBlendShapes, which receives no renderer as an argument. It becomes null
    // when the body is missing, so no renderer from an earlier call lingers.
    skinnedMeshRenderer = bodyObject ? bodyObject->GetComponent<engine::ModelRenderer>() : nullptr;
    SetBlendShapes(body);
    // Slot order matters: shorts first, skin second.
    SetMaterials(bodyObject, {look.bottom, look.skin});
    auto* shirt = Child("BigZombie_Shirt");
    ShowShirt(shirt, look.shirt);
    // A hidden shirt keeps the material it had.
    if (look.shirt) SetMaterials(shirt, {look.top});
    Applied(body, top, bottom);
}

void BZ_Char_Customize::charCustomize(int body, int top, int bottom) {
    Look look = Pick(body, top, bottom);
    if (auto* geo = Child("Geo/BigZombie")) {
        auto* lod0 = Child("Geo/BigZombie/BigZombie_LOD0");
        // Each detail level gets the same two materials, while skinnedMeshRenderer stays on LOD0
        // whichever child is being set.
        for (auto* child : geo->GetTransform().Children()) {
            skinRend = child->Owner().GetComponent<engine::ModelRenderer>();
            skinnedMeshRenderer = lod0 ? lod0->GetComponent<engine::ModelRenderer>() : nullptr;
            SetBlendShapes(body);
            SetMaterials(&child->Owner(), {look.bottom, look.skin});
        }
    }
    if (auto* shirts = Child("Geo/BigZombieShirt")) {
        // Switching the parent shows or hides the shirts of all detail levels together.
        ShowShirt(shirts, look.shirt);
        if (look.shirt)
            for (auto* child : shirts->GetTransform().Children()) SetMaterials(&child->Owner(), {look.top});
    }
    Applied(body, top, bottom);
}

void BZ_CharCustomizeBP::charCustomize(int body, int top, int bottom) {
    Look look = Pick(body, top, bottom);
    SetMaterials(Child("BigZombieParts/Arm_L"), {look.skin});
    // The torso is the one part given both skin and shorts, and here the skin comes first, the
    // reverse of the other two layouts.
    SetMaterials(Child("BigZombieParts/Body"), {look.skin, look.bottom});
    SetMaterials(Child("BigZombieParts/Leg_L"), {look.bottom});
    SetMaterials(Child("BigZombieParts/Leg_R"), {look.bottom});
    // These parts are bare in every look, so the shorts type never affects them.
    for (const char* part : {"BigZombieParts/Hand_L", "BigZombieParts/Hand_R", "BigZombieParts/Foot_L",
                             "BigZombieParts/Foot_R", "BigZombieParts/Arm_R", "BigZombieParts/ForeArm_L",
                             "BigZombieParts/ForeArm_R", "BigZombieParts/Knee_L", "BigZombieParts/Knee_R"})
        SetMaterials(Child(part), {look.skin});
    auto* head = Child("BigZombieParts/Head");
    // In this layout the head is the mesh that skinnedMeshRenderer points to for the blend shapes.
    skinnedMeshRenderer = head ? head->GetComponent<engine::ModelRenderer>() : nullptr;
    SetBlendShapes(body);
    // The skin goes on the head's first slot; one material alone would paint its face over too.
    SetMaterials(head, {look.skin, nullptr});
    auto* shirt = Child("BigZombieParts/Body/BigZombie_Shirt");
    ShowShirt(shirt, look.shirt);
    if (look.shirt) SetMaterials(shirt, {look.top});
    Applied(body, top, bottom);
}
