#pragma once
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

#include <string>

// A place the level assembly fills with a chunk of the marker's footprint.
class ChunkSpawnArea : public engine::Component {
public:
    glm::vec3 Size{1, 1, 1}; // x width, z depth in grid units; y is only drawn
    bool RandomRotation = false;

    std::string GetSize() const;
};
