/*
 * Compares the stored money with the last amount seen on each late update and, when they differ,
 * rewrites the label at once or through an int tween.
 */
#include "game/ui/UIMoney.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/core/GameOptions.h"

DM_REGISTER(UIMoney) {
    engine::RegisterComponent<UIMoney>("UIMoney").Field("Money", &UIMoney::Money).Field("Nice", &UIMoney::Nice);
}

void UIMoney::OnStart() {
    _money = GameOptions::Money();
    SetText(_money);
}

void UIMoney::SetText(int money) {
    if (Money) Money->SetText(GameOptions::MoneyNice(money) + "$");
}

void UIMoney::OnLateUpdate() {
    const int stored = GameOptions::Money();
    if (stored == _money) return;
    if (!Nice) {
        _money = stored;
        SetText(stored);
        return;
    }
    const engine::TweenId id(&Owner());
    // A count still running would keep writing its own numbers to the label.
    engine::Tween::Kill(id, false);
    const int from = _money;
    engine::Tween::Int([from] { return from; }, [this](int v) { SetText(v); }, stored, COUNT_SECONDS)
        .SetId(id)
        .SetTarget(&Owner());
    // _money is the target, not the number on screen; setting it now stops the next frame from
    // starting another tween.
    _money = stored;
}
