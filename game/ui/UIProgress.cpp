#include "game/ui/UIProgress.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

DM_REGISTER(UIProgress) {
    engine::RegisterComponent<UIProgress>("UIProgress")
        .Field("Level", &UIProgress::Level)
        .Field("ProgressPerc", &UIProgress::ProgressPerc)
        .Field("ProgressFill", &UIProgress::ProgressFill);
}

void UIProgress::OnStart() {
    _progress = GameOptions::LevelProgress;
    // The day, as the map counts it: the level's place in the run.
    if (Level) Level->SetNumber(GameOptions::Level() + 1);
    SetProgress(_progress);
}

void UIProgress::SetProgress(int progress) {
    int next = GameOptions::LevelProgressNext;
    // GameOptions keeps the target positive; a scene read before the level set it shows nothing done.
    float fill = next > 0 ? static_cast<float>(progress) / static_cast<float>(next) : 0.0f;
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (ProgressFill) {
        ProgressFill->SetFillAmount(fill);
        fill = ProgressFill->FillAmount();
    }
    if (ProgressPerc) {
        char text[16];
        auto end = std::to_chars(text, text + sizeof text - 1, static_cast<int>(std::ceil(fill * 100.0f))).ptr;
        ProgressPerc->SetText(std::string_view(text, static_cast<size_t>(end - text)));
    }
}

void UIProgress::OnLateUpdate() {
    int target = GameOptions::LevelProgress;
    if (_progress == target) return;
    _tween.Stop();
    // The progress moves nearly every frame of the walk: the tween's calls hold only this
    // component (small enough to be kept without the heap) and the label is formatted in place.
    _shown = _progress;
    _tween = engine::Tween::Int([this] { return _shown; },
                                [this](int v) {
                                    _shown = v;
                                    SetProgress(v);
                                },
                                target, 0.8f)
                 .SetTarget(&Owner());
    _progress = target;
}
