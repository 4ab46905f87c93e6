#pragma once
#include "engine/core/Color.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Surface of a mesh: a name (for the renderer's shader choice) and a colour.
class Material {
public:
    Material() = default;
    Material(std::string name, Color color) : Name(std::move(name)), MainColor(color) {}
    std::string Name;
    Color MainColor{1.0f, 1.0f, 1.0f, 1.0f};

    // One material per name for the whole program, made white on first use, so
    // renderers that name the same material share it.
    static std::shared_ptr<Material> Shared(std::string_view name);
    static void ResetShared();
};

// What a mesh name stands for, worked out once when the name is set.
struct ResolvedMesh {
    enum class Primitive : uint8_t { Cube, Sphere, Plane };
    Primitive Shape = Primitive::Cube;
    bool Known = true;      // false: no such mesh, drawn as a cube
    bool ModelPart = false; // a part of a blocky model: PartBox places the unit cube
    glm::mat4 PartBox{1.0f};
};

// How a mesh name that is no primitive ("Models/Crate/Lid") finds the box that places the unit
// cube; false when it names nothing. The model folder sets it at start, so render/ holds no model code.
using MeshPartLookup = bool (*)(std::string_view name, glm::mat4& box);
void SetMeshPartLookup(MeshPartLookup lookup);

// Draws a mesh: a primitive ("Cube", "Sphere", "Plane") or a part of a blocky model by name
// ("Models/Crate/Lid"). Content sets the name as the field "Mesh"; code calls SetMesh.
class MeshRenderer : public Component {
public:
    std::string MaterialName; // content: the shared material of this name
    bool CastShadows = true;

    std::shared_ptr<Material> SharedMaterial() const { return _shared; }
    // Swaps the material for this renderer and every other that shares it; drops
    // this renderer's own copy.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy, made from the shared one on first use, so changes
    // touch no other renderer.
    Material& GetMaterial();
    // The material to draw with: the own copy when there is one.
    const Material* DrawMaterial() const { return _own ? _own.get() : _shared.get(); }
    bool IsVisible() const { return IsActiveAndEnabled() && DrawMaterial() != nullptr; }

    const std::string& MeshName() const { return _mesh; }
    void SetMesh(std::string name);
    const ResolvedMesh& Resolved() const { return _resolved; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct MeshRendererFields;
    template <class> friend class DrawList;
    int _drawSlot = -1; // place in the world's RenderRegistry list, -1 when not drawn
    void Resolve();
    std::string _mesh = "Cube";
    ResolvedMesh _resolved;
    std::shared_ptr<Material> _shared;
    std::shared_ptr<Material> _own;
};

// A strip through world-space points.
class LineRenderer : public Component {
public:
    std::vector<glm::vec3> Positions;
    float Width = 0.1f;
    Color LineColor{1.0f, 1.0f, 1.0f, 1.0f};

    int PositionCount() const { return static_cast<int>(Positions.size()); }
    void SetPositionCount(int count) { Positions.resize(count < 0 ? 0 : static_cast<size_t>(count)); }
    void SetPosition(int index, const glm::vec3& p) {
        if (index >= 0 && index < PositionCount()) Positions[static_cast<size_t>(index)] = p;
    }
    glm::vec3 GetPosition(int index) const {
        return index >= 0 && index < PositionCount() ? Positions[static_cast<size_t>(index)] : glm::vec3(0.0f);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    template <class> friend class DrawList;
    int _drawSlot = -1; // place in the world's RenderRegistry list, -1 when not drawn
};

// A textured quad at the object; a billboard turns to face the camera.
class SpriteRenderer : public Component {
public:
    std::string Sprite; // resource path of the image
    Color SpriteColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec2 Size{1.0f, 1.0f}; // world units
    bool Billboard = true;

    void OnEnable() override;
    void OnDisable() override;

private:
    template <class> friend class DrawList;
    int _drawSlot = -1; // place in the world's RenderRegistry list, -1 when not drawn
};

// Sunlight: shines along its object's forward axis.
class DirectionalLight : public Component {
public:
    Color LightColor{1.0f, 0.96f, 0.9f, 1.0f};
    float Intensity = 1.0f;

    glm::vec3 Direction() const;
    // The first enabled light, or nullptr.
    static DirectionalLight* Main();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

private:
    static std::vector<DirectionalLight*>& Enabled();
};

} // namespace engine
