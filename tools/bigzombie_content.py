#!/usr/bin/env python3
"""Writes the big zombie's blocky models, its three model layouts, the variants scene, and the big
zombie that walks the levels (its enemy, its animator and the spawner the day's rule places) into
content/.

Run by hand from the repository root after changing something here: python3 tools/bigzombie_content.py
Material slots: the body's "Shorts" (slot 0) and "Skin" (slot 1), as the look fills them; "Face"
(slot 2) is past the look's two materials and keeps its colours. The
body's five blend shapes, by index: open mouth, angry brows, heavy belly, left eye shut, right eye shut.
"""
from contentlib import write

SKIN, CLOTH = "#7a9a6a", "#5a4a7a"


def part(name, parent, pivot, center, size, material, color=None):
    p = {"name": name, "pivot": pivot, "box": {"center": center, "size": size}, "material": material,
         "color": color or (SKIN if material == "Skin" else CLOTH)}
    if parent:
        p["parent"] = parent
    return p


BODY = {
    "materials": ["Shorts", "Skin", "Face"],
    "parts": [
        part("Hips", None, [0, 1.0, 0], [0, 0, 0], [0.8, 0.35, 0.5], "Shorts"),
        part("LegL", "Hips", [-0.22, -0.15, 0], [0, -0.22, 0], [0.3, 0.45, 0.32], "Shorts"),
        part("ShinL", "LegL", [0, -0.45, 0], [0, -0.2, 0], [0.24, 0.4, 0.26], "Skin"),
        part("LegR", "Hips", [0.22, -0.15, 0], [0, -0.22, 0], [0.3, 0.45, 0.32], "Shorts"),
        part("ShinR", "LegR", [0, -0.45, 0], [0, -0.2, 0], [0.24, 0.4, 0.26], "Skin"),
        part("Torso", "Hips", [0, 0.18, 0], [0, 0.35, 0], [0.9, 0.7, 0.5], "Skin"),
        part("Belly", "Torso", [0, 0.1, 0.15], [0, 0.1, 0.05], [0.7, 0.4, 0.3], "Skin"),
        part("ArmL", "Torso", [-0.55, 0.6, 0], [0, -0.3, 0], [0.25, 0.65, 0.25], "Skin"),
        part("ArmR", "Torso", [0.55, 0.6, 0], [0, -0.3, 0], [0.25, 0.65, 0.25], "Skin"),
        part("Head", "Torso", [0, 0.72, 0], [0, 0.2, 0.02], [0.42, 0.4, 0.4], "Skin"),
        part("Jaw", "Head", [0, 0.05, 0.05], [0, 0, 0.1], [0.34, 0.1, 0.25], "Face", "#5e7a50"),
        part("Brows", "Head", [0, 0.32, 0.23], [0, 0, 0], [0.34, 0.05, 0.03], "Face", "#2e3a28"),
        part("EyeL", "Head", [-0.1, 0.24, 0.23], [0, 0, 0], [0.08, 0.08, 0.02], "Face", "#f0e060"),
        part("EyeR", "Head", [0.1, 0.24, 0.23], [0, 0, 0], [0.08, 0.08, 0.02], "Face", "#f0e060"),
    ],
    "blendShapes": [
        {"name": "OpenMouth", "targets": [{"part": "Jaw", "offset": [0, -0.08, 0], "scale": [1, 2.2, 1]}]},
        {"name": "Angry", "targets": [{"part": "Brows", "offset": [0, -0.05, 0.01], "scale": [1.1, 1.6, 1]}]},
        {"name": "Heavy", "targets": [{"part": "Belly", "offset": [0, -0.05, 0.12], "scale": [1.35, 1.3, 2.2]},
                                      {"part": "Torso", "scale": [1.15, 1, 1.2]}]},
        {"name": "CloseLeftEye", "targets": [{"part": "EyeL", "scale": [1.2, 0.1, 1]}]},
        {"name": "CloseRightEye", "targets": [{"part": "EyeR", "scale": [1.2, 0.1, 1]}]},
    ],
}

SHIRT = {"parts": [part("Shirt", None, [0, 1.18, 0], [0, 0.36, 0], [0.96, 0.62, 0.56], "Shirt")]}

SKINS = ["ZombieSkin1", "ZombieSkin2", "ZombieSkin3", "ZombieSkin4"]
CLOTHES = ["ZombieCloth1", "ZombieCloth2", "ZombieCloth3", "ZombieCloth4"]
LOOKS = {"type": "BZ_AssetsList", "SkinMaterials": SKINS, "ClothesMaterials": CLOTHES}


def model(name, path, active=True):
    return {"name": name, "active": active, "components": [{"type": "ModelRenderer", "Model": path}]}


