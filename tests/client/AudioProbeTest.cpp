// Whether the client tries to open audio at all: a missing sound card must not cost a
// tenth of a second at boot, and a present one must still be found.
#include "client/AudioProbe.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace {

// Sets an environment variable for one case and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old) setenv(_name, _old->c_str(), 1);
        else unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

TEST(AudioProbe, TriesOnlyWhereASoundServerDeviceOrChosenDriverIsThere) {
    struct Case {
        const char* what;
        const char* driver;
        std::vector<std::string> runtimeFiles, deviceFiles;
        bool likely;
    };
    const Case cases[] = {
        {"nothing at all", nullptr, {}, {}, false},
        {"a capture device only", nullptr, {}, {"pcmC0D0c", "controlC0"}, false},
        {"a playback device", nullptr, {}, {"controlC0", "pcmC0D0p"}, true},
        {"a pulse socket", nullptr, {"pulse/native"}, {}, true},
        {"a pipewire socket", nullptr, {"pipewire-0"}, {}, true},
        {"a driver chosen by name", "dummy", {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dmtest::TempDir runtime, devices;
        for (const auto& f : c.runtimeFiles) {
            std::filesystem::create_directories((runtime.Path() / f).parent_path());
            std::ofstream(runtime.Path() / f).put('\0');
        }
        for (const auto& f : c.deviceFiles) std::ofstream(devices.Path() / f).put('\0');
        ScopedEnv driver("SDL_AUDIODRIVER", c.driver);
        ScopedEnv pulse("PULSE_SERVER", nullptr);
        ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.Path().c_str());
        std::string why;
        EXPECT_EQ(client::AudioDeviceLikely(why, devices.Path()), c.likely);
        EXPECT_EQ(why.empty(), c.likely) << why;
    }
}

} // namespace
