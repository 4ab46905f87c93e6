/*
 * Turns a JSON description into a flat list of box parts and answers questions about it, such as
 * frames, names and material slots. FromJson accepts as parent only a part already in the list, so
 * a parent's index is below its child's; RestPose relies on that to finish in one forward pass,
 * and IsBelow to reach a root. A static constant registers the loader, and Model::Get goes through
 * the shared cache to it. FindPartBox uses the same path to give mesh renderers a single part's
 * box.
 */
#include "engine/model/Model.h"

#include "engine/log/Log.h"
#include "engine/model/AssetCache.h"
#include "engine/model/JsonAsset.h"
#include "engine/render/Renderers.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

namespace {

// An absent key counts as success and leaves out untouched, so the value the caller put there is
// the default: a box without "size" stays 1 x 1 x 1. Only a key that is present but malformed
// fails.
bool ReadVec3(const nlohmann::json& obj, const char* key, glm::vec3& out, std::string& error) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!LoadFloats(*it, &out.x, 3)) {
        error = std::string("'") + key + "' must be 3 numbers";
        return false;
    }
    return true;
}

// Registering is a side effect of initialising this constant; its value is not read.
[[maybe_unused]] const bool g_modelLoader = RegisterJsonAssetLoader<Model>("[model]");

} // namespace

// Exact match, first hit. FromJson also calls this on the half-filled list, which is what limits
// parents to earlier parts.
int Model::FindPart(std::string_view name) const {
    for (size_t i = 0; i < Parts.size(); ++i)
        if (Parts[i].Name == name) return static_cast<int>(i);
    return -1;
}

// The index is not checked, so the caller must pass a valid one. The rotation applies first, then
// the move to the pivot: with pivot (0, 1, 0) and 90 degrees about Z, the point (1, 0, 0) turns to
// (0, 1, 0) and ends at (0, 2, 0).
glm::mat4 Model::RestLocal(int part) const {
    const ModelPart& p = Parts[static_cast<size_t>(part)];
    return glm::translate(glm::mat4(1.0f), p.Pivot) * glm::mat4_cast(p.Rotation);
}

glm::mat4 Model::BoxMatrix(int part) const {
    const ModelPart& p = Parts[static_cast<size_t>(part)];
    // The scale applies before the translation, so the centre is not scaled: with size 2 and
    // centre 3 on an axis, the cube's face at 0.5 lands at 0.5 * 2 + 3 = 4.
    return glm::scale(glm::translate(glm::mat4(1.0f), p.BoxCenter), p.BoxSize);
}

void Model::RestPose(std::vector<glm::mat4>& out) const {
    out.resize(Parts.size());
    for (size_t i = 0; i < Parts.size(); ++i) {
        glm::mat4 local = RestLocal(static_cast<int>(i));
        // The parent's entry must be final by now, hence parents before children. With no
        // rotations, a root pivot at height 1 and a child pivot at 0.14 put the child's frame at
        // 1.14.
        out[i] = Parts[i].Parent < 0 ? local : out[static_cast<size_t>(Parts[i].Parent)] * local;
    }
}

// 0 is also the answer when MaterialSlots is empty, so the result is not proof that such a slot
// exists.
int Model::SlotOf(int part) const {
    const std::string& name = Parts[static_cast<size_t>(part)].Material;
    if (name.empty()) return 0;
    for (size_t i = 0; i < MaterialSlots.size(); ++i)
        if (MaterialSlots[i] == name) return static_cast<int>(i);
    return 0;
}

// A part counts as below itself, and a negative part gives false.
bool Model::IsBelow(int part, int ancestor) const {
    for (int p = part; p >= 0; p = Parts[static_cast<size_t>(p)].Parent)
        if (p == ancestor) return true;
    return false;
}

