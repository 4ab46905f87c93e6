/*
 * Opens the window, the OpenGL context, the renderers and audio, then drives the game frame by
 * frame. Open must succeed before Run, which in each frame turns SDL events into queued engine
 * input, steps the world, draws it and swaps the window. The state shared by these stages sits in
 * Impl, whose destructor also unwinds an Open that stopped halfway. Controllers and sensors join
 * only after the first frame, so the input code works without them. Screenshot draws the world
 * that Run has registered and therefore succeeds only while Run is active.
 */
#include "client/Client.h"

#include "client/DevTools.h"
#include "client/InputMapping.h"
#include "client/MixerAudio.h"
#include "client/OrbitCamera.h"
#include "client/Renderer.h"
#include "client/RumbleHaptics.h"
#include "client/Screenshot.h"
#include "client/UiRenderer.h"
#include "client/WebPage.h"
#include "client/WindowSize.h"
#include "engine/camera/Camera.h"
#include "engine/scene/World.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/input/KeyBindings.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Transform.h"
#include "framework/managers/GameManager.h"

#include <SDL.h>
#include "client/Gl.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace client {

namespace {
constexpr float MAX_FRAME_TIME = 0.1f; // a long stall (a drag of the window) steps as 0.1 s
constexpr float FIRST_FRAME_TIME = 1.0f / 60.0f;
constexpr double SIZE_SETTLE_SECONDS = 0.5; // a drag of the window's edge is stored once it ends

// The prefix is optional in the option: "Height" becomes "FogHeight", and "FogHeight" stays as it
// is.
std::string FeatureName(const std::string& fog) { return fog.rfind("Fog", 0) == 0 ? fog : "Fog" + fog; }

// Switches on the features with exactly this name in all renderer data of the current pipeline. It
// never switches one off, and an unknown name or a missing pipeline changes nothing. RenderFrame
// repeats the call before drawing, so a feature turned off during the step is on again for the
// picture.
void ForceFeature(const std::string& name) {
    auto* pipeline = engine::RenderPipeline::Current();
    auto* list = pipeline ? pipeline->RendererDataList() : nullptr;
    if (!list) return;
    for (auto& data : *list)
        for (auto& f : data->Features)
            if (f->Name == name) f->SetActive(true);
}
} // namespace

// Holds the raw SDL handles and the objects that depend on them. Each handle stays null until it
// is opened, which is how the destructor knows what there is to release.
struct Client::Impl {
    ClientOptions Options;
    engine::World* Running = nullptr; // during Run
    // Kept outside Run's locals so that Screenshot can hand the developer tools the same frame
    // time.
    double LastMs = 0.0;
    SDL_Window* Window = nullptr;
    SDL_GLContext Context = nullptr;
    // Set only after SDL_Init has succeeded; the destructor calls SDL_Quit only then.
    bool VideoUp = false;
    // Dropped before the context they were made in.
    std::unique_ptr<Renderer> Draw = std::make_unique<Renderer>();
    std::unique_ptr<UiRenderer> Ui = std::make_unique<UiRenderer>();
    std::unique_ptr<DevTools> Tools;
    MixerAudio Audio;
    std::shared_ptr<RumbleHaptics> Rumble = std::make_shared<RumbleHaptics>();
    bool PausedWhileHidden = false;
    bool MotionSeen = false; // the browser's device motion, once its first event came
    OrbitCamera Orbit;
    // Set once the orbit camera has a starting place, taken from the scene's bounds or from the
    // main camera, so that later frames do not move it back.
    bool OrbitFramed = false;
    // The debug orbit camera replaces the scene's camera after a right-button drag (F4 gives
    // it back); without a main camera it is always on and the left button turns it too.
    bool OrbitOverride = false;
    bool UsingOrbit() const { return OrbitOverride || !engine::Camera::Main(); }
    bool DevOn() const { return Tools && Tools->Enabled(); }