def one_body():
    return {"name": "BigZombie", "components": [LOOKS, {"type": "BZ_CharCustomize"}],
            "children": [model("BigZombie", "Models/BigZombie/Body"), model("BigZombie_Shirt", "Models/BigZombie/Shirt")]}


def lod():
    return {"name": "BigZombieLOD", "components": [LOOKS, {"type": "BZ_Char_Customize"}],
            "children": [{"name": "Geo", "children": [
                {"name": "BigZombie", "children": [model("BigZombie_LOD%d" % i, "Models/BigZombie/Body", i == 0)
                                                   for i in range(3)]},
                {"name": "BigZombieShirt", "children": [model("BigZombieShirt_LOD%d" % i, "Models/BigZombie/Shirt", i == 0)
                                                        for i in range(3)]}]}]}


def parts():
    def cube(name, pos, size, children=None):
        o = {"name": name, "transform": {"position": pos, "scale": size},
             "components": [{"type": "MeshRenderer", "Mesh": "Cube"}]}
        if children:
            o["children"] = children
        return o
    body = {"name": "Body", "components": [{"type": "ModelRenderer", "Model": "Models/BigZombie/Trunk"}],
            "children": [model("BigZombie_Shirt", "Models/BigZombie/Shirt")]}
    head = {"name": "Head", "components": [{"type": "ModelRenderer", "Model": "Models/BigZombie/Head"}]}
    limbs = [cube("Arm_L", [-0.55, 1.6, 0], [0.25, 0.35, 0.25]), cube("Arm_R", [0.55, 1.6, 0], [0.25, 0.35, 0.25]),
             cube("ForeArm_L", [-0.55, 1.25, 0], [0.22, 0.35, 0.22]), cube("ForeArm_R", [0.55, 1.25, 0], [0.22, 0.35, 0.22]),
             cube("Hand_L", [-0.55, 1.0, 0], [0.2, 0.15, 0.2]), cube("Hand_R", [0.55, 1.0, 0], [0.2, 0.15, 0.2]),
             cube("Leg_L", [-0.22, 0.75, 0], [0.3, 0.4, 0.32]), cube("Leg_R", [0.22, 0.75, 0], [0.3, 0.4, 0.32]),
             cube("Knee_L", [-0.22, 0.4, 0], [0.24, 0.3, 0.26]), cube("Knee_R", [0.22, 0.4, 0], [0.24, 0.3, 0.26]),
             cube("Foot_L", [-0.22, 0.1, 0.05], [0.24, 0.2, 0.36]), cube("Foot_R", [0.22, 0.1, 0.05], [0.24, 0.2, 0.36])]
    return {"name": "BigZombieParts", "components": [dict(LOOKS, type="BZ_AssetsListBP"), {"type": "BZ_CharCustomizeBP"}],
            "children": [{"name": "BigZombieParts", "children": [body, head] + limbs}]}


# "Face" past the look's one skin keeps its colours.
HEAD = {"materials": ["Skin", "Face"], "parts": [
    part("Head", None, [0, 1.9, 0], [0, 0.2, 0.02], [0.42, 0.4, 0.4], "Skin"),
    part("Jaw", "Head", [0, 0.05, 0.05], [0, 0, 0.1], [0.34, 0.1, 0.25], "Face", "#5e7a50"),
    part("Brows", "Head", [0, 0.32, 0.23], [0, 0, 0], [0.34, 0.05, 0.03], "Face", "#2e3a28"),
    part("EyeL", "Head", [-0.1, 0.24, 0.23], [0, 0, 0], [0.08, 0.08, 0.02], "Face", "#f0e060"),
    part("EyeR", "Head", [0.1, 0.24, 0.23], [0, 0, 0], [0.08, 0.08, 0.02], "Face", "#f0e060")],
    "blendShapes": [BODY["blendShapes"][0], BODY["blendShapes"][1],
                    # The fuller head would swallow the face, so the face comes forward with it.
                    {"name": "Heavy", "targets": [{"part": "Head", "scale": [1.2, 1, 1.15]}] +
                     [{"part": p, "offset": [0, 0, 0.04]} for p in ("Jaw", "Brows", "EyeL", "EyeR")]},
                    BODY["blendShapes"][3], BODY["blendShapes"][4]]}

TRUNK = {"materials": ["Skin", "Shorts"], "parts": [
    part("Torso", None, [0, 1.2, 0], [0, 0.35, 0], [0.9, 0.7, 0.5], "Skin"),
    part("Hips", None, [0, 1.0, 0], [0, 0, 0], [0.8, 0.35, 0.5], "Shorts")]}


