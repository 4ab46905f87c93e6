#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace engine {
class Component;
class GameObject;
class World;
struct TypeInfo;
} // namespace engine

namespace engine::script {

// The object at a path ("A/B/C" from a root of any loaded scene). nullptr with a message naming
// the path and its nearest existing parent when nothing is there.
GameObject* FindObject(const World& world, const std::string& path, std::string& why);

// Whether the component is of the registered type or of one registered as deriving from it.
bool IsOfType(const Component& component, const TypeInfo& type);

// The value of Field (or Field.Sub.0 into records and lists) of a component in its content form,
// and the kind of the registered field; false with a message when the path leads nowhere.
bool ReadField(Component& component, const std::string& fieldPath, nlohmann::json& out, std::string& kind,
               std::string& why);
// Sets the value from a script's text: words for text kinds, JSON (numbers, true/false, lists) for
// the rest. References resolve from the root of the object's scene. False with a message.
bool WriteField(Component& component, const std::string& fieldPath, const std::string& text, std::string& why);

// Whether a field's value matches a script's text: text as written (object paths with or without
// the leading '/'), numbers within 1e-4, lists element by element.
bool ValueMatches(const nlohmann::json& actual, const std::string& expected, const std::string& kind);
// A value as a script shows it (strings without quotes).
std::string ValueText(const nlohmann::json& value);

// The object and its children: name, tag, layer, active flags, local transform and every
// component with every registered field, in the shape of the content format.
nlohmann::json DumpObject(const GameObject& object);
// Every loaded scene with its root objects.
nlohmann::json DumpScenes(const World& world);

} // namespace engine::script