    // Input state
    FingerIds Touches;
    ActionSources Fire;
    TriggerButton Trigger;
    // Used for the controller's gyroscope alone; the device's own readings are passed on without
    // it.
    GyroBias PadBias;
    SDL_GameController* Pad = nullptr;
    bool PadGyro = false;
    SDL_Sensor* DeviceGyro = nullptr;
    bool MouseDown = false;
    bool LeftDrag = false, RightDrag = false;
    bool Arrows[4] = {}; // up, down, left, right
    bool Quit = false;
    // The window size is in the units of SDL's mouse events, the drawable size in pixels. On a
    // high-density display they differ, so mouse positions need both.
    int WindowW = 0, WindowH = 0, DrawW = 0, DrawH = 0;
    // The size to come back to: the windowed size even while fullscreen.
    WindowSize Remembered;
    bool RememberSize = false; // off for scripted pictures
    bool SizeChanged = false;
    std::chrono::steady_clock::time_point SizeChangedAt;
    // Neither of the values ApplySwapInterval can want, 0 or 1, so its first call always reaches
    // SDL.
    int SwapInterval = -2;
    std::vector<Client::TimedStep> OpenSteps;
    std::chrono::steady_clock::time_point LapStart = std::chrono::steady_clock::now();
    // Closes one timed step and starts the next at the same instant, so no time falls between
    // them: laps at 30 ms and 50 ms after LapStart record 30 and 20.
    void Lap(const char* name) {
        auto now = std::chrono::steady_clock::now();
        OpenSteps.push_back({name, std::chrono::duration<double, std::milli>(now - LapStart).count()});
        LapStart = now;
    }

    // The order matters. The engine must let go of the backend before Audio closes, since it was
    // given a plain pointer to this member. The tools and both renderers go while the context
    // still exists, then the context, its window and finally SDL itself.
    ~Impl() {
        engine::Audio::SetBackend(nullptr);
        Audio.Close();
        if (Pad) SDL_GameControllerClose(Pad);
        if (DeviceGyro) SDL_SensorClose(DeviceGyro);
        Tools.reset();
        Ui.reset();
        Draw.reset();
        if (Context) SDL_GL_DeleteContext(Context);
        if (Window) SDL_DestroyWindow(Window);
        if (VideoUp) SDL_Quit();
    }

    void UpdateSizes() {
        SDL_GetWindowSize(Window, &WindowW, &WindowH);
        SDL_GL_GetDrawableSize(Window, &DrawW, &DrawH);
        engine::Screen::SetSize(DrawW, DrawH);
    }

    void Resized() {
        UpdateSizes();
        if (!Remembered.Fullscreen) {
            Remembered.Width = WindowW;
            Remembered.Height = WindowH;
        }
        NoteSizeChange();
    }

    // Each call restarts the settling time, so the many size events of one drag lead to a single
    // write after the last of them.
    void NoteSizeChange() {
        SizeChanged = true;
        SizeChangedAt = std::chrono::steady_clock::now();
    }

    void ToggleFullscreen() {
        // The flag changes before the call and is put back on failure, so Resized never takes the
        // fullscreen size for the windowed one.
        Remembered.Fullscreen = !Remembered.Fullscreen;
        if (SDL_SetWindowFullscreen(Window, Remembered.Fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            engine::Log::Info(std::string("[client] cannot switch full screen: ") + SDL_GetError());
            Remembered.Fullscreen = !Remembered.Fullscreen;
            return;
        }
        NoteSizeChange();
    }

    // Written when a change has settled and at close, so the next start opens the same way.
    void StoreSize(bool closing) {
        // A change made 0.3 s ago waits for a later frame, one made 0.6 s ago is written now, and
        // closing skips the wait. Without a change nothing is written, even at close.
        if (!RememberSize || !SizeChanged) return;
        if (!closing &&
            std::chrono::steady_clock::now() - SizeChangedAt < std::chrono::duration<double>(SIZE_SETTLE_SECONDS))
            return;
        SizeChanged = false;
        engine::Prefs::Get().SetString(WINDOW_SIZE_KEY, WindowSizeText(Remembered));
    }

    // Takes SDL's device index, not an instance id. The first controller that opens is kept, and
    // further ones are ignored until it is removed.
    void OpenPad(int index) {
        if (Pad || !SDL_IsGameController(index)) return;
        Pad = SDL_GameControllerOpen(index);
        if (!Pad) return;
        Rumble->SetController(Pad);
        // The gyroscope counts only if the pad has one and SDL could enable it; SDL returns 0 for
        // success.
        PadGyro = SDL_GameControllerHasSensor(Pad, SDL_SENSOR_GYRO) &&
                  SDL_GameControllerSetSensorEnabled(Pad, SDL_SENSOR_GYRO, SDL_TRUE) == 0;
        // A bias learned from an earlier controller would be wrong for this one.
        PadBias.Reset();
        engine::Log::Info(std::string("[client] game controller: ") + SDL_GameControllerName(Pad) +
                          (PadGyro ? " (with gyroscope)" : ""));
    }

    void ClosePad(SDL_JoystickID id) {
        // The removal event carries a joystick instance id, unlike the device index of the added
        // event, so it is compared with the open pad's own id. Unplugging some other controller
        // leaves this one in use.
        if (!Pad || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(Pad)) != id) return;
        SDL_GameControllerClose(Pad);
        Pad = nullptr;
        PadGyro = false;
        Rumble->SetController(nullptr);
        engine::Log::Info("[client] game controller removed");
    }

