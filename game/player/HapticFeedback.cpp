/*
 * Plays one vibration per feedback step through GameBase, and registers the two concrete kinds
 * that share this code.
 */
#include "game/player/HapticFeedback.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/GameBase.h"

// Position and intensity are ignored, so the strength does not vary with the sequence.
void HapticFeedbackItem::CustomPlayFeedback(const glm::vec3&, float) {
    if (!Authorized()) return;
    if (Emphasis) GameBase::DoHapticEmphasis(EMPHASIS_AMPLITUDE, EMPHASIS_FREQUENCY);
    else GameBase::DoHaptic(Type);
}

namespace {
// Lists the shared fields once, bound to each concrete type.
template <class T> void RegisterHaptic(const char* name) {
    engine::RegisterComponent<T>(name)
        .template Base<framework::FeedbackItem>()
        .template Field<engine::HapticPreset>("Type", &T::Type)
        .template Field<bool>("Emphasis", &T::Emphasis);
}
} // namespace

DM_REGISTER(HapticFeedback) {
    RegisterHaptic<HapticFeedback>("HapticFeedback");
    RegisterHaptic<HapticFeedbackAction>("HapticFeedbackAction");
}
