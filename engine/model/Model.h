#pragma once
#include "engine/core/Color.h"
#include "engine/resources/Resources.h"

#include <nlohmann/json.hpp>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One box of a blocky model. The part's frame sits at its pivot (relative to the parent's
// frame) turned by its rest rotation; the box is placed in that frame.
struct ModelPart {
    std::string Name;
    int Parent = -1; // index of an earlier part, -1 for a root part
    glm::vec3 Pivot{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 BoxCenter{0.0f};
    glm::vec3 BoxSize{1.0f};
    Color Colour;
    // Colour slot a look variant may recolour ("Skin", "Shirt", ...); empty for none.
    std::string Material;
    // A body part that can be lost (head, hand); hiding it hides the parts below it too.
    bool Optional = false;
};

// A stand-in for a blend shape: at weight 100 each target part's box is moved by Offset and
// scaled by Scale (in the part's frame); weights between 0 and 100 go part of the way.
// Boxes only: the part frames, and so the children, stay where the pose puts them.
struct BlendTarget {
    int Part = 0;
    glm::vec3 Offset{0.0f};
    glm::vec3 Scale{1.0f};
};
struct BlendShape {
    std::string Name;
    std::vector<BlendTarget> Targets;
};

// A blocky multi-part model: content/Models/NAME.json.
//   {"parts": [{"name": "Torso", "parent": "Hips", "pivot": [0, 0.14, 0], "rotation": [0, 0, 0],
//               "box": {"center": [0, 0.26, 0], "size": [0.46, 0.52, 0.28]},
//               "color": "#5a6e8c", "material": "Shirt", "optional": false}, ...]}
// Parents are named and must come before their children.
// Optional: "materials": ["Shorts", "Skin"] orders the material slots a renderer's material list
// fills (default: the parts' material names in order of first use; a part without one is in
// slot 0), and "blendShapes": [{"name": "OpenMouth", "targets": [{"part": "Jaw",
// "offset": [0, -0.05, 0], "scale": [1, 1.4, 1]}]}], indexed in their order.
class Model : public Asset {
public:
    std::vector<ModelPart> Parts;
    std::vector<std::string> MaterialSlots;
    std::vector<BlendShape> BlendShapes;

    int PartCount() const { return static_cast<int>(Parts.size()); }
    // -1 when there is no such part.
    int FindPart(std::string_view name) const;
    // Part frame in its parent's frame at rest.
    glm::mat4 RestLocal(int part) const;
    // Unit cube (-0.5..0.5) to the box in the part's frame.
    glm::mat4 BoxMatrix(int part) const;
    // Part frames in model space at rest, one per part.
    void RestPose(std::vector<glm::mat4>& out) const;
    // The material slot of a part: the index of its material name in MaterialSlots, else 0.
    int SlotOf(int part) const;
    // True when the part or one of its ancestors is `ancestor`.
    bool IsBelow(int part, int ancestor) const;

    // Parses the JSON form; nullptr with a message in error when it is malformed.
    static std::shared_ptr<Model> FromJson(const nlohmann::json& j, std::string& error);
    // Cached by resource path ("Models/Zombie").
    static std::shared_ptr<Model> Get(std::string_view path);
};

} // namespace engine