    void SetFire(engine::Input& input, ActionSources::Source source, bool down) {
        // Several sources share one action, so what is queued is their combined state and not the
        // state of the source that just changed. Nothing is queued when Set returns false.
        if (Fire.Set(source, down)) input.QueueAction(engine::FIRE_ACTION, Fire.Pressed());
    }

    // Keys bound to an action; the fire key shares the action with the mouse and the trigger.
    void KeyAction(engine::Input& input, SDL_Keycode key, bool down) {
        // Bindings are looked up by SDL's key name. An empty action means the key is not bound and
        // nothing is queued.
        std::string_view action = engine::KeyAction(SDL_GetKeyName(key));
        if (action == engine::FIRE_ACTION) SetFire(input, ActionSources::Keyboard, down);
        else if (!action.empty()) input.QueueAction(action, down);
    }

    glm::vec2 MousePoint(int x, int y) const {
        return WindowToScreen(static_cast<float>(x), static_cast<float>(y), WindowW, WindowH, DrawW, DrawH);
    }

    // Drains SDL's event queue into the engine's input, then reads the trigger, the sticks and the
    // gyroscope once. Run calls it before the world's step, so the step can act on input from the
    // same frame.
    void Pump(engine::Input& input) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // The developer tools see each event first, and one they handle goes no further. If
            // the tools are off after such an event, the scene's camera takes over again and a
            // right-button drag ends.
            if (Tools && Tools->HandleEvent(e)) {
                if (!DevOn()) OrbitOverride = RightDrag = false;
                continue;
            }
            switch (e.type) {
            case SDL_QUIT: Quit = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                    Resized();
                if (e.window.event == SDL_WINDOWEVENT_LEAVE) input.QueuePointerGone();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                bool down = e.type == SDL_KEYDOWN;
                // Holding a key makes SDL send repeated key-down events; only the first press and
                // the release may reach the action.
                if (!e.key.repeat) KeyAction(input, e.key.keysym.sym, down);
                switch (e.key.keysym.sym) {
                case SDLK_F4:
                    if (down) OrbitOverride = false;
                    break;
                case SDLK_F11:
                    if (down && !e.key.repeat) ToggleFullscreen();
                    break;
                // The arrows are kept as held states and turned into a turn rate after the event
                // loop, so key repeats do no harm here.
                case SDLK_UP: Arrows[0] = down; break;
                case SDLK_DOWN: Arrows[1] = down; break;
                case SDLK_LEFT: Arrows[2] = down; break;
                case SDLK_RIGHT: Arrows[3] = down; break;
                default: break;
                }
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break; // the touch itself comes as a finger
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                if (e.button.button == SDL_BUTTON_LEFT) {
                    glm::vec2 p = MousePoint(e.button.x, e.button.y);
                    if (down) input.QueueFingerDown(FingerIds::MOUSE, p);
                    else input.QueueFingerUp(FingerIds::MOUSE, p);
                    MouseDown = down;
                    SetFire(input, ActionSources::Mouse, down);
                }
                // A player's right button does nothing: the orbit camera is a developer's tool.
                if (e.button.button == SDL_BUTTON_RIGHT && (DevOn() || !down)) {
                    // The orbit starts from the main camera's place and direction, so the view
                    // does not jump when the override begins. UsingOrbit being false guarantees
                    // that a main camera exists here.
                    if (down && !UsingOrbit()) {
                        engine::Camera* cam = engine::Camera::Main();
                        Orbit.FromView(cam->GetTransform().Position(), cam->GetTransform().Forward());
                        OrbitOverride = true;
                        OrbitFramed = true;
                    }
                    // A release arrives here even with the tools off, so a drag begun while they
                    // were on still ends.
                    RightDrag = down;
                }
                if (e.button.button == SDL_BUTTON_LEFT) LeftDrag = down;
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                input.QueuePointer(MousePoint(e.motion.x, e.motion.y)); // hover, pressed or not
                // The mouse acts as a finger only between press and release; a hovering mouse
                // moves the pointer alone.
                if (MouseDown) input.QueueFingerMove(FingerIds::MOUSE, MousePoint(e.motion.x, e.motion.y));
                if ((RightDrag && OrbitOverride) || (LeftDrag && !engine::Camera::Main()))
                    Orbit.Drag(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
                break;
            case SDL_MOUSEWHEEL:
                if (UsingOrbit()) Orbit.Zoom(e.wheel.preciseY);
                break;
            case SDL_FINGERDOWN: {
                // SDL's 64-bit finger ids are exchanged for small ids on the way down, and Find
                // and Up look up the same entry. A result of zero or less is not queued. SDL gives
                // touch positions as fractions of the window, so the drawable size is enough to
                // place them.
                int id = Touches.Down(static_cast<int64_t>(e.tfinger.fingerId));
                if (id > 0) input.QueueFingerDown(id, TouchToScreen(e.tfinger.x, e.tfinger.y, DrawW, DrawH));
                break;
            }
            case SDL_FINGERMOTION: {
                int id = Touches.Find(static_cast<int64_t>(e.tfinger.fingerId));
                if (id > 0) input.QueueFingerMove(id, TouchToScreen(e.tfinger.x, e.tfinger.y, DrawW, DrawH));
                break;
            }
            case SDL_FINGERUP: {
                int id = Touches.Up(static_cast<int64_t>(e.tfinger.fingerId));
                if (id > 0) input.QueueFingerUp(id, TouchToScreen(e.tfinger.x, e.tfinger.y, DrawW, DrawH));
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                // A pad's start button pauses and resumes like Escape.
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START)
                    input.QueueAction(engine::BACK_ACTION, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_CONTROLLERDEVICEADDED: OpenPad(e.cdevice.which); break;
            case SDL_CONTROLLERDEVICEREMOVED: ClosePad(e.cdevice.which); break;
            default: break;
            }
        }
        if (Pad) {
            float trigger =
                static_cast<float>(SDL_GameControllerGetAxis(Pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT)) / 32767.0f;
            // The trigger is polled, not taken from events. Its axis runs from 0 to 32767, so a
            // reading of 16384 becomes about 0.5. Comparing the button's state before and after
            // the update sends fire only when it flips, not in every frame the trigger is held.
            bool was = Trigger.Down();
            if (Trigger.Update(trigger) != was) SetFire(input, ActionSources::Trigger, Trigger.Down());
        }
        // The gyroscope: the device's own sensor, else the controller's; it shifts the view. The
        // arrow keys and a pad's right stick turn the view; with no pad the stick reads zero, so
        // one unplugged mid-turn stops turning.
        float data[3] = {0, 0, 0};
        // Stays zero when no source delivers a reading, which the engine then receives as no
        // rotation.
        glm::vec3 rate(0.0f);
#ifdef __EMSCRIPTEN__
        // In the browser build the else after this block continues into the plain if below, making
        // one chain: the page's motion first, then the device's sensor, then the controller's. On
        // the desktop the chain begins at that if.
        if (glm::vec3 motion; webpage::MotionRate(motion)) {
            if (!MotionSeen) engine::Log::Info("[client] gyroscope: the device's motion sensors");
            MotionSeen = true;
            rate = GyroFromSensor(&motion.x);
        } else
#endif
            if (DeviceGyro && SDL_SensorGetData(DeviceGyro, data, 3) == 0) {
            rate = GyroFromSensor(data);
        } else if (Pad && PadGyro && SDL_GameControllerGetSensorData(Pad, SDL_SENSOR_GYRO, data, 3) == 0) {
            rate = PadBias.Unbiased(GyroFromSensor(data));
        }
        // Arrow keys and the right stick are added together, so both can turn the view at once.
        glm::vec3 look = EmulatedGyro(Arrows[0], Arrows[1], Arrows[2], Arrows[3]);
        if (Pad) {
            auto axis = [this](SDL_GameControllerAxis a) {
                return static_cast<float>(SDL_GameControllerGetAxis(Pad, a)) / 32767.0f;
            };
            look += StickGyro(axis(SDL_CONTROLLER_AXIS_RIGHTX), axis(SDL_CONTROLLER_AXIS_RIGHTY));
        }
        // Both values are set in every call, zero included; otherwise a released key or a lost
        // sensor would leave the last rate in force.
        engine::LookStick::Set(LookFromTurnRate(look));
        engine::Gyro::SetRotationRateUnbiased(rate);
    }

