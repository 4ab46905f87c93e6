#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Component;
class World;
} // namespace engine

namespace client {

struct ClientOptions {
    int Width = 1280; // window points; landscape by default
    int Height = 720;
    bool Fullscreen = false;
    // False: the window opens at the size it had when the last run closed it (see WindowSize).
    bool SizeGiven = false;
    int Frames = -1;        // stop after this many frames; -1 runs until the window closes
    std::string Screenshot; // write the last frame here (PNG)
    std::string Fog;        // debug: keep this fog feature on ("Green" or "FogGreen")
    bool Outline = false;   // debug: keep the outline feature on
    std::string DevTools;   // developer windows open from the start: "console,overlay,inspector"
    // Called before each frame; returning false ends the run (QA scripts drive the loop).
    std::function<bool()> BeforeFrame;
    // Around the world's step of each frame (not the input, the drawing or BeforeFrame's work).
    std::function<void()> BeforeStep, AfterStep;
};

// The windowed front end: an SDL2 window with an OpenGL 3.3 core context, the renderer,
// the developer tools, input, sound and haptics, and the frame loop around World::Step.
class Client {
public:
    Client();
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Opens the window and the GL context, the audio device and the controllers. False with
    // a message when there is no display or no OpenGL 3.3: the caller then runs headless.
    // Audio, controllers and the font only log what is missing and carry on without it.
    bool Open(const ClientOptions& options, std::string& error);
    // Runs frames until the window closes or the frame count is reached. onFrame gets the
    // time of each frame's work in milliseconds and its scene draw calls. Returns false when
    // the screenshot could not be written. In the browser build each frame ends by handing
    // control to the page (the stack unwinds up to main and comes back), which no exception
    // may cross: an exception out of a frame ends the program here.
    bool Run(engine::World& world, const std::function<void(double ms, int drawCalls)>& onFrame) noexcept;
    // Between frames of Run: draws the world as it is now and writes it as a PNG.
    bool Screenshot(const std::string& path, std::string& error);
    // Edits a component's field through the scene inspector (opening it on the object); without
    // the developer tools, through the same edit the inspector makes.
    bool Inspect(engine::Component& component, std::string_view field, std::string_view json, std::string& error);

    // How long each step of Open took ("video", "window", "renderer", "ui", "tools", "audio").
    struct TimedStep {
        const char* Name;
        double Ms;
    };
    const std::vector<TimedStep>& OpenSteps() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace client
