/*
 * Turns JSON scene documents and object templates into objects in a World. Each entry point at the
 * end starts a fresh budget and a Builder, which walks the JSON recursively: a plain node makes an
 * object, while a node with a "template" key runs a nested Builder and then lays its own changes
 * on top. References gathered in a LoadContext are resolved once its tree is complete, and
 * WakeTree comes last, so it runs on finished trees. Bad pieces of content are reported through
 * the context and left out while the rest goes on.
 */
#include "engine/scene/ContentLoader.h"

#include "engine/scene/World.h"
#include "engine/log/Log.h"
#include "engine/resources/JsonLimits.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Layers.h"

#include <algorithm>
#include <set>

namespace engine {

namespace {

constexpr int MAX_TEMPLATE_DEPTH = 16;
// Far deeper than any level needs, far shallower than what overflows a thread's stack.
constexpr int MAX_OBJECT_DEPTH = 128;
// Templates that fan out multiply: ten instances of ten instances of ... stop here.
constexpr size_t MAX_OBJECTS_PER_LOAD = 100000;

// What one scene load or one instantiation may still spend, shared by the nested builders.
struct LoadBudget {
    // Raised by NewObject, so objects that come from inside templates count as well.
    size_t Objects = 0;
    bool ObjectsReported = false;
    // A missing template is named once per load, at its first use, not once per instance.
    std::set<std::string> MissingReported;
};

// One Builder serves one scene or one template. A nested instance gets its own Builder with a
// higher _depth and a longer _open, but shares the World, the Scene and the LoadBudget.
class Builder {
public:
    // The budget is held by reference and must outlive the builder. The open list is a copy, so
    // what a nested builder adds does not show in its parent, and two sibling instances of the
    // same template are not mistaken for a loop.
    Builder(World& world, Scene* scene, int depth, LoadBudget& budget, std::vector<std::string> open = {},
            int objectDepth = 0)
        : _world(world), _scene(scene), _depth(depth), _objectDepth(objectDepth), _budget(budget),
          _open(std::move(open)) {}

    // Checks the limits, then hands the node to BuildPlain or BuildInstance. Null means the node
    // was left out; callers skip it and go on with its siblings. ctx.ObjectPath is the same on
    // return as on entry.
    GameObject* Build(const nlohmann::json& node, Transform* parent, LoadContext& ctx) {
        std::string savedPath = ctx.ObjectPath;
        GameObject* obj = nullptr;
        if (!node.is_object()) {
            ctx.Error("an object must be a JSON object, got " + JsonKindName(node));
            return nullptr;
        }
        // A root is checked at depth 0, so depths 0 to 127 are built. A node at depth 128 is
        // refused with "129 levels deep, more than 128".
        if (_objectDepth >= MAX_OBJECT_DEPTH) {
            ctx.Error("objects nest " + std::to_string(_objectDepth + 1) + " levels deep, more than " +
                      std::to_string(MAX_OBJECT_DEPTH) + "; this object and its children are left out");
            return nullptr;
        }
        // Checked before building, so object number 100000 is still made and the next is refused.
        // The flag sits in the shared budget, which keeps thousands of refused nodes down to one
        // message.
        if (_budget.Objects >= MAX_OBJECTS_PER_LOAD) {
            if (!_budget.ObjectsReported)
                ctx.Error("more than " + std::to_string(MAX_OBJECTS_PER_LOAD) +
                          " objects in one load; the rest is left out");
            _budget.ObjectsReported = true;
            return nullptr;
        }
        // Raised only while this node is being built: its children see one level more, its
        // siblings the same level.
        ++_objectDepth;
        if (node.contains("template")) obj = BuildInstance(node, parent, ctx);
        else obj = BuildPlain(node, parent, ctx);
        --_objectDepth;
        ctx.ObjectPath = savedPath;
        return obj;
    }

private:
    static std::string ChildPath(const std::string& parent, const std::string& name) {
        return parent.empty() ? name : parent + "/" + name;
    }

    // Every object is created here, which keeps the budget count right. It starts asleep; the
    // entry points wake the whole tree after references are resolved.
    GameObject* NewObject(const std::string& name, Transform* parent) {
        ++_budget.Objects;
        GameObject* obj = _world.CreateObjectAsleep(name, _scene);
        if (parent) obj->GetTransform().SetParent(parent, false);
        return obj;
    }

