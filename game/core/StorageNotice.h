#pragma once
#include "engine/scene/Component.h"

#include <string>

namespace engine {
class Text;
class World;
} // namespace engine

// One line over every screen while progress does not reach the disk (a full disk at start or a
// write the store refused), so a player never plays on believing the day is kept.
class StorageNotice : public engine::Component {
public:
    static inline const std::string FULL_TEXT = "storage full: progress is not being saved";
    static inline const std::string UNAVAILABLE_TEXT = "storage unavailable: progress is not being saved";

    // Puts the notice on the world's persistent scene, once.
    static StorageNotice* Install(engine::World& world);
    // What the notice says now; empty while progress is saved.
    static std::string Current();

    void OnLateUpdate() override;
    const std::string& Shown() const { return _shown; }

private:
    engine::Text* _text = nullptr;
    engine::GameObject* _banner = nullptr;
    std::string _shown;
};
