#pragma once
#include "engine/core/Color.h"
#include "engine/scene/Component.h"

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

// Draws a mesh: a primitive ("Cube", "Sphere", "Plane") or a part of a blocky model by name.
class MeshRenderer : public Component {
public:
    std::string Mesh = "Cube";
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

    void OnCreate() override;

private:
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
};

// A textured quad at the object; a billboard turns to face the camera.
class SpriteRenderer : public Component {
public:
    std::string Sprite; // resource path of the image
    Color SpriteColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec2 Size{1.0f, 1.0f}; // world units
    bool Billboard = true;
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
