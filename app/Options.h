#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The command line of deadmiles.
struct Options {
    bool Headless = false;
    int Frames = -1; // -1: until the window closes (headless: a default run)
    std::string Scene = "boot";
    std::string DataDir;
    std::string ContentDir;
    std::optional<uint32_t> Seed;
    std::string LogLevel = "info";
    bool Stats = false;
    int Agents = -1; // arena test bed: number of agents, -1 for the scene's own
    // Windowed client
    int Width = 1280;
    int Height = 720;
    bool Fullscreen = false;
    bool SizeGiven = false;       // --width, --height or --fullscreen: the stored window size is not used
    std::string Screenshot;       // PNG of the last frame
    std::string Fog;              // debug: keep this fog feature on
    bool Outline = false;         // debug: keep the outline feature on
    std::string DevTools;         // developer windows open from the start
    std::string Script;           // QA script to run ("-": standard input)
    int Autoplay = 0;             // the bot plays until this day's level is won (0: no bot)
    std::string Skill = "expert"; // the bot's hands and eyes: novice, average or expert
    bool Help = false;

    // Fills the options; false with a message in error when the line is bad.
    bool Parse(int argc, char** argv, std::string& error);
    static const char* Usage();
    static std::string DefaultDataDir();
};
