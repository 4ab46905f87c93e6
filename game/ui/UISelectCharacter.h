#pragma once
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

#include <string>

namespace engine {
class CanvasGroup;
class Text;
class VirtualCamera;
} // namespace engine
namespace framework {
class TouchButton;
}

// The character choice on the first start: the chosen one walks forward, and once the player
// goes on it runs off while the other is caught, then the first level loads.
class UISelectCharacter : public engine::Component {
public:
    static constexpr float MOVE_SECONDS = 0.8f;
    static constexpr float FADE_SECONDS = 0.5f;
    static constexpr float RUN_DELAY = 1.0f;
    static constexpr float LOAD_DELAY = 3.0f;
    static constexpr int SEED_LIMIT = 9999999;

    engine::CanvasGroup* Character = nullptr;
    engine::GameObject* Man = nullptr;
    engine::GameObject* Girl = nullptr;
    engine::GameObject* Selected = nullptr;
    framework::TouchButton* ManButton = nullptr;
    framework::TouchButton* GirlButton = nullptr;
    framework::TouchButton* NextButton = nullptr;
    glm::vec3 OtherRotate{0.0f, 90.0f, 0.0f};
    engine::GameObject* Creatures = nullptr;
    engine::VirtualCamera* VMapCinema = nullptr;
    glm::vec3 RunSpeed{0.0f, 0.0f, 4.0f};
    engine::CanvasGroup* Map = nullptr;
    framework::TouchButton* PlayButton = nullptr;
    engine::VirtualCamera* VMapCam = nullptr;
    // The line that says a choice is needed, then that the choice is made; the marks on the
    // chosen one's button.
    engine::Text* ChoiceHint = nullptr;
    engine::GameObject* ManChosen = nullptr;
    engine::GameObject* GirlChosen = nullptr;
    static constexpr const char* CHOOSE_TEXT = "Tap HIM or HER: RUN! waits for your choice";

    void OnStart() override;
    void OnManSelect();
    void OnGirlSelect();
    void OnNext();
    void RunCharacter();
    void LoadNext();
    void OnPlay();
    void SwitchCamera();

    const std::string& Choice() const { return _character; }

private:
    void Choose(const std::string& character, engine::GameObject* chosen, engine::GameObject* other,
                const glm::vec3& otherHome);

    std::string _character;
    glm::vec3 _manPosition{0.0f};
    glm::vec3 _girlPosition{0.0f};
};