    // Shared by plain objects and instances. A key that is absent changes nothing, so an instance
    // keeps the tag, layer, active state and transform its template set.
    void ApplyHeader(GameObject* obj, const nlohmann::json& node, LoadContext& ctx) {
        if (auto it = node.find("tag"); it != node.end()) {
            if (it->is_string()) obj->SetTag(it->get<std::string>());
            else ctx.Error("'tag' must be a string");
        }
        if (auto it = node.find("layer"); it != node.end()) {
            // A layer may be given as a number or as a name; a negative result from NameToLayer
            // means the name is unknown.
            if (it->is_number_integer()) obj->SetLayer(it->get<int>());
            else if (it->is_string() && Layers::NameToLayer(it->get<std::string>()) >= 0)
                obj->SetLayer(Layers::NameToLayer(it->get<std::string>()));
            else ctx.Error("unknown layer " + JsonPreview(*it));
        }
        if (auto it = node.find("active"); it != node.end()) {
            if (it->is_boolean()) obj->SetActive(it->get<bool>());
            else ctx.Error("'active' must be a bool");
        }
        if (auto it = node.find("transform"); it != node.end()) ApplyTransform(obj, *it, ctx);
    }

    void ApplyTransform(GameObject* obj, const nlohmann::json& t, LoadContext& ctx) {
        if (!t.is_object()) {
            ctx.Error("'transform' must be an object");
            return;
        }
        Transform& tr = obj->GetTransform();
        // Each key is applied by itself, so {"position": [1, 2, 3]} leaves rotation and scale as
        // they were. The value is read before the key is looked at, so an unknown key with a
        // malformed value gets the "list of 3 numbers" message.
        for (auto& [key, v] : t.items()) {
            glm::vec3 vec;
            if (!LoadFloats(v, &vec.x, 3)) {
                ctx.Error("transform '" + key + "' must be a list of 3 numbers");
                continue;
            }
            if (key == "position") tr.SetLocalPosition(vec);
            else if (key == "rotation") tr.SetLocalEulerAngles(vec);
            else if (key == "scale") tr.SetLocalScale(vec);
            else ctx.Error("unknown transform key '" + key + "'");
        }
    }

    void AddComponents(GameObject* obj, const nlohmann::json& list, LoadContext& ctx) {
        if (!list.is_array()) {
            ctx.Error("'components' must be a list");
            return;
        }
        for (auto& c : list) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                ctx.Error("a component needs a \"type\" name");
                continue;
            }
            std::string typeName = c["type"].get<std::string>();
            const TypeInfo* type = ComponentRegistry::Find(typeName);
            // Records are registered too but have no Create, so naming one here is reported as an
            // unknown component type.
            if (!type || !type->Create) {
                ctx.Error("unknown component type '" + typeName + "'");
                continue;
            }
            Component* comp = obj->AddComponentDeferred(type->Create());
            // Must be set before the fields load, because "" or "." in a reference field means
            // this object.
            ctx.Object = obj;
            LoadFields(*type, comp, c, ctx);
        }
    }

    // Handles the keys that belong to every component, then passes the remaining ones to the
    // type's registered fields. It serves both new components and overrides, and fields not named
    // in the JSON are not touched here.
    static void LoadFields(const TypeInfo& type, Component* comp, const nlohmann::json& fields, LoadContext& ctx) {
        nlohmann::json rest = nlohmann::json::object();
        for (auto& [key, v] : fields.items()) {
            if (key == "type") continue;
            if (key == "enabled") {
                if (v.is_boolean()) comp->SetEnabled(v.get<bool>());
                else ctx.Error("'enabled' of " + type.Name + " must be a bool");
                continue;
            }
            // Copying a value recurses once per level, so depth is checked first.
            if (JsonDepth(v) > MAX_JSON_VALUE_DEPTH) {
                ctx.Error("field '" + key + "' of " + type.Name + " nests deeper than " +
                          std::to_string(MAX_JSON_VALUE_DEPTH) + " levels; left out");
                continue;
            }
            rest[key] = v;
        }
        std::string unused;
        // SelfOf gives the address of the concrete type, which the registered field loaders cast
        // back from void*. Passing comp itself would be wrong wherever the Component base does not
        // sit at the start of the object.
        LoadRecordFields(type, type.SelfOf(comp), rest, ctx, unused);
    }

    void BuildChildren(GameObject* obj, const nlohmann::json& node, LoadContext& ctx) {
        auto it = node.find("children");
        if (it == node.end()) return;
        if (!it->is_array()) {
            ctx.Error("'children' must be a list");
            return;
        }
        std::string here = ctx.ObjectPath;
        for (auto& child : *it) {
            // The result is not needed: a child that fails is left out and the next one is still
            // built.
            Build(child, &obj->GetTransform(), ctx);
            ctx.ObjectPath = here;
        }
    }

