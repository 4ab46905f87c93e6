#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

// A money label that follows the stored money, counting to a new amount when Nice.
class UIMoney : public engine::Component {
public:
    static constexpr float COUNT_SECONDS = 0.8f;

    engine::Text* Money = nullptr;
    bool Nice = true;

    void OnStart() override;
    void OnLateUpdate() override;
    void SetText(int money);

private:
    int _money = 0;
};
