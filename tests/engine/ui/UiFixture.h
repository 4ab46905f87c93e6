#pragma once
#include "engine/camera/Camera.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"

#include <string>

namespace dmtest {

// A 1280x720 screen with a screen canvas and a current event system; elements are boxes of a
// size at a point of their parent (anchors and pivot at the centre unless set).
class UiTest : public WorldTest {
protected:
    UiTest() {
        engine::Screen::SetSize(1280, 720);
        engine::Resources::SetRoot(DM_CONTENT_DIR); // the skin atlas
        Make("EventSystem")->AddComponent<engine::EventSystem>();
        canvasObject = Make("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
    }
    ~UiTest() override { engine::Screen::Reset(); }

    engine::RectTransform* Box(const std::string& name, engine::GameObject* parent, glm::vec2 position,
                               glm::vec2 size) {
        engine::GameObject* o = Make(name, parent ? parent : canvasObject);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->AnchoredPosition = position;
        rt->SizeDelta = size;
        return rt;
    }
    // A plain-colour image that catches fingers.
    engine::Image* Panel(const std::string& name, engine::GameObject* parent, glm::vec2 position, glm::vec2 size) {
        return Box(name, parent, position, size)->Owner().AddComponent<engine::Image>();
    }
    engine::UiSystem& Ui() { return W().EnsureService<engine::UiSystem>(); }
    void Layout() { Ui().Layout(); }
    // A tap at a screen point: down this frame, up the next.
    void Tap(glm::vec2 at, int finger = 1) {
        auto& input = engine::Input::Get();
        input.QueueFingerDown(finger, at);
        Step();
        input.QueueFingerUp(finger, at);
        Step();
    }

    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

} // namespace dmtest