    ViewPoint View() {
        // The scene's main camera decides the view unless the orbit camera overrides it or no main
        // camera exists. The orbit branch leaves Layers at the default of ViewPoint, as it has no
        // culling mask to copy.
        ViewPoint v;
        if (engine::Camera* cam = engine::Camera::Main(); cam && !OrbitOverride) {
            v.View = cam->ViewMatrix();
            v.Projection = cam->ProjectionMatrix();
            v.Eye = cam->GetTransform().Position();
            v.Layers = cam->CullingMask.Bits;
            return v;
        }
        // The orbit camera with the engine's lens defaults.
        const float fov = 60.0f, nearPlane = 0.3f;
        // A drawable height of 0 would otherwise divide by zero.
        float aspect = static_cast<float>(DrawW) / static_cast<float>(std::max(DrawH, 1));
        // Keeps the far plane well behind the point looked at: a distance of 100 gives 1000, and a
        // distance of 500 gives 2000.
        float farPlane = std::max(1000.0f, Orbit.Distance * 4.0f);
        // For 60 degrees this is 1 / tan(30 degrees), about 1.73.
        float f = 1.0f / std::tan(glm::radians(fov) * 0.5f);
        glm::mat4 p(0.0f);
        p[0][0] = f / aspect;
        p[1][1] = f;
        // Maps depth to the range 0 to 1 with z growing away from the eye. At z = near the two
        // terms cancel to 0; at z = far they give far, which the division by w turns into 1. The 1
        // in p[2][3] is what copies z into w.
        p[2][2] = farPlane / (farPlane - nearPlane);
        p[3][2] = -nearPlane * farPlane / (farPlane - nearPlane);
        p[2][3] = 1.0f;
        v.View = Orbit.View();
        v.Projection = p;
        v.Eye = Orbit.Eye();
        return v;
    }

