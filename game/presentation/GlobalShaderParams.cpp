/*
 * Walks a list of typed parameters and writes each to the global shader property it names. The
 * same pass serves both directions: with clear set, it writes zero or a null texture in place of
 * the stored value.
 */
#include "game/presentation/GlobalShaderParams.h"

#include "engine/scene/ComponentRegistry.h"

using engine::Shader;

void GlobalShaderParams::ApplyValues(bool clear) {
    // Applied in list order, so of two entries with the same name and type the later one wins.
    for (const ShaderParam& p : ShaderParams) ApplyValue(p, clear);
}

void GlobalShaderParams::ApplyValue(const ShaderParam& p, bool clear) {
    // Only the field matching DataType is read. A value outside the enum sets nothing.
    switch (p.DataType) {
    case DataType::Float: Shader::SetGlobalFloat(p.PropertyName, clear ? 0.0f : p.FloatValue); break;
    case DataType::Vector: Shader::SetGlobalVector(p.PropertyName, clear ? glm::vec4(0.0f) : p.VectorValue); break;
    case DataType::Color:
        Shader::SetGlobalColor(p.PropertyName, clear ? engine::Color(0.0f, 0.0f, 0.0f, 0.0f) : p.ColorValue);
        break;
    case DataType::Texture: Shader::SetGlobalTexture(p.PropertyName, clear ? nullptr : p.TextureValue); break;
    }
}

DM_REGISTER(GlobalShaderParams) {
    using GSP = GlobalShaderParams;
    // These names are tied to the enumerators by hand: a new DataType needs an entry here as well
    // as a case in ApplyValue.
    engine::EnumNames::Register<GSP::DataType>({{"Float", GSP::DataType::Float},
                                                {"Vector", GSP::DataType::Vector},
                                                {"Color", GSP::DataType::Color},
                                                {"Texture", GSP::DataType::Texture}});
    engine::RegisterRecord<GSP::ShaderParam>("ShaderParam")
        .Field("DataType", &GSP::ShaderParam::DataType)
        .Field("PropertyName", &GSP::ShaderParam::PropertyName)
        .Field("FloatValue", &GSP::ShaderParam::FloatValue)
        .Field("VectorValue", &GSP::ShaderParam::VectorValue)
        .Field("ColorValue", &GSP::ShaderParam::ColorValue)
        .Field("TextureValue", &GSP::ShaderParam::TextureValue);
    engine::RegisterComponent<GSP>("GlobalShaderParams").Field("ShaderParams", &GSP::ShaderParams);
}