def scene():
    variants = [("Enemies/BigZombie", "V1", "V1", "V1"), ("Enemies/BigZombie", "V2", "No", "V2"),
                ("Enemies/BigZombieLOD", "V3", "V3", "V3"), ("Enemies/BigZombieLOD", "V4", "No", "V4"),
                ("Enemies/BigZombieParts", "V2", "V4", "V1"), ("Enemies/BigZombieParts", "V1", "No", "V3")]
    objects = [
        {"name": "Main Camera", "transform": {"position": [0, 2.2, 7.5], "rotation": [8, 180, 0]},
         "components": [{"type": "Camera", "IsMain": True, "FieldOfView": 50}]},
        {"name": "Sun", "transform": {"rotation": [40, 210, 0]}, "components": [{"type": "DirectionalLight"}]},
        {"name": "Ground", "transform": {"scale": [2, 1, 2]},
         "components": [{"type": "MeshRenderer", "Mesh": "Plane", "Material": "Ground", "CastShadows": False}]},
    ]
    for i, (tmpl, body, shirt, shorts) in enumerate(variants):
        choice = {"bodyType": body, "shirtType": shirt, "shortsType": shorts}
        at = {"position": [-5 + 2 * i, 0, 0]}
        if tmpl == "Enemies/BigZombie":
            # The one-body layout is set on the object itself; a placer only takes the other two.
            face = {"openMouthBS": 100, "angryBS": 100} if i == 1 else {"closeLeftEyeBS": 100}
            objects.append({"template": tmpl, "name": "Variant%d" % i, "transform": at,
                            "overrides": {"": {"BZ_CharCustomize": dict(choice, **face)}}})
        else:
            objects.append({"name": "Variant%d" % i, "transform": at,
                            "components": [dict({"type": "BZ_CharInstantiate", "templateObject": tmpl}, **choice)]})
    return {"objects": objects}


ZOMBIE_SOUND = {"type": "HitSound", "Clip": "Sounds/Zombies/impact", "Volume": 0.7, "SpatialBlend": 1, "MinInterval": 0.06,
                "Priority": 140}
BLOOD = {"type": "MeshRenderer", "Mesh": "Cube", "Material": "Blood", "CastShadows": False}

# The clips of the crowd zombies bind to the one-body model's parts by name.
ANIMATOR = {"layers": [{"name": "Base", "default": "Walk", "states": [
    {"name": "Walk", "clip": "Clips/Zombie/Walk", "speed": 1}, {"name": "Hit", "clip": "Clips/Zombie/Hit", "speed": 1},
    {"name": "Attack", "clip": "Clips/ZombieCrowd/Attack", "speed": 1}, {"name": "Die", "clip": "Clips/Zombie/Die", "speed": 1}],
    "transitions": [{"from": "Attack", "to": "Walk", "exitTime": 1.0, "duration": 0.2},
                    {"from": "Hit", "to": "Walk", "exitTime": 1.0, "duration": 0.2}]}]}

# The head's centre while it walks: the torso leans it forward.
HEAD_CENTRE = [0, 2.08, 0.16]


