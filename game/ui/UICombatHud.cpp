/*
 * Polls the fight once per late update and writes it into the HUD's widgets. Health, ammo and hits
 * are compared with the values last shown, so a change is what triggers a redraw, a flash, a sound
 * or a haptic. The fades are worked out from stored times instead of tweens, and start times of
 * -100 leave them finished at the outset. Arrows are placed afresh on each pass from the spawners'
 * enemies. OnStart has to come first, as it takes over the current hit serial and collects the
 * images that ShowHits tints.
 */
#include "game/ui/UICombatHud.h"

#include "engine/audio/AudioClip.h"
#include "engine/camera/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/characters/Character.h"
#include "framework/health/Health.h"
#include "framework/sound/SoundManager.h"
#include "framework/weapons/Weapon.h"
#include "framework/weapons/WeaponAmmo.h"
#include "game/core/GameBase.h"
#include "game/enemies/GPUEnemy.h"
#include "game/enemies/GPUSpawner.h"
#include "game/level/GameLevel.h"
#include "game/player/CharacterWeaponAim.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>

namespace {
const engine::Color MARKER_HIT{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color MARKER_KILL{1.0f, 0.2f, 0.15f, 1.0f};
const engine::Color MARKER_HEAD{1.0f, 0.72f, 0.1f, 1.0f};

// Looked up on each call and not kept, so a change of level or player is followed. The result is
// null without a level, and callers must test it.
framework::Character* ThePlayer() {
    GameLevel* level = GameLevel::_instance;
    return level ? level->Player() : nullptr;
}
} // namespace

DM_REGISTER(UICombatHud) {
    engine::RegisterComponent<UICombatHud>("UICombatHud")
        .Field("HealthFill", &UICombatHud::HealthFill)
        .Field("HealthLabel", &UICombatHud::HealthLabel)
        .Field("AmmoLabel", &UICombatHud::AmmoLabel)
        .Field("Hurt", &UICombatHud::Hurt)
        .Field("HitMarker", &UICombatHud::HitMarker)
        .Field("Arrows", &UICombatHud::Arrows)
        .Field("HitSound", &UICombatHud::HitSound);
}

float UICombatHud::HurtAlpha() const { return Hurt ? Hurt->Alpha : 0.0f; }

void UICombatHud::OnStart() {
    // Hits landed before this HUD (another level's) are not this one's to show.
    _hitSerial = GPUEnemy::LastPlayerHit.Serial;
    // The marker's images are gathered once; ShowHits tints this list, so an image added under the
    // marker later would keep its own colour.
    if (HitMarker) {
        HitMarker->Owner().GetComponentsInChildren(_markerParts, true);
        HitMarker->Alpha = 0.0f;
    }
    if (Hurt) Hurt->Alpha = 0.0f;
    if (Arrows)
        for (size_t i = 0; i < Arrows->GetTransform().ChildCount(); ++i)
            Arrows->GetTransform().GetChild(i)->Owner().SetActive(false);
}

void UICombatHud::OnLateUpdate() {
    const double now = engine::Time::Seconds();
    ShowHealth(now);
    ShowAmmo();
    ShowHits(now);
    ShowArrows();
}

void UICombatHud::ShowHealth(double now) {
    framework::Character* player = ThePlayer();
    framework::Health* health = player ? player->CharacterHealth() : nullptr;
    // Without a player or its health, the bar, the label and the red edge keep what they last
    // showed.
    if (!health) return;
    // A floor of 1 keeps the divisions below from dividing by zero.
    const float maximum = std::max(1.0f, health->MaximumHealth);
    const float current = std::max(0.0f, health->CurrentHealth);
    // _health starts at -1, so the first reading is never taken for a bite. Healing changes the
    // bar without a flash.
    if (_health >= 0.0f && current < _health) {
        // A bite (or fire, or wire): the edge flashes red and the phone kicks.
        _hurtAt = now;
        GameBase::HeavyImpact();
    }
    if (current != _health) {
        if (HealthFill) HealthFill->SetFillAmount(current / maximum);
        // Rounded up, so 0.2 health still reads 1 and the label shows 0 only when nothing is left.
        if (HealthLabel) HealthLabel->SetNumber(static_cast<long long>(std::ceil(current)));
        _health = current;
    }
    // Falls in a straight line from the bite: 0.09 s after it, 1 - 0.09 / 0.45 gives 0.8.
    float alpha = std::clamp(1.0f - static_cast<float>(now - _hurtAt) / HURT_SECONDS, 0.0f, 1.0f);
    // Zero health is left out, so the heartbeat stops at death. With a maximum of 100 it runs from
    // 30 down to just above 0.
    const bool low = current > 0.0f && current / maximum <= LOW_HEALTH;
    if (low) {
        if (now - _lastBeat >= HEARTBEAT) {
            _lastBeat = now;
            GameBase::DoHaptic(engine::HapticPreset::SoftImpact);
            framework::SoundOptions options;
            options.Volume = 0.7f;
            options.Pitch = 0.45f; // the impact, slowed down, is the heart's thump
            if (HitSound) framework::SoundManager::PlaySound(HitSound, options);
        }
        // Between bites the edge keeps a slow pulse with the beat.
        float beat = static_cast<float>(now - _lastBeat) / HEARTBEAT;
        // The stronger of the two wins, so a fresh bite is not dimmed by the pulse. The pulse is
        // 0.45 on the beat and 0.225 half a beat later.
        alpha = std::max(alpha, 0.45f * (1.0f - beat));
    }
    if (Hurt) Hurt->Alpha = alpha;
}

void UICombatHud::ShowAmmo() {
    if (!AmmoLabel) return;
    framework::Character* player = ThePlayer();
    auto* aim = player ? player->Owner().GetComponent<CharacterWeaponAim>() : nullptr;
    framework::Weapon* weapon = aim ? aim->CurrentWeapon() : nullptr;
    int loaded = weapon ? weapon->CurrentAmmoLoaded : 0;
    // -1 stands for no reserve to show, which keeps it apart from a reserve that has run down to
    // 0.
    int reserve = weapon && weapon->Ammo() ? weapon->Ammo()->CurrentAmmoAvailable : -1;
    if (loaded == _ammoShown && reserve == _reserveShown) return;
    _ammoShown = loaded;
    _reserveShown = reserve;
    char line[48];
    if (!weapon) std::snprintf(line, sizeof line, "-");
    else if (reserve < 0) std::snprintf(line, sizeof line, "%d", loaded);
    else std::snprintf(line, sizeof line, "%d <size=70%%>/ %d</size>", loaded, reserve);
    AmmoLabel->SetText(line);
}

void UICombatHud::ShowHits(double now) {
    const GPUEnemy::PlayerHit& hit = GPUEnemy::LastPlayerHit;
    // A new serial means a new hit. Only the latest hit is kept, so several landing between two
    // passes show one marker and play one sound.
    if (hit.Serial != _hitSerial) {
        _hitSerial = hit.Serial;
        _markerAt = now;
        // The head is tested first: a headshot that also kills shows as 3, not 2.
        _markerKind = hit.Head ? 3 : (hit.Kill ? 2 : 1);
        const engine::Color& c = _markerKind == 3 ? MARKER_HEAD : (_markerKind == 2 ? MARKER_KILL : MARKER_HIT);
        for (auto* part : _markerParts) part->Tint = c;
        if (HitMarker) {
            float scale = _markerKind == 3 ? 1.6f : (_markerKind == 2 ? 1.3f : 1.0f);
            HitMarker->GetTransform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
        }
        framework::SoundOptions options;
        options.Volume = 0.8f;
        options.Pitch = _markerKind == 3 ? 1.35f : 1.0f;
        if (HitSound) framework::SoundManager::PlaySound(HitSound, options);
    }
    // The kind returns to 0 on the same pass that the alpha reaches 0. After 0.1 s t is 0.4 and
    // the alpha 0.6.
    float t = static_cast<float>(now - _markerAt) / MARKER_SECONDS;
    if (t >= 1.0f) _markerKind = 0;
    if (HitMarker) HitMarker->Alpha = std::clamp(1.0f - t, 0.0f, 1.0f);
}

void UICombatHud::ShowArrows() {
    if (!Arrows) return;
    engine::Camera* camera = engine::Camera::Main();
    framework::Character* player = ThePlayer();
    const size_t count = Arrows->GetTransform().ChildCount();
    size_t used = 0;
    if (camera && player) {
        const glm::vec3 body = player->GetTransform().Position();
        const engine::Transform& view = camera->GetTransform();
        const engine::UiRect box = Arrows->LocalRect();
        // Half the box less a margin of 48 on each side, so a width of 1080 leaves 492 either way
        // from the centre.
        const glm::vec2 half = (box.Max - box.Min) * 0.5f - glm::vec2(48.0f);
        for (const GPUSpawner* spawner : GPUSpawner::Enabled()) {
            // The list of enabled spawners is shared between worlds; only those in this HUD's
            // world count.
            if (&spawner->GetWorld() != &GetWorld()) continue;
            for (const GPUEnemy* enemy : spawner->Enemies()) {
                // Arrows go out in list order, not by distance, and enemies beyond the number of
                // arrow children get none.
                if (used >= count) break;
                glm::vec3 at;
                if (!enemy || enemy->Player() != player || !enemy->LiveBodyCentre(at)) continue;
                if (glm::distance(at, body) > ARROW_RANGE) continue;
                glm::vec3 vp = camera->WorldToViewportPoint(at);
                // In front of the camera and inside the 0 to 1 viewport means already on screen,
                // so no arrow is needed.
                if (vp.z > 0.0f && vp.x > 0.0f && vp.x < 1.0f && vp.y > 0.0f && vp.y < 1.0f) continue;
                // Which way to turn: the zombie's side in the view's own axes.
                glm::vec3 local = view.InverseTransformDirection(at - view.Position());
                // With a negative local z and less than 0.2 to the side, the arrow points down
                // whatever the height difference.
                glm::vec2 dir(local.x, local.z < 0.0f && std::abs(local.x) < 0.2f ? -1.0f : local.y);
                // A vector of almost no length cannot be normalised, so it becomes straight down.
                if (glm::dot(dir, dir) < 1e-6f) dir = {0.0f, -1.0f};
                dir = glm::normalize(dir);
                // The distance along dir to the nearer edge of the box. With half (492, 252) and
                // dir (0.8, 0.6) the limits are 615 and 420, so k is 420 and the arrow sits at
                // (336, 252), on the top edge. The 1e-3 floor avoids dividing by zero for a
                // direction along one axis.
                float k =
                    std::min(half.x / std::max(std::abs(dir.x), 1e-3f), half.y / std::max(std::abs(dir.y), 1e-3f));
                auto* arrow = Arrows->GetTransform().GetChild(used);
                arrow->Owner().SetActive(true);
                if (auto* rt = arrow->Owner().GetComponent<engine::RectTransform>()) rt->AnchoredPosition = dir * k;
                if (auto* text = arrow->Owner().GetComponentInChildren<engine::Text>()) {
                    const char* glyph =
                        std::abs(dir.x) >= std::abs(dir.y) ? (dir.x > 0 ? ">" : "<") : (dir.y > 0 ? "^" : "v");
                    text->SetText(glyph);
                }
                ++used;
            }
        }
    }
    // Only arrows left over from the previous pass need switching off: after 4 and now 2, children
    // 2 and 3 go. OnStart has switched them all off, so later ones are already dark.
    for (size_t i = used; i < static_cast<size_t>(std::max(_arrowsShown, 0)) && i < count; ++i)
        Arrows->GetTransform().GetChild(i)->Owner().SetActive(false);
    _arrowsShown = static_cast<int>(used);
}