    GameObject* BuildPlain(const nlohmann::json& node, Transform* parent, LoadContext& ctx) {
        std::string name = "GameObject";
        if (auto it = node.find("name"); it != node.end() && it->is_string()) name = it->get<std::string>();
        // The path is extended before the checks below, so that their errors are reported under
        // this object.
        ctx.ObjectPath = ChildPath(ctx.ObjectPath, name);
        static const char* known[] = {"name", "tag", "layer", "active", "transform", "components", "children"};
        for (auto& item : node.items()) {
            const std::string& key = item.key();
            if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return key == k; }) ==
                std::end(known))
                ctx.Error("unknown object key '" + key + "'");
        }
        GameObject* obj = NewObject(name, parent);
        ApplyHeader(obj, node, ctx);
        if (auto it = node.find("components"); it != node.end()) AddComponents(obj, *it, ctx);
        BuildChildren(obj, node, ctx);
        return obj;
    }

    // Builds the template first, then applies this node to the finished root in a fixed order:
    // name, header, overrides, added components, children. Returns null, dropping the node's own
    // components and children too, when the template cannot be built.
    GameObject* BuildInstance(const nlohmann::json& node, Transform* parent, LoadContext& ctx) {
        const auto& pathJson = node["template"];
        std::string label = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>()
                                                                              : std::string("(instance)");
        const std::string parentPath = ctx.ObjectPath;
        ctx.ObjectPath = ChildPath(parentPath, label);
        if (!pathJson.is_string()) {
            ctx.Error("'template' must be a path");
            return nullptr;
        }
        const std::string path = pathJson.get<std::string>();
        // Refused before anything is built, so a loop leaves no half-made copies behind.
        if (std::find(_open.begin(), _open.end(), path) != _open.end()) {
            ctx.Error("template '" + path + "' includes itself");
            return nullptr;
        }
        // The outermost builder has depth 0, so templates can be opened from depths 0 to 15 and a
        // builder at depth 16 opens no more.
        if (_depth >= MAX_TEMPLATE_DEPTH) {
            ctx.Error("templates nest too deep");
            return nullptr;
        }
        auto tmpl = Resources::Template(path);
        if (!tmpl) {
            // insert reports true only for the first use of a path, so a hundred instances of one
            // missing template give one message.
            if (_budget.MissingReported.insert(path).second) ctx.Error("missing template '" + path + "'");
            return nullptr;
        }
        // The template's root stands in for this node and is not a level below it. Build has
        // already raised _objectDepth, so one is taken off: for a node at depth 5 it is now 6, and
        // the inner builder starts at 5 again.
        Builder inner(_world, _scene, _depth + 1, _budget, _open, _objectDepth - 1);
        GameObject* obj = inner.BuildTemplate(*tmpl, parent);
        if (!obj) return nullptr;
        // An unnamed instance keeps the template's name; report it under that.
        if (!node.contains("name")) ctx.ObjectPath = ChildPath(parentPath, obj->Name());
        static const char* known[] = {"template",  "name",       "tag",      "layer",    "active",
                                      "transform", "components", "children", "overrides"};
        for (auto& item : node.items()) {
            const std::string& key = item.key();
            if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return key == k; }) ==
                std::end(known))
                ctx.Error("unknown instance key '" + key + "'");
        }
        // Renamed only now, after the inner builder has resolved the template's references, so
        // paths inside the template are looked up with its root still under its own name.
        if (node.contains("name")) obj->SetName(label);
        ApplyHeader(obj, node, ctx);
        // Overrides come before added components and children, so their paths and types are
        // matched against what the template built, not against what this node adds.
        if (auto it = node.find("overrides"); it != node.end()) ApplyOverrides(obj, *it, ctx);
        if (auto it = node.find("components"); it != node.end()) AddComponents(obj, *it, ctx);
        BuildChildren(obj, node, ctx);
        return obj;
    }

    // {"Sub/Path": {"TypeName": {field: value}}}; "" is the instance root.
    void ApplyOverrides(GameObject* obj, const nlohmann::json& overrides, LoadContext& ctx) {
        if (!overrides.is_object()) {
            ctx.Error("'overrides' must be an object");
            return;
        }
        for (auto& [path, comps] : overrides.items()) {
            Transform* t = path.empty() ? &obj->GetTransform() : obj->GetTransform().Find(path);
            if (!t) {
                ctx.Error("override of a missing object '" + path + "'");
                continue;
            }
            if (!comps.is_object()) {
                ctx.Error("override of '" + path + "' must be an object of component types");
                continue;
            }
            for (auto& [typeName, fields] : comps.items()) {
                const TypeInfo* type = ComponentRegistry::Find(typeName);
                Component* target = nullptr;
                // The type must match exactly: naming a base type does not find a derived
                // component. When an object has several components of the type, the first one is
                // overridden. An unregistered type name leaves target null and gets the same error
                // as an absent component.
                if (type)
                    for (auto& c : t->Owner().Components())
                        if (std::type_index(typeid(*c)) == type->Type) {
                            target = c.get();
                            break;
                        }
                if (!target) {
                    ctx.Error("override of '" + path + "': no component " + typeName);
                    continue;
                }
                if (!fields.is_object()) {
                    ctx.Error("override of " + typeName + " must be an object of fields");
                    continue;
                }
                // References in overrides go into the outer context, so they are resolved with the
                // tree that holds the instance and can point outside the template.
                ctx.Object = &t->Owner();
                LoadFields(*type, target, fields, ctx);
            }
        }
    }

