/*
 * Puts a panel template into a test world and lets a test read and press its parts by path. A test
 * writes stored values through Prefs, calls Start so that GameOptions reads them, then Load, which
 * keeps the panel's root. Later lookups begin at that root, so Load has to succeed first. A path
 * or component that isn't found is recorded as a test failure at the lookup.
 */
#pragma once
// The menu panels' templates on a fresh game: statics at their first-start values, in-memory
// prefs, a haptics recorder, and lookups by path inside the loaded panel.
#include "engine/haptics/Haptics.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/ContentLoader.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/sound/SoundManager.h"
#include "game/core/CResources.h"
#include "game/core/GameBase.h"
#include "game/core/GameOptions.h"
#include "support/ContentWorldTest.h"

#include <string>

namespace menutest {

class MenuFixture : public dmtest::ContentWorldTest {
protected:
    MenuFixture() : haptics(&engine::Haptics::InstallRecorder()) {}
    // The world goes first, while the recorder pointer and the base fixture still exist.
    ~MenuFixture() override { world.reset(); }

    static engine::PreferenceStore& Prefs() { return engine::Prefs::Get(); }

    // GameOptions as a start with these stored values reads them.
    static void Start() { GameOptions::Init(); }

    engine::GameObject* Load(const std::string& templatePath) {
        auto tmpl = engine::Resources::Template(templatePath);
        EXPECT_TRUE(tmpl) << templatePath;
        if (!tmpl) return nullptr;
        _root = engine::ContentLoader::Instantiate(W(), *tmpl);
        return _root;
    }

    engine::GameObject* At(const std::string& path) {
        if (path.empty()) return _root;
        // Paths leave out the panel's own name: with a root "Panel", "Row/Ok" is searched as
        // "Panel/Row/Ok".
        auto* o = W().FindByPath(_root->Name() + "/" + path);
        EXPECT_TRUE(o) << path;
        return o;
    }
    template <class T> T* Get(const std::string& path) {
        auto* o = At(path);
        T* c = o ? o->GetComponent<T>() : nullptr;
        EXPECT_TRUE(c) << path;
        return c;
    }
    std::string TextAt(const std::string& path) {
        auto* t = Get<engine::Text>(path);
        return t ? std::string(t->GetText()) : "<none>";
    }
    bool Shown(const std::string& path) {
        auto* o = At(path);
        return o && o->ActiveInHierarchy();
    }
    bool Press(const std::string& path) {
        // The first component that implements IPressable takes the press, and its own answer is
        // returned.
        for (auto& c : At(path)->Components())
            if (auto* p = dynamic_cast<engine::IPressable*>(c.get())) return p->Press();
        ADD_FAILURE() << "nothing to press at " << path;
        return false;
    }
    // Counts from the recorder's installation, so compare it before and after an action.
    size_t Taps() const { return haptics->Log.size(); }

    engine::World& W() { return *world; }
    engine::RecordingHaptics* haptics;

private:
    engine::GameObject* _root = nullptr;
};

} // namespace menutest
