#pragma once
#include "engine/core/Ref.h"

#include <SDL.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Component;
class GameObject;
class World;
} // namespace engine

namespace client {

// The developer's windows over the game, on Dear ImGui, in the window only (the player's
// screens are the engine's own widgets): the log console (backquote, or the game's debug
// call), the frame overlay with frame-time and draw-call graphs (F3), and the scene inspector
// (F2) with the object tree, each component's registered fields editable in place, and pause
// with single-frame steps. A player never meets them by accident: they stay off until
// --dev-tools or the chord Ctrl+Shift+D switches them on.
class DevTools {
public:
    DevTools() = default;
    ~DevTools();
    DevTools(const DevTools&) = delete;
    DevTools& operator=(const DevTools&) = delete;

    bool Init(SDL_Window* window, SDL_GLContext context, std::string& error);
    // True when the tools take the event, so the game does not also get it.
    bool HandleEvent(const SDL_Event& e);
    // Draws the open windows; call after the scene and the canvases are drawn.
    void Frame(engine::World& world, double frameMs, int drawCalls, int liveAgents);
    // Opens windows by name ("console", "overlay", "inspector"), for a scripted picture; any
    // name (such as "on") switches the tools on.
    void Open(std::string_view names);
    void SetEnabled(bool on);
    bool Enabled() const { return _enabled; }

    // Edits a field as typing JSON into it in the inspector and pressing Enter does, with the
    // inspector open on the component's object (QA scripts drive the inspector through this).
    bool Edit(engine::Component& component, std::string_view field, std::string_view json, std::string& error);

    // While paused the world is not stepped, except once after each step request.
    bool Paused() const { return _paused; }
    bool TakeStep();

private:
    void Console();
    void Overlay(double frameMs, int drawCalls, int liveAgents);
    void Inspector(engine::World& world);
    void ObjectNode(engine::GameObject& object);
    void ComponentFields(engine::Component& component);
    bool Apply(engine::Component& component, std::string_view field, std::string_view json);

    bool _ready = false;
    bool _enabled = false;
    bool _console = false, _overlay = false, _inspector = false;
    bool _paused = false, _step = false;
    static constexpr int HISTORY = 240;
    float _frameMs[HISTORY] = {};
    float _drawCalls[HISTORY] = {};
    int _head = 0;
    char _filter[128] = {};
    bool _showInfo = true, _showWarning = true, _showError = true;
    engine::Ref<engine::GameObject> _selected;
    std::string _editError;
};

// Splits a log line at its colour tags ("<color=#FFA100>[settings]</color>") into pieces of
// text with their colours (RGBA, 0 for the default colour).
struct ColoredPiece {
    std::string_view Text;
    unsigned Color;
};
void SplitColorTags(std::string_view line, std::vector<ColoredPiece>& out);

// Applies a field value written as JSON to a component through the component registry
// (what the inspector does when a field is edited); false with the reason.
bool SetFieldFromJson(engine::Component& component, std::string_view field, std::string_view json, std::string& error);

} // namespace client