    // The scene's and the canvases' draw calls of the last frame.
    int DrawCalls() const { return Draw->DrawCalls() + Ui->DrawCalls(); }

    // A page out of sight pauses the level as its pause button does and goes silent; it
    // resumes when the page is back, unless the player had paused it already.
    void PauseWhileHidden(bool hidden) {
        auto* gm = framework::GameManager::Instance();
        engine::Log::Info(hidden ? "[client] the page is hidden: the game pauses"
                                 : "[client] the page is shown again: the game goes on");
        if (hidden) {
            // Stays false when the player had already paused or there is no game manager, so
            // showing the page again has nothing to undo.
            PausedWhileHidden = gm && !gm->Paused();
            if (PausedWhileHidden) gm->Pause(framework::PauseMethods::PauseMenu);
        } else if (PausedWhileHidden) {
            // The game may have left the pause by other means in the meantime, so its state is
            // checked again.
            if (gm && gm->Paused()) gm->UnPause();
            PausedWhileHidden = false;
        }
#ifdef __EMSCRIPTEN__
        webpage::SuspendAudio(hidden);
#endif
    }

    void ApplySwapInterval() {
#ifdef __EMSCRIPTEN__
        return; // the page's animation frames pace the browser build
#endif
        // Higher counts are treated as 1: the window waits for one refresh or for none.
        int wanted = engine::RenderSettings::VSyncCount > 0 ? 1 : 0;
        if (wanted == SwapInterval) return;
        // Recorded before the call, so a refusal is tried and logged once per change of the
        // setting, not in every frame.
        SwapInterval = wanted;
        if (SDL_GL_SetSwapInterval(wanted) != 0 && wanted)
            engine::Log::Info("[client] vertical sync is not available here; frames are paced by the clock");
    }

