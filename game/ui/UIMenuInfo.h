#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
} // namespace engine

// An information block of the menu; of its icons only the help one shows.
class UIMenuInfo : public engine::Component {
public:
    engine::Image* IconHelp = nullptr;
    engine::Image* IconHeart = nullptr;
    engine::Image* IconTime = nullptr;
    engine::Text* Descr = nullptr;
    engine::Text* Info = nullptr;

    void OnStart() override;
};