def walker():
    """A big zombie of the levels: slower than the crowd, four times its body's health, a head that
    takes several hits, a heavier bite; shirtless, mouth open and brows down, so its face reads."""
    name = "BigZombieWalker"
    look = {"name": "Look", "components": [LOOKS, {"type": "BZ_CharCustomize", "bodyType": "V2", "shirtType": "No",
                                                    "shortsType": "V3", "openMouthBS": 70, "angryBS": 100}],
            "children": [{"name": "BigZombie", "components": [{"type": "ModelRenderer", "Model": "Models/BigZombie/Body"},
                                                              {"type": "Animator", "Controller": "Animators/BigZombie"}]},
                         model("BigZombie_Shirt", "Models/BigZombie/Shirt", False)]}
    head = {"name": "Head", "tag": "Enemy", "layer": "Enemy",
            "components": [{"type": "SphereCollider", "Radius": 0.26, "Center": HEAD_CENTRE},
                           {"type": "Health", "InitialHealth": 40, "MaximumHealth": 40, "DestroyOnDeath": False,
                            "ResetHealthOnEnable": True},
                           {"type": "FeedbackPlayer"}, {"type": "GameEventFeedback", "Label": "Headshot", "EventName": "Headshot"},
                           {"type": "OnDeathFeedback"}, ZOMBIE_SOUND]}
    fx = [{"name": "DeathFx", "active": False, "transform": {"position": [0, 0.02, -0.5], "scale": [1.7, 0.02, 1.4]},
           "components": [BLOOD]},
          {"name": "HeadFx", "active": False, "transform": {"position": [0, 1.95, 0.12], "scale": [0.3, 0.16, 0.3]},
           "components": [BLOOD]},
          {"name": "OffScreen", "active": False, "transform": {"position": [0, 2.7, 0]}},
          {"name": "DeathFeedback", "transform": {"position": [0, 1.2, 0]}, "components": [
              {"type": "ParticleSystem", "Loop": False, "PlayOnAwake": False, "EmissionRate": 0, "StartLifetime": 0.7,
               "StartSpeed": 2.5, "StartSize": 0.15, "StartColor": "#7a0e0e", "ConeAngle": 60, "GravityModifier": 1,
               "MaxParticles": 32},
              {"type": "FeedbackPlayer"},
              {"type": "ParticlesFeedback", "Particles": name + "/DeathFeedback", "Mode": "Emit", "EmitCount": 24},
              {"type": "SoundFeedback", "Clip": "Sounds/Zombies/death", "MinVolume": 0.9, "MaxVolume": 1.0, "MinPitch": 0.6,
               "MaxPitch": 0.7, "Priority": 120, "SpatialBlend": 1}]},
          {"name": "AlertFeedback", "transform": {"position": [0, 2.0, 0]}, "components": [
              {"type": "FeedbackPlayer"},
              {"type": "SoundFeedback", "Clips": ["Sounds/Zombies/groan_1", "Sounds/Zombies/groan_2", "Sounds/Zombies/groan_3"],
               "MinVolume": 0.8, "MaxVolume": 1.0, "MinPitch": 0.55, "MaxPitch": 0.7, "Priority": 150, "SpatialBlend": 1}]},
          {"name": "BiteFeedback", "transform": {"position": [0, 1.8, 0]}, "components": [
              {"type": "FeedbackPlayer"},
              {"type": "SoundFeedback", "Clip": "Sounds/Zombies/bite", "MinVolume": 1.0, "MaxVolume": 1.0, "MinPitch": 0.6,
               "MaxPitch": 0.7, "Priority": 64, "SpatialBlend": 1}]}]
    enemy = {"type": "GPUEnemy", "WalkSpeed": 1.1, "WalkDistance": 3, "AnimationSpeed": 0.8, "Walk": "Walk", "Hit": "Hit",
             "Attack": "Attack", "Death": "Die", "DeathFx": name + "/DeathFx", "OffScreen": name + "/OffScreen",
             "NoiseDistance": 14, "ScanTime": 1.05342, "Head": name + "/Head", "HeadFx": name + "/HeadFx", "HeadName": "Head",
             "DeathFeedback": name + "/DeathFeedback", "AlertFeedback": name + "/AlertFeedback",
             "BiteFeedback": name + "/BiteFeedback", "AttackRange": 1.9, "AttackDamage": 20, "AttackInvincibilityDuration": 0.5,
             "AttackDelay": 1.8, "KillEvent": "KillBig", "HealthFactor": 4}
    return {"name": name, "tag": "Enemy", "layer": "Enemy", "components": [
        {"type": "NavAgent", "Speed": 1.1, "Acceleration": 8, "AngularSpeed": 200, "Radius": 0.5, "Height": 2.3,
         "StoppingDistance": 1.3},
        {"type": "CapsuleCollider", "Radius": 0.45, "Height": 2.1, "Center": [0, 1.05, 0]},
        {"type": "Health", "InitialHealth": 80, "MaximumHealth": 80, "DestroyOnDeath": False, "ResetHealthOnEnable": True},
        enemy, ZOMBIE_SOUND], "children": [head, look] + fx}


# Placed by the day's rule beside a spawner of the level; it keeps its big zombie to itself.
WALKER_SPAWNER = {"name": "BigZombieSpawner", "components": [
    {"type": "GPUSpawner", "ObjectsToInstantiate": ["Enemies/BigZombieWalker"], "Quantity": 1, "EvaluationFrequency": 0.25,
     "EnableDistance": 25, "Radius": 3, "OwnPool": True}]}


if __name__ == "__main__":
    write("Models/BigZombie/Body.json", BODY)
    write("Models/BigZombie/Shirt.json", SHIRT)
    write("Models/BigZombie/Trunk.json", TRUNK)
    write("Models/BigZombie/Head.json", HEAD)
    write("Enemies/BigZombie.json", one_body())
    write("Enemies/BigZombieLOD.json", lod())
    write("Enemies/BigZombieParts.json", parts())
    write("scenes/bigzombies.scene.json", scene())
    write("Animators/BigZombie.json", ANIMATOR)
    write("Enemies/BigZombieWalker.json", walker())
    write("Enemies/BigZombieSpawner.json", WALKER_SPAWNER)