    // Controllers and sensors take tens of milliseconds to enumerate: they are opened once the
    // first frame is on screen.
    void OpenInputDevices() {
        // A failure here is only logged, and the game goes on with keyboard and mouse.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
            engine::Log::Info(std::string("[client] no game controllers or sensors (") + SDL_GetError() +
                              "): keyboard and mouse only");
        } else {
            // Stops at the first pad that opens. SDL also queues an added event for pads already
            // plugged in; OpenPad ignores it while Pad is set.
            for (int i = 0; i < SDL_NumJoysticks() && !Pad; ++i) OpenPad(i);
            if (!Pad)
                engine::Log::Info("[client] no game controller: keyboard and mouse (space or the left button fires)");
            // Goes on past sensors of other kinds and gyroscopes that fail to open.
            for (int i = 0; i < SDL_NumSensors() && !DeviceGyro; ++i)
                if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_GYRO) DeviceGyro = SDL_SensorOpen(i);
        }
        engine::Log::Info(std::string("[client] gyroscope: ") + (DeviceGyro ? "the device's sensor"
                                                                 : PadGyro  ? "the game controller's sensor"
                                                                            : "emulated with the arrow keys"));
    }

    // Each enabled camera beside the main one draws its layers over the main one's picture.
    void DrawSecondCameras(engine::World& world) {
        engine::Camera* main = engine::Camera::Main();
        if (!main) return;
        for (engine::Camera* cam : engine::Camera::AllCameras()) {
            // Leaves out the camera already drawn and any other camera marked as main.
            if (cam == main || cam->IsMain) continue;
            ViewPoint over;
            over.View = cam->ViewMatrix();
            over.Projection = cam->ProjectionMatrix();
            over.Eye = cam->GetTransform().Position();
            over.Layers = cam->CullingMask.Bits;
            over.Over = true;
            Draw->Render(world, over, DrawW, DrawH);
        }
    }

    // Draws the scene, the second cameras, the canvases and the developer tools, in that order, so
    // each lies over the one before. It neither steps the world nor swaps the window, so the
    // callers can read the picture back or draw the same state again.
    void RenderFrame(engine::World& world, double frameMs) {
        if (!Options.Fog.empty()) ForceFeature(FeatureName(Options.Fog));
        if (Options.Outline) ForceFeature("Outline");
        if (!OrbitFramed && !engine::Camera::Main()) {
            // Bounds needs the scene's contents, and nothing has been collected yet when the first
            // frame is about to be drawn.
            Draw->Collect(world);
            glm::vec3 lo, hi;
            if (Draw->Bounds(lo, hi))
                Orbit.Frame(lo, hi, 60.0f, static_cast<float>(DrawW) / static_cast<float>(std::max(DrawH, 1)));
            // Set even if the scene had no bounds, so framing is tried once only and does not undo
            // the user's later drags.
            OrbitFramed = true;
        }
        ViewPoint view = View();
        Draw->Render(world, view, DrawW, DrawH);
        // The second cameras keep their own viewpoints, which would not match a picture taken from
        // the orbit camera.
        if (!OrbitOverride) DrawSecondCameras(world);
        Ui->Render(world, view, DrawW, DrawH);
        // Comes last, so the draw calls it reports include the scene and the canvases of this very
        // frame.
        if (Tools) Tools->Frame(world, frameMs, DrawCalls(), Draw->LiveAgents());
    }
};

#ifndef __EMSCRIPTEN__
namespace {
// Empty when an X or Wayland display may be there to connect to.
std::string NoDisplayReason() {
    // A variable that is set but empty counts as not set.
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (set("DISPLAY") || set("WAYLAND_DISPLAY")) return {};
    // Wayland clients fall back to the socket wayland-0 when WAYLAND_DISPLAY is missing, so that
    // socket alone is reason enough to try.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    if (runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "wayland-0", ec)) return {};
    return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}
} // namespace
#endif

Client::Client() : _impl(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, as its unique_ptr needs for the deletion.
Client::~Client() = default;

// Builds each layer on the one before: SDL's video, the window, the context, then the renderers. A
// failure in any of these returns false with the reason in error and leaves what was already made
// to the destructor of Impl. Developer tools and audio are optional, and their failure does not
// stop the start.
bool Client::Open(const ClientOptions& options, std::string& error) {
    Impl& s = *_impl;
    s.Options = options;
    s.LapStart = std::chrono::steady_clock::now();
#ifdef __EMSCRIPTEN__
    // The frame loop alone hands control to the page (webpage::WaitForFrame); SDL would also
    // do it inside its own calls, which the exception paths in between cannot carry.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
#else
    // Asking SDL anyway would have the display libraries print their own error line first.
    if (!std::getenv("SDL_VIDEODRIVER") && !NoDisplayReason().empty()) {
        error = NoDisplayReason();
        return false;
    }
#endif
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display (") + SDL_GetError() + ")";
        return false;
    }
    s.VideoUp = true;
    // Without a display SDL falls back to drawing off screen; unless asked for, that is no window.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && !std::getenv("SDL_VIDEODRIVER") &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        error = std::string("no display (only SDL's '") + driver + "' video driver is available)";
        return false;
    }
    s.Lap("video");
