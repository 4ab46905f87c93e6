/*
 * Turns the names that content gives a renderer into what is drawn: a mesh name into a primitive
 * or model part, a material name into a shared, coloured Material. Content fills the registered
 * fields, OnCreate then resolves both names, and OnEnable and OnDisable move the component in and
 * out of its world's RenderRegistry lists. Shared materials, the part lookup and the list of
 * enabled lights are static, so they span worlds.
 */
#include "engine/render/Renderers.h"

#include "engine/core/Statics.h"
#include "engine/scene/World.h"
#include "engine/log/Log.h"
#include "engine/render/RenderRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {
// Must be set before renderers resolve part names: while it is null such a name counts as unknown,
// and that result stays until the renderer resolves again.
MeshPartLookup g_partLookup = nullptr;
} // namespace

void SetMeshPartLookup(MeshPartLookup lookup) { g_partLookup = lookup; }

namespace {
std::unordered_map<std::string, std::shared_ptr<Material>>& SharedMaterials() {
    static std::unordered_map<std::string, std::shared_ptr<Material>> table;
    return table;
}

// The colour of a named material from the content table "materials"
// ({"materials": {"Ground": "#6B6B5A", ...}}); white when it is not listed.
Color TableColor(const std::string& name) {
    // Read once per process, on the first material made. ResetShared drops the materials but not
    // this table, so remade materials get their colours from the same data.
    static nlohmann::json table = [] {
        auto text = Resources::Load<TextAsset>("materials");
        if (!text) return nlohmann::json::object();
        // The catch also covers valid JSON whose top level is not an object, because value()
        // throws a type error on it.
        try {
            return nlohmann::json::parse(text->Text).value("materials", nlohmann::json::object());
        } catch (const nlohmann::json::exception& e) {
            Log::Error(std::string("[content] materials: ") + e.what());
            return nlohmann::json::object();
        }
    }();
    Color c{};
    auto it = table.find(name);
    if (it == table.end()) return c;
    LoadContext ctx;
    ctx.File = "materials";
    ctx.ObjectPath = name;
    std::string err;
    if (!FieldTraits<Color>::Load(c, *it, ctx, err)) ctx.Error("not a colour" + (err.empty() ? "" : ": " + err));
    return c;
}
} // namespace

std::shared_ptr<Material> Material::Shared(std::string_view name) {
    auto& table = SharedMaterials();
    auto it = table.find(std::string(name));
    // A known name returns the existing object with whatever colour code has since given it; the
    // content table is consulted just for a name's first request.
    if (it != table.end()) return it->second;
    auto m = std::make_shared<Material>(std::string(name), TableColor(std::string(name)));
    table.emplace(std::string(name), m);
    return m;
}

// Renderers that hold a material keep it alive; a later Shared call with the same name makes a
// separate object.
void Material::ResetShared() { SharedMaterials().clear(); }

void MeshRenderer::OnCreate() {
    // A material assigned before creation wins over the name from content.
    if (!_shared) _shared = Material::Shared(MaterialName.empty() ? "Default" : MaterialName);
    Resolve();
}

void MeshRenderer::OnEnable() { RenderRegistry::Enable(this); }
void MeshRenderer::OnDisable() { RenderRegistry::Disable(this); }

void MeshRenderer::SetMesh(std::string name) {
    _mesh = std::move(name);
    Resolve();
}

void MeshRenderer::Resolve() {
    using Primitive = ResolvedMesh::Primitive;
    // Starts from the defaults so that nothing of the previous mesh, such as PartBox or ModelPart,
    // survives a change of name. The defaults already describe a known cube, which is why "Cube"
    // can return at once.
    _resolved = ResolvedMesh{};
    if (_mesh == "Cube") return;
    if (_mesh == "Sphere") {
        _resolved.Shape = Primitive::Sphere;
        return;
    }
    if (_mesh == "Plane") {
        _resolved.Shape = Primitive::Plane;
        return;
    }
    // "Models/Crate/Lid": one part of a blocky model, placed by its rest pose.
    if (g_partLookup && g_partLookup(_mesh, _resolved.PartBox)) {
        _resolved.ModelPart = true;
        return;
    }
    // Shape is still Cube here, so the renderer has something to draw. The warning appears once
    // per name and world: ten objects naming the same missing mesh log one line, with the path of
    // the first.
    _resolved.Known = false;
    if (GetWorld().EnsureService<RenderRegistry>().FirstReport(_mesh))
        Log::Warning("[render] no mesh '" + _mesh + "' (" + Owner().Path() + "): drawn as a cube");
}

void LineRenderer::OnEnable() { RenderRegistry::Enable(this); }
void LineRenderer::OnDisable() { RenderRegistry::Disable(this); }
void SpriteRenderer::OnEnable() { RenderRegistry::Enable(this); }
void SpriteRenderer::OnDisable() { RenderRegistry::Disable(this); }

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    _shared = std::move(material);
    // Without this DrawMaterial would go on returning the old private copy and hide the new
    // material.
    _own = nullptr;
    // A null material leaves the name as it was, but DrawMaterial then returns null and IsVisible
    // is false.
    if (_shared) MaterialName = _shared->Name;
}

Material& MeshRenderer::GetMaterial() {
    // The copy is a snapshot: later changes to the shared material do not reach it.
    if (!_own) _own = std::make_shared<Material>(_shared ? *_shared : Material("Default", Color{}));
    return *_own;
}

std::vector<DirectionalLight*>& DirectionalLight::Enabled() {
    static std::vector<DirectionalLight*> list;
    return list;
}

glm::vec3 DirectionalLight::Direction() const { return GetTransform().Forward(); }

// The order is that of enabling, so a light that is switched off and on again goes to the back,
// and the next one in the list becomes the main light.
DirectionalLight* DirectionalLight::Main() { return Enabled().empty() ? nullptr : Enabled().front(); }

void DirectionalLight::OnEnable() {
    auto& list = Enabled();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

// Erasing a light that is not listed does nothing, so OnDestroy can call this after an earlier
// disable. It must run before the object goes, as the list holds raw pointers.
void DirectionalLight::OnDisable() { std::erase(Enabled(), this); }

// The mesh name is private so that code goes through SetMesh; content sets it directly
// and OnCreate resolves it.
struct MeshRendererFields {
    static constexpr auto Mesh = &MeshRenderer::_mesh;
};

DM_REGISTER(Renderers) {
    // The strings are the keys used in content. "Material" fills the name rather than a pointer,
    // and OnCreate looks the material up.
    RegisterComponent<MeshRenderer>("MeshRenderer")
        .Field("Mesh", MeshRendererFields::Mesh)
        .Field("Material", &MeshRenderer::MaterialName)
        .Field("CastShadows", &MeshRenderer::CastShadows);
    RegisterComponent<LineRenderer>("LineRenderer")
        .Field("Positions", &LineRenderer::Positions)
        .Field("Width", &LineRenderer::Width)
        .Field("Color", &LineRenderer::LineColor);
    RegisterComponent<SpriteRenderer>("SpriteRenderer")
        .Field("Sprite", &SpriteRenderer::Sprite)
        .Field("Color", &SpriteRenderer::SpriteColor)
        .Field("Size", &SpriteRenderer::Size)
        .Field("Billboard", &SpriteRenderer::Billboard);
    RegisterComponent<DirectionalLight>("DirectionalLight")
        .Field("Color", &DirectionalLight::LightColor)
        .Field("Intensity", &DirectionalLight::Intensity);
}

} // namespace engine

DM_RESET_STATICS(&engine::Material::ResetShared);
