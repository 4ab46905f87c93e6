/*
 * Holds the list of typed shader values and ties it to the component's life: enabling applies the
 * list, disabling runs it again to clear.
 */
#pragma once
#include "engine/core/Color.h"
#include "engine/render/Shader.h"
#include "engine/scene/Component.h"

#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

// Gives every material of the scene shared values while enabled; clears them
// again when disabled.
class GlobalShaderParams : public engine::Component {
public:
    enum class DataType : int32_t { Float = 0, Vector = 1, Color = 2, Texture = 3 };

    struct ShaderParam {
        // Selects which value field below counts; the others are ignored.
        GlobalShaderParams::DataType DataType = GlobalShaderParams::DataType::Float;
        std::string PropertyName;
        float FloatValue = 0.0f;
        glm::vec4 VectorValue{0.0f};
        engine::Color ColorValue{0.0f, 0.0f, 0.0f, 0.0f};
        // Shared ownership keeps the texture alive as long as this record holds it.
        std::shared_ptr<engine::Texture> TextureValue;
    };

    std::vector<ShaderParam> ShaderParams;

    void ApplyValues(bool clear);
    void ApplyValue(const ShaderParam& param, bool clear);

    void OnEnable() override { ApplyValues(false); }
    // Clearing writes zeros; it does not bring back values set before enabling.
    void OnDisable() override { ApplyValues(true); }
};