#ifdef __EMSCRIPTEN__
    // WebGL 2
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    // SDL applies these attributes when it creates the OpenGL window, so all of them have to be
    // set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    WindowSize size{options.Width, options.Height, options.Fullscreen};
    if (!options.SizeGiven) {
        SDL_Rect usable{};
        // If the display's usable area cannot be read, 0 by 0 is passed on in its place.
        bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0;
        std::string stored = engine::Prefs::Get().GetString(WINDOW_SIZE_KEY);
        // An empty text simply means that no size was stored yet and deserves no warning.
        if (!stored.empty() && !ParseWindowSize(stored))
            engine::Log::Warning("[client] the stored window size '" + stored + "' is not a size: opening at 1280x720");
        size = StoredWindowSize(stored, known ? usable.w : 0, known ? usable.h : 0);
    }
    s.Remembered = size;
    // Off only when both a frame count and a screenshot are given, the same condition that gives
    // Run its fixed steps. Ten frames without a screenshot still remember the size.
    s.RememberSize = options.Frames < 0 || options.Screenshot.empty();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (size.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    s.Window = SDL_CreateWindow("Dead Miles", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(size.Width, 64),
                                std::max(size.Height, 64), flags);
    if (!s.Window) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return false;
    }
    s.Lap("window");
    s.Context = SDL_GL_CreateContext(s.Window);
    if (!s.Context) {
        error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
        return false;
    }
#ifndef __EMSCRIPTEN__
    // epoxy packs the version as ten times the major number plus the minor, so 33 is 3.3 and 46 is
    // 4.6. The query needs a current context, which SDL_GL_CreateContext has just provided.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10) +
                " is too old: the renderer needs 3.3";
        return false;
    }
#endif
    s.Lap("context");
    std::string why;
    if (!s.Draw->Init(why)) {
        error = "the renderer cannot start: " + why;
        return false;
    }
    // The window system may grant another size than requested, so the real one is read before the
    // first frame uses it.
    s.UpdateSizes();
    engine::Log::Info(std::string("[client] ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", OpenGL " +
                      reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", " + std::to_string(s.DrawW) + "x" +
                      std::to_string(s.DrawH));

    s.Lap("renderer");
    if (!s.Ui->Init(why)) {
        error = "the interface cannot be drawn: " + why;
        return false;
    }
    s.Lap("ui");
    s.Tools = std::make_unique<DevTools>();
    // Without working tools the pointer is reset, and the rest of the code tests it before use. An
    // empty reason means there is nothing to warn about.
    if (!s.Tools->Init(s.Window, s.Context, why)) {
        if (!why.empty()) engine::Log::Warning("[client] " + why);
        s.Tools.reset();
    } else if (!options.DevTools.empty()) {
        s.Tools->Open(options.DevTools);
    }

    s.Lap("tools");
    // The engine gets the backend only if it opened; otherwise the game runs on without this one.
    if (s.Audio.Open()) engine::Audio::SetBackend(&s.Audio);
    s.Lap("audio");

#ifdef __EMSCRIPTEN__
    engine::Haptics::Install(std::make_shared<webpage::VibrationHaptics>());
#else
    // OpenPad and ClosePad later change the controller inside this shared object, so it can be
    // installed before any pad is known.
    engine::Haptics::Install(s.Rumble);
#endif
    return true;
}