// Stops at the first problem and drops the partly built model, so a caller gets a whole model or
// none.
std::shared_ptr<Model> Model::FromJson(const nlohmann::json& j, std::string& error) {
    if (!j.is_object() || !j.contains("parts") || !j["parts"].is_array()) {
        error = "a model needs a \"parts\" list";
        return nullptr;
    }
    auto model = std::make_shared<Model>();
    LoadContext ctx;
    for (const auto& pj : j["parts"]) {
        // Until the name is known, messages identify a part by its zero-based place in the list.
        std::string where = "part " + std::to_string(model->Parts.size());
        if (!pj.is_object() || !pj.contains("name") || !pj["name"].is_string()) {
            error = where + ": needs a name";
            return nullptr;
        }
        ModelPart part;
        part.Name = pj["name"].get<std::string>();
        where = "part '" + part.Name + "'";
        // Names are the keys for parents and blend targets, so a second part of the same name
        // could not be reached by FindPart.
        if (model->FindPart(part.Name) >= 0) {
            error = where + ": name used twice";
            return nullptr;
        }
        // A null parent means a root part, like an absent one. The part itself is not in the list
        // yet, so naming itself fails just as an unknown or later name does.
        if (auto it = pj.find("parent"); it != pj.end() && !it->is_null()) {
            part.Parent = it->is_string() ? model->FindPart(it->get<std::string>()) : -1;
            if (part.Parent < 0) {
                error = where + ": parent must name an earlier part";
                return nullptr;
            }
        }
        glm::vec3 euler{0.0f};
        std::string e;
        if (!ReadVec3(pj, "pivot", part.Pivot, e) || !ReadVec3(pj, "rotation", euler, e)) {
            error = where + ": " + e;
            return nullptr;
        }
        part.Rotation = Transform::Euler(euler);
        if (auto it = pj.find("box"); it != pj.end()) {
            if (!it->is_object() || !ReadVec3(*it, "center", part.BoxCenter, e) ||
                !ReadVec3(*it, "size", part.BoxSize, e)) {
                error = where + ": box: " + (e.empty() ? "must be {\"center\", \"size\"}" : e);
                return nullptr;
            }
        }
        // A negative size would mirror the box in BoxMatrix. Zero is accepted and flattens it.
        if (part.BoxSize.x < 0.0f || part.BoxSize.y < 0.0f || part.BoxSize.z < 0.0f) {
            error = where + ": box size must not be negative";
            return nullptr;
        }
        if (auto it = pj.find("color"); it != pj.end() && !FieldTraits<Color>::Load(part.Colour, *it, ctx, e)) {
            error = where + ": color: " + (e.empty() ? "expected [r, g, b] or \"#RRGGBB\"" : e);
            return nullptr;
        }
        // Unlike the fields above, a material or optional value of the wrong type is ignored and
        // the default kept.
        if (auto it = pj.find("material"); it != pj.end() && it->is_string()) part.Material = it->get<std::string>();
        if (auto it = pj.find("optional"); it != pj.end() && it->is_boolean()) part.Optional = it->get<bool>();
        model->Parts.push_back(std::move(part));
    }
    if (model->Parts.empty()) {
        error = "a model needs at least one part";
        return nullptr;
    }
    // A given list is taken as it stands, without checking it against the parts; SlotOf sends a
    // part whose material it lacks to slot 0.
    if (auto it = j.find("materials"); it != j.end()) {
        if (!FieldTraits<std::vector<std::string>>::Load(model->MaterialSlots, *it, ctx, error)) {
            error = "materials: " + (error.empty() ? std::string("expected a list of names") : error);
            return nullptr;
        }
    } else {
        // Parts using Skin, Shirt, Skin give the slots Skin, Shirt.
        for (const auto& p : model->Parts)
            if (!p.Material.empty() && std::find(model->MaterialSlots.begin(), model->MaterialSlots.end(),
                                                 p.Material) == model->MaterialSlots.end())
                model->MaterialSlots.push_back(p.Material);
    }
    // Read after the parts, so a target may name any part of the model, whatever its place.
    if (auto it = j.find("blendShapes"); it != j.end()) {
        if (!it->is_array()) {
            error = "blendShapes must be a list";
            return nullptr;
        }
        for (const auto& bj : *it) {
            BlendShape shape;
            std::string where = "blend shape " + std::to_string(model->BlendShapes.size());
            if (!bj.is_object() || !bj.contains("targets") || !bj["targets"].is_array()) {
                error = where + ": needs a \"targets\" list";
                return nullptr;
            }
            if (auto n = bj.find("name"); n != bj.end() && n->is_string()) shape.Name = n->get<std::string>();
            for (const auto& tj : bj["targets"]) {
                BlendTarget target;
                std::string e;
                target.Part = tj.is_object() && tj.contains("part") && tj["part"].is_string()
                                  ? model->FindPart(tj["part"].get<std::string>())
                                  : -1;
                if (target.Part < 0) {
                    error = where + ": a target must name a part of the model";
                    return nullptr;
                }
                // Either key may be missing: the defaults, offset 0 and scale 1, leave the box as
                // it is.
                if (!ReadVec3(tj, "offset", target.Offset, e) || !ReadVec3(tj, "scale", target.Scale, e)) {
                    error = where + ": " + e;
                    return nullptr;
                }
                shape.Targets.push_back(target);
            }
            model->BlendShapes.push_back(std::move(shape));
        }
    }
    return model;
}

// Callers share one instance, so a change to it shows everywhere the model is used.
std::shared_ptr<Model> Model::Get(std::string_view path) { return AssetCache<Model>::Get(path); }

namespace {
// A mesh renderer's "Models/Crate/Lid": the part's box in the model's rest pose.
bool FindPartBox(std::string_view name, glm::mat4& box) {
    // Splits at the last slash, since the model's own path contains slashes too: here
    // "Models/Crate" and "Lid".
    auto slash = name.rfind('/');
    if (slash == std::string_view::npos) return false;
    auto model = Model::Get(name.substr(0, slash));
    int part = model ? model->FindPart(name.substr(slash + 1)) : -1;
    if (part < 0) return false;
    std::vector<glm::mat4> rest;
    model->RestPose(rest);
    // Read from right to left: unit cube to part frame, then part frame to model space.
    box = rest[static_cast<size_t>(part)] * model->BoxMatrix(part);
    return true;
}
} // namespace

// FindPartBox is local to this file, so this hand-over is how other code gets to call it.
DM_REGISTER(ModelMeshParts) { SetMeshPartLookup(FindPartBox); }

} // namespace engine
