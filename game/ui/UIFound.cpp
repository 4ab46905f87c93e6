/*
 * Fills a pop-up with the icon and count that FoundItem passes after creating it; without a count
 * label the number is skipped.
 */
#include "game/ui/UIFound.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Text.h"
#include "game/ui/ItemIcon.h"

DM_REGISTER(UIFound) {
    engine::RegisterComponent<UIFound>("UIFound").Field("Icon", &UIFound::Icon).Field("Count", &UIFound::Count);
}

void UIFound::SetResource(const std::string& icon, int count) {
    ItemIcon::Apply(Icon, icon);
    if (Count) Count->SetNumber(count);
}
