/*
 * Warns the player, with one line over every screen, while the save database cannot store
 * progress. Install builds a small tree of a canvas, a banner and a text, then adds the component
 * that holds pointers to the last two. From then on each late update asks Current for the
 * database's state and touches the interface only when the answer differs from the line on screen.
 * An empty line stands for "all is saved" and hides the banner.
 */
#include "game/core/StorageNotice.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/SaveDatabase.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

std::string StorageNotice::Current() {
    switch (engine::SaveDatabase::Get().State()) {
    case engine::SqliteDatabase::Storage::Full: return FULL_TEXT;
    case engine::SqliteDatabase::Storage::Unavailable: return UNAVAILABLE_TEXT;
    case engine::SqliteDatabase::Storage::Saving: break;
    }
    return {};
}

StorageNotice* StorageNotice::Install(engine::World& world) {
    if (auto* existing = world.FindObjectOfType<StorageNotice>()) return existing;
    auto* root = world.CreateObject("StorageNotice", &world.PersistentScene());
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
    // The pivot is the top edge, so the box covers 100 to 148 units below the parent's top. The
    // zero width adds nothing to the anchors' span of 0.1 to 0.9.
    box->SizeDelta = {0.0f, 48.0f};
    auto* back = banner->AddComponent<engine::Image>();
    back->Tint = {0.45f, 0.05f, 0.05f, 0.85f};
    back->RaycastTarget = false;

    auto* label = world.CreateObject("Text", &world.PersistentScene());
    label->GetTransform().SetParent(&banner->GetTransform(), false);
    auto* labelBox = label->AddComponent<engine::RectTransform>();
    labelBox->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    labelBox->SizeDelta = {0.0f, 0.0f};
    auto* text = label->AddComponent<engine::Text>();
    text->FontSize = 28.0f;
    text->Align = engine::UiAlign::Center;
    text->Rich = false;
    text->AutoSize = true;

    // The component sits on the root, not on the banner, so hiding the banner does not switch off
    // its own updates.
    auto* notice = root->AddComponent<StorageNotice>();
    notice->_text = text;
    notice->_banner = banner;
    // Hidden to match the empty _shown. While progress is saved, OnLateUpdate returns early and
    // would never hide it.
    banner->SetActive(false);
    return notice;
}

void StorageNotice::OnLateUpdate() {
    std::string now = Current();
    if (now == _shown) return;
    // After the move only _shown may be read.
    _shown = std::move(now);
    if (_text) _text->SetText(_shown);
    if (_banner) _banner->SetActive(!_shown.empty());
    if (!_shown.empty()) engine::Log::Warning("[ui] on screen: " + _shown);
    else engine::Log::Info("[ui] progress is saved again");
}
