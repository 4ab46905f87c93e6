/*
 * Settles once, at start, which of three icons is visible, by hiding them all and then showing
 * one.
 */
#include "game/ui/UIMenuInfo.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

DM_REGISTER(UIMenuInfo) {
    engine::RegisterComponent<UIMenuInfo>("UIMenuInfo")
        .Field("IconHelp", &UIMenuInfo::IconHelp)
        .Field("IconHeart", &UIMenuInfo::IconHeart)
        .Field("IconTime", &UIMenuInfo::IconTime)
        .Field("Descr", &UIMenuInfo::Descr)
        .Field("Info", &UIMenuInfo::Info);
}

void UIMenuInfo::OnStart() {
    for (engine::Image* icon : {IconHelp, IconHeart, IconTime})
        if (icon) icon->Owner().SetActive(false);
    // Shown last, so it stays visible even if another icon field points to the same object.
    if (IconHelp) IconHelp->Owner().SetActive(true);
}
