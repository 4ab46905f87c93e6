/*
 * Turns the command line into an Options value, one argument at a time, stopping at the first bad
 * one with a message in error. Two small helpers inside the loop fetch a flag's value and check
 * its range, so the branches mostly just store the result. Conflicts between flags are judged
 * after the loop, when the order they were given in no longer matters, and the data folder gets
 * its default last.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace {
// The whole text must be a number: "12" passes, while "12x", " 12", "+12" and an empty text fail.
// A number too large for long long fails through ec.
bool ParseInt(const char* text, long long& out) {
    auto end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end;
}
} // namespace

const char* Options::Usage() {
    return "usage: deadmiles [options]\n"
           "  --headless          run without window or sound, fixed 1/60 s frames\n"
           "  --frames N          stop after N frames\n"
           "  --scene NAME        start in this scene instead of the boot scene\n"
           "  --data-dir DIR      where saves and the log live (default $XDG_DATA_HOME/deadmiles)\n"
           "  --content DIR       the resource folder (default: the game's content folder)\n"
           "  --seed N            seed of every random source (global and clock-seeded)\n"
           "  --log-level LEVEL   info, warning or error\n"
           "  --agents N          arena scene: number of chasing agents\n"
           "  --script FILE       run a QA script (see docs/scripts.md; '-' reads standard input)\n"
           "  --autoplay DAYS     the bot plays from where the saves are until the level of day DAYS is won\n"
           "  --skill SKILL       the bot's limits: novice, average or expert (default)\n"
           "  --stats             print a last line 'stats: key=value ...'\n"
           "  --width N           window width in points (default: the last run's, else 1280)\n"
           "  --height N          window height in points (default: the last run's, else 720)\n"
           "  --fullscreen        fill the screen\n"
           "  --screenshot FILE   write the last frame as a PNG (with --frames N: after N frames)\n"
           "  --fog NAME          debug: keep a fog on (Green, Blue, Dark or Red)\n"
           "  --outline           debug: keep the outline on\n"
           "  --dev-tools LIST    windowed: open developer windows (console, overlay, inspector)\n"
           "  --help              this text\n";
}

// A variable that is set but empty counts as unset. With neither one usable the folder is relative
// to the working directory.
std::string Options::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/deadmiles";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/deadmiles";
    return ".deadmiles";
}

// Fields filled before an error keep their new values, so the options are complete only when this
// returns true. A flag given twice takes its last value. Reading goes on after --help, so a bad
// argument behind it still fails.
bool Options::Parse(int argc, char** argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read the value as a
        // flag. It is taken as it stands, which lets "-" reach --script. A flag at the end of the
        // line yields null.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        long long n = 0;
        // The flag's value as a whole number within [lo, hi]; else the error says what it needs.
        auto ranged = [&](const std::string& name, long long lo, long long hi, const std::string& needs) {
            const char* v = value(name.c_str());
            if (!v) return false;
            // The range is looked at only after a successful parse. For --width, "63" and "abc"
            // end in the same message, which quotes the text as typed.
            if (!ParseInt(v, n) || n < lo || n > hi) {
                error = name + " needs " + needs + ", got '" + std::string(v) + "'";
                return false;
            }
            return true;
        };
        if (arg == "--headless") Headless = true;
        else if (arg == "--stats") Stats = true;
        else if (arg == "--help" || arg == "-h") Help = true;
        else if (arg == "--fullscreen") Fullscreen = SizeGiven = true;
        else if (arg == "--outline") Outline = true;
        else if (arg == "--width" || arg == "--height") {
            // One branch serves both flags; arg goes along as the name, so the error speaks of the
            // flag that was typed.
            if (!ranged(arg, 64, 16384, "a size from 64 to 16384 points")) return false;
            (arg == "--width" ? Width : Height) = static_cast<int>(n);
            SizeGiven = true;
        } else if (arg == "--screenshot") {
            const char* v = value("--screenshot");
            if (!v) return false;
            Screenshot = v;
        } else if (arg == "--dev-tools") {
            const char* v = value("--dev-tools");
            if (!v) return false;
            DevTools = v;
        } else if (arg == "--fog") {
            const char* v = value("--fog");
            if (!v) return false;
            std::string fog = v;
            // Both spellings are taken: "FogGreen" loses its first three letters and becomes
            // "Green". The match is case-sensitive, and the error quotes the text before the cut.
            if (fog.rfind("Fog", 0) == 0) fog = fog.substr(3);
            if (fog != "Green" && fog != "Blue" && fog != "Dark" && fog != "Red") {
                error = "--fog needs Green, Blue, Dark or Red, got '" + std::string(v) + "'";
                return false;
            }
            Fog = fog;
        } else if (arg == "--frames") {
            // The upper limit keeps the value within an int. Zero is accepted and differs from the
            // default of -1, which means no limit was given.
            if (!ranged("--frames", 0, 100000000, "a whole number of frames")) return false;
            Frames = static_cast<int>(n);
        } else if (arg == "--seed") {
            // The upper bound is the largest uint32_t, so the cast below loses nothing. Seed stays
            // empty without the flag, which keeps a given 0 apart from no seed.
            if (!ranged("--seed", 0, 0xFFFFFFFFLL, "a number from 0 to 4294967295")) return false;
            Seed = static_cast<uint32_t>(n);
        } else if (arg == "--agents") {
            if (!ranged("--agents", 0, 4096, "a number from 0 to 4096")) return false;
            Agents = static_cast<int>(n);
        } else if (arg == "--script") {
            const char* v = value("--script");
            if (!v) return false;
            Script = v;
        } else if (arg == "--autoplay") {
            if (!ranged("--autoplay", 1, 10000, "a day from 1 to 10000")) return false;
            Autoplay = static_cast<int>(n);
        } else if (arg == "--skill") {
            const char* v = value("--skill");
            if (!v) return false;
            Skill = v;
            // Checked here because SkillNamed does not refuse an unknown name; it would return the
            // default limits under that name.
            if (Skill != "novice" && Skill != "average" && Skill != "expert") {
                error = "--skill takes novice, average or expert, not '" + Skill + "'";
                return false;
            }
        } else if (arg == "--scene") {
            const char* v = value("--scene");
            if (!v) return false;
            Scene = v;
        } else if (arg == "--data-dir") {
            const char* v = value("--data-dir");
            if (!v) return false;
            DataDir = v;
        } else if (arg == "--content") {
            const char* v = value("--content");
            if (!v) return false;
            ContentDir = v;
        } else if (arg == "--log-level") {
            const char* v = value("--log-level");
            if (!v) return false;
            LogLevel = v;
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    if (Autoplay > 0 && !Script.empty()) {
        error = "--autoplay and --script both drive the game: give one of them";
        return false;
    }
    // Compares with zero rather than one, so an explicit --frames 0 conflicts as well; the
    // untouched -1 does not.
    if (Autoplay > 0 && Frames >= 0) {
        error = "--frames does not stop --autoplay (the bot plays until its day is won): give one of them";
        return false;
    }
    // Filled in only when still empty, so the environment is not consulted when a folder was
    // given.
    if (DataDir.empty()) DataDir = DefaultDataDir();
    return true;
}
