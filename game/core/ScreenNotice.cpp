/*
 * Shows a one-line banner over the game when progress cannot be saved or a pick-up found no room.
 * Install builds root, banner and text once; inventory events leave a timed message in _refused,
 * and OnLateUpdate chooses each frame between the storage line and that message. The component
 * sits on the root and hides only the banner, so it keeps updating while nothing is shown.
 */
#include "game/core/ScreenNotice.h"

#include "engine/scene/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/SaveDatabase.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/inventory/InventoryItem.h"

const std::string& ScreenNotice::Current() {
    // Static because the result is a reference whose address OnLateUpdate keeps; a local string
    // would be gone by then.
    static const std::string none;
    switch (engine::SaveDatabase::Get().State()) {
    case engine::SqliteDatabase::Storage::Full: return FULL_TEXT;
    case engine::SqliteDatabase::Storage::Unavailable: return UNAVAILABLE_TEXT;
    case engine::SqliteDatabase::Storage::Saving: break;
    }
    return none;
}

ScreenNotice* ScreenNotice::Install(engine::World& world) {
    // A repeated call returns the notice already there instead of stacking a second banner.
    if (auto* existing = world.FindObjectOfType<ScreenNotice>()) return existing;
    auto* root = world.CreateObject("ScreenNotice", &world.PersistentScene());
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->Expand = true;
    canvas->SortOrder = 10000; // over every screen of the game
    root->AddComponent<engine::RectTransform>();

    auto* banner = world.CreateObject("Banner", &world.PersistentScene());
    banner->GetTransform().SetParent(&root->GetTransform(), false);
    auto* box = banner->AddComponent<engine::RectTransform>();
    // Under the top bar of the map and the level, where money and fuel sit.
    box->SetAnchors({0.1f, 1.0f}, {0.9f, 1.0f});
    box->Pivot = {0.5f, 1.0f};
    box->AnchoredPosition = {0.0f, -100.0f};
    box->SizeDelta = {0.0f, 48.0f};
    auto* back = banner->AddComponent<engine::Image>();
    back->Tint = {0.45f, 0.05f, 0.05f, 0.85f};
    // Lets taps through to the screen underneath.
    back->RaycastTarget = false;

    auto* label = world.CreateObject("Text", &world.PersistentScene());
    label->GetTransform().SetParent(&banner->GetTransform(), false);
    auto* labelBox = label->AddComponent<engine::RectTransform>();
    labelBox->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    labelBox->SizeDelta = {0.0f, 0.0f};
    auto* text = label->AddComponent<engine::Text>();
    text->FontSize = 28.0f;
    text->Align = engine::UiAlign::Center;
    // Markup in an item's name is shown as plain characters.
    text->Rich = false;
    text->AutoSize = true;

    auto* notice = root->AddComponent<ScreenNotice>();
    // These are set only after AddComponent has returned, and OnLateUpdate tests both for null
    // before use.
    notice->_text = text;
    notice->_banner = banner;
    banner->SetActive(false);
    return notice;
}

void ScreenNotice::OnEnable() { _inventoryEvents = engine::EventBus::Subscribe<framework::InventoryEvent>(this); }
// Dropping the subscription stops refused pick-ups from being recorded while the component is
// disabled.
void ScreenNotice::OnDisable() { _inventoryEvents.Reset(); }

void ScreenNotice::OnEvent(const framework::InventoryEvent& event) {
    // A pick-up the inventory had no room for (an error with no slot).
    if (event.EventType != framework::InventoryEventType::Error || !event.EventItem || event.Index >= 0) return;
    const auto& item = *event.EventItem;
    // Reads like "no room: 3 Wood left behind", with the ID standing in for an empty name. A newer
    // refusal replaces the earlier text and restarts its time.
    _refused = "no room: " + std::to_string(event.Quantity) + " " +
               (item.ItemName.empty() ? item.ItemID : item.ItemName) + " left behind";
    // Unscaled time, so the message also runs out while game time is paused or slowed.
    _refusedUntil = engine::Time::UnscaledSeconds() + REFUSED_PICK_SECONDS;
}

void ScreenNotice::OnLateUpdate() {
    if (!_refused.empty() && engine::Time::UnscaledSeconds() >= _refusedUntil) _refused.clear();
    // The storage line outlasts a refused pick-up, so it wins while both hold. Compared in place:
    // a frame that changes nothing allocates nothing.
    const std::string* now = &Current();
    if (now->empty()) now = &_refused;
    if (*now == _shown) return;
    // Has to be read before _shown is overwritten. It limits the "saved again" log to a storage
    // line that disappears, not an expired pick-up message.
    const bool storageBefore = _shown == FULL_TEXT || _shown == UNAVAILABLE_TEXT;
    _shown = *now;
    if (_text) _text->SetText(_shown);
    if (_banner) _banner->SetActive(!_shown.empty());
    if (!_shown.empty()) engine::Log::Warning("[ui] on screen: " + _shown);
    else if (storageBefore) engine::Log::Info("[ui] progress is saved again");
}
