/*
 * Registers both components by type name with their tunable fields, so colours, direction and the
 * grey and dim strengths can be set by name.
 */
#include "engine/ui/UIGradient.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

DM_REGISTER(UIGradient) {
    RegisterComponent<UIGradient>("UIGradient")
        .Field("From", &UIGradient::From)
        .Field("To", &UIGradient::To)
        .Field("Horizontal", &UIGradient::Horizontal);
    RegisterComponent<UIEffect>("UIEffect").Field("Grey", &UIEffect::Grey).Field("Dim", &UIEffect::Dim);
}

} // namespace engine