// A negative frame count runs until the window is closed or BeforeFrame returns false. The result
// is false only when a screenshot could not be written. Being noexcept, it ends the program if a
// callback or the world lets an exception out.
bool Client::Run(engine::World& world, const std::function<void(double, int)>& onFrame) noexcept {
    Impl& s = *_impl;
    engine::Input& input = world.EnsureService<engine::Input>();
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    bool ok = true;
    double lastMs = 0.0;
    s.Running = &world;
    bool endedByCaller = false; // a script or the autoplay said its last frame has run
    for (int frame = 0; s.Options.Frames < 0 || frame < s.Options.Frames; ++frame) {
        if (s.Options.BeforeFrame && !s.Options.BeforeFrame()) {
            endedByCaller = true;
            break;
        }
#ifdef __EMSCRIPTEN__
        if (webpage::Hidden()) {
            s.PauseWhileHidden(true);
            webpage::WaitWhileHidden();
            s.PauseWhileHidden(false);
            // The time spent hidden must not count as part of the next frame's step.
            last = Clock::now();
        }
#endif
        auto start = Clock::now();
        // A scripted picture (--screenshot with --frames) steps fixed frames like a headless
        // run, so the same command draws the same picture on any machine.
        bool fixedStep = s.Options.Frames >= 0 && !s.Options.Screenshot.empty();
        // The first frame has no earlier one to measure from and takes 1/60 s. Later ones use the
        // time between frame starts, so 0.02 s steps as 0.02 and 0.25 s as 0.1.
        float dt = frame == 0 || fixedStep
                       ? FIRST_FRAME_TIME
                       : std::clamp(std::chrono::duration<float>(start - last).count(), 0.0f, MAX_FRAME_TIME);
        last = start;
        s.ApplySwapInterval();
        s.Pump(input);
        s.StoreSize(false);
        // Leaves before the step, so the world does not advance past the last frame shown.
        if (s.Quit) break;
        // The inspector's pause holds the world; its step button lets one frame through.
        if (!s.Tools || !s.Tools->Paused() || s.Tools->TakeStep()) {
            if (s.Options.BeforeStep) s.Options.BeforeStep();
            world.Step(dt);
            if (s.Options.AfterStep) s.Options.AfterStep();
        }
        s.RenderFrame(world, lastMs);
        bool lastFrame = s.Options.Frames >= 0 && frame + 1 == s.Options.Frames;
        if (lastFrame && !s.Options.Screenshot.empty()) {
            std::string error;
            // Read before the swap, because the back buffer's contents are undefined afterwards.
            if (WriteScreenshot(s.Options.Screenshot, s.DrawW, s.DrawH, error)) {
                engine::Log::Info("[client] screenshot written to " + s.Options.Screenshot);
            } else {
                engine::Log::Error("[client] " + error);
                ok = false;
            }
        }
        SDL_GL_SwapWindow(s.Window);
        auto end = Clock::now();
        // Measured before the pacing below, so sleeping for the target rate is not counted, though
        // a swap that waits for the display is. The tools show this value in the next frame.
        lastMs = std::chrono::duration<double, std::milli>(end - start).count();
        s.LastMs = lastMs;
        if (onFrame) onFrame(lastMs, s.DrawCalls());
        if (frame == 0) s.OpenInputDevices();
#ifdef __EMSCRIPTEN__
        // The browser shows the frame once control goes back to it.
        double dueMs = engine::RenderSettings::TargetFrameRate > 0
                           ? std::chrono::duration<double, std::milli>(start.time_since_epoch()).count() +
                                 1000.0 / engine::RenderSettings::TargetFrameRate
                           : 0.0;
        // The due time is the frame's start plus its share of a second, about 16.7 ms at a target
        // of 60, or 0 when no target is set.
        webpage::WaitForFrame(dueMs);
#else
        // Without vertical sync the target frame rate is kept by sleeping out the rest.
        if (engine::RenderSettings::TargetFrameRate > 0 && s.SwapInterval == 0) {
            // Counted from the frame's start, so at a target of 60 a frame that took 5 ms sleeps
            // about 11.7 ms, and one that is already late does not sleep.
            auto due = start + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(1.0 / engine::RenderSettings::TargetFrameRate));
            std::this_thread::sleep_until(due);
        }
#endif
    }
    s.StoreSize(true);
    // Closed by the user or ended by the caller: the last frame shown is drawn again so the file
    // matches it.
    if ((s.Quit || endedByCaller) && !s.Options.Screenshot.empty()) {
        s.RenderFrame(world, lastMs);
        std::string error;
        if (!WriteScreenshot(s.Options.Screenshot, s.DrawW, s.DrawH, error)) {
            engine::Log::Error("[client] " + error);
            ok = false;
        }
    }
    // From here on Screenshot refuses again instead of drawing a world that may be gone.
    s.Running = nullptr;
    return ok;
}

const std::vector<Client::TimedStep>& Client::OpenSteps() const { return _impl->OpenSteps; }

bool Client::Inspect(engine::Component& component, std::string_view field, std::string_view json, std::string& error) {
    // The edit goes through the tools when they exist; without them the field is set directly, so
    // editing does not depend on the tools having started.
    if (_impl->Tools) return _impl->Tools->Edit(component, field, json, error);
    return SetFieldFromJson(component, field, json, error);
}

bool Client::Screenshot(const std::string& path, std::string& error) {
    Impl& s = *_impl;
    if (!s.Running) {
        error = "no frame is running";
        return false;
    }
    // Draws the world's present state afresh, which may already be a step ahead of the picture in
    // the window, and does not swap, so the window keeps what it shows.
    s.RenderFrame(*s.Running, s.LastMs);
    if (!WriteScreenshot(path, s.DrawW, s.DrawH, error)) return false;
    engine::Log::Info("[client] screenshot written to " + path);
    return true;
}

} // namespace client