public:
    // Uses a LoadContext of its own, so references written in the template are resolved against
    // its root alone, before the instance's changes are applied.
    GameObject* BuildTemplate(const ObjectTemplate& tmpl, Transform* parent) {
        // Recorded before building so that BuildInstance can spot loops: if A holds B and B holds
        // A, the list is {A, B} when A is asked for again, and it is refused. It is not popped,
        // since each Builder builds a single template.
        _open.push_back(tmpl.Path);
        LoadContext ctx;
        ctx.File = tmpl.File;
        GameObject* obj = Build(tmpl.Root, parent, ctx);
        if (!obj) return nullptr;
        ctx.Roots = {obj};
        ctx.ResolveRefs();
        return obj;
    }

    // Builds the root objects in document order and returns those that succeeded. A document of
    // the wrong shape gives an error and an empty list.
    std::vector<GameObject*> BuildScene(const nlohmann::json& doc, const std::string& file) {
        LoadContext ctx;
        ctx.File = file;
        std::vector<GameObject*> roots;
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
            ctx.Error("a scene must be an object with an \"objects\" list");
            return roots;
        }
        for (auto& [key, v] : doc.items())
            if (key != "objects" && key != "name") ctx.Error("unknown scene key '" + key + "'");
        for (auto& node : doc["objects"]) {
            ctx.ObjectPath.clear();
            if (GameObject* o = Build(node, nullptr, ctx)) roots.push_back(o);
        }
        // Resolving waits until all roots exist, so an object can refer to one that comes later in
        // the list or under another root.
        ctx.Roots = roots;
        ctx.ResolveRefs();
        return roots;
    }

private:
    World& _world;
    Scene* _scene;
    int _depth;
    int _objectDepth;
    LoadBudget& _budget;
    // The check for loops compares these with the path text in a "template" key.
    std::vector<std::string> _open; // templates being built, outermost first
};

} // namespace

// All roots are built and their references bound before the first one is woken, so waking one root
// does not meet a half-built scene.
std::vector<GameObject*> ContentLoader::LoadScene(World& world, Scene& scene, const nlohmann::json& doc,
                                                  const std::string& file) {
    LoadBudget budget;
    Builder b(world, &scene, 0, budget);
    auto roots = b.BuildScene(doc, file);
    for (auto* r : roots) world.WakeTree(r);
    return roots;
}

GameObject* ContentLoader::Instantiate(World& world, const ObjectTemplate& tmpl, Transform* parent, Scene* scene) {
    // An explicit scene wins, then the parent's scene, then the world's active one.
    if (!scene) scene = parent ? parent->Owner().GetScene() : world.ActiveScene();
    LoadBudget budget;
    Builder b(world, scene, 0, budget);
    GameObject* obj = b.BuildTemplate(tmpl, parent);
    if (obj) world.WakeTree(obj);
    return obj;
}

// Places the new object at the given position and rotation, replacing those from the template; the
// scale is kept. Null when the template could not be built.
GameObject* ContentLoader::Instantiate(World& world, const ObjectTemplate& tmpl, const glm::vec3& position,
                                       const glm::quat& rotation, Transform* parent) {
    Scene* scene = parent ? parent->Owner().GetScene() : world.ActiveScene();
    LoadBudget budget;
    Builder b(world, scene, 0, budget);
    GameObject* obj = b.BuildTemplate(tmpl, parent);
    if (!obj) return nullptr;
    // Set before WakeTree, so the object is already in its final place when it wakes.
    obj->GetTransform().SetPosition(position);
    obj->GetTransform().SetRotation(rotation);
    world.WakeTree(obj);
    return obj;
}

} // namespace engine
