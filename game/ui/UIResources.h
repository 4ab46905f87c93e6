#pragma once
#include "engine/scene/Component.h"

#include <vector>

class UIResource;

enum class UIResourceType { Moves, Fruits };

// A list of resource rows; listens to resource changes and does nothing with them yet.
class UIResources : public engine::Component {
public:
    std::vector<UIResource*> Resources;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

private:
    int _listener = 0;
};
