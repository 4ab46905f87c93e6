/*
 * Draws the developer windows with ImGui and feeds them the window's events. HandleEvent, Open and
 * Edit set the window flags, and Frame draws the windows whose flags are set; until Init has
 * succeeded, HandleEvent and Frame do nothing. A click in the object tree stores the selection
 * that the field editors below the tree work on. Text entered there goes through Apply to
 * SetFieldFromJson, and a refusal stays in _editError until a later edit succeeds or an object is
 * clicked.
 */
#include "client/DevTools.h"

#include "engine/scene/World.h"
#include "engine/log/Log.h"
#include "engine/log/LogConsole.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RichText.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <typeindex>

namespace client {

namespace {
// Packs a colour with red in the lowest byte and alpha in the highest, the order of the IM_COL32
// values used below. Channels are clamped to 0..1 and rounded: (1, 0.5, 0, 1) gives 255, 128, 0,
// 255, which is 0xFF0080FF.
unsigned ToImColor(const engine::Color& c) {
    auto q = [](float v) { return static_cast<unsigned>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return q(c.r) | (q(c.g) << 8) | (q(c.b) << 16) | (q(c.a) << 24);
}

void ShowConsoleHook(void* self) { static_cast<DevTools*>(self)->Open("console"); }

// The fields of a type and of the registered types it derives from, with their addresses.
template <class Fn> void EachField(const engine::TypeInfo* type, void* self, Fn&& fn) {
    // Goes from the derived type towards its bases, so a type's own fields come before inherited
    // ones. The walk also ends at a base that the registry does not know, because Find then leaves
    // type null.
    for (; type && self;) {
        for (const engine::FieldInfo& f : type->Fields) fn(f, self);
        if (type->BaseType == std::type_index(typeid(void))) break;
        // ToBase belongs to the derived type, so the address must be converted before type moves
        // on to the base.
        self = type->ToBase(self);
        type = engine::ComponentRegistry::Find(type->BaseType);
    }
}
} // namespace

// For example "a<color=#FFA100>b</color>c" gives "a" with 0, "b" with the packed colour and "c"
// with 0. The pieces are views into line, so line must outlive out. Tags do not nest: a closing
// tag always returns to 0, and an unclosed colour runs to the end of the line.
void SplitColorTags(std::string_view line, std::vector<ColoredPiece>& out) {
    out.clear();
    unsigned color = 0;
    size_t start = 0, i = 0;
    while (i < line.size()) {
        if (line[i] == '<') {
            size_t close = line.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = line.substr(i + 1, close - i - 1);
                engine::Color c;
                bool open = tag.rfind("color=", 0) == 0 && engine::ParseTagColor(tag.substr(6), c);
                if (open || tag == "/color") {
                    // Text before the tag is stored with the old colour, so this must come before
                    // color changes. Adjacent tags produce no empty piece.
                    if (i > start) out.push_back({line.substr(start, i - start), color});
                    color = open ? ToImColor(c) : 0;
                    i = start = close + 1;
                    continue;
                }
            }
        }
        // Other characters, including a '<' that starts no colour tag, stay in the text.
        ++i;
    }
    if (start < line.size()) out.push_back({line.substr(start), color});
}

DevTools::~DevTools() {
    // Without a successful Init there is no ImGui context to shut down. The backends go before the
    // context that holds their state, and the GL context must still exist because the renderer
    // backend deletes its GL objects.
    if (!_ready) return;
    engine::LogConsole::ClearHandler(this);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool DevTools::Init(SDL_Window* window, SDL_GLContext context, std::string& error) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // windows open where the code puts them, every run
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, context) || !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        error = "the developer tools do not start";
        ImGui::DestroyContext();
        return false;
    }
    _ready = true;
    return true;
}

void DevTools::SetEnabled(bool on) {
    // A repeated call with the same state neither logs again nor touches the console handler.
    if (!_ready || on == _enabled) return;
    _enabled = on;
    // The game's log button shows only while there is a console to open.
    if (on) engine::LogConsole::SetHandler(&ShowConsoleHook, this);
    else engine::LogConsole::ClearHandler(this);
    // Frame looks at the window flags and not at _enabled, so clearing them is what stops the
    // drawing. Clearing _paused lets the world run again once the resume button is out of reach.
    if (!on) _console = _overlay = _inspector = _paused = false;
    engine::Log::Info(on ? "[client] developer tools on: F2 inspector, F3 overlay, ` log console, right-drag and "
                           "wheel orbit camera (F4 back); Ctrl+Shift+D turns them off"
                         : "[client] developer tools off");
}

void DevTools::Open(std::string_view names) {
    if (!names.empty()) SetEnabled(true);
    // Names are found as substrings, so "console,overlay" opens both windows. Names left out do
    // not close windows that are already open.
    if (names.find("console") != std::string_view::npos) _console = true;
    if (names.find("overlay") != std::string_view::npos) _overlay = true;
    if (names.find("inspector") != std::string_view::npos) _inspector = true;
}

// Reading the request also clears it, so one press of the button gives one step.
bool DevTools::TakeStep() { return std::exchange(_step, false); }

bool DevTools::HandleEvent(const SDL_Event& e) {
    if (!_ready) return false;
    // Tested before the _enabled check, since this chord must also work while the tools are off.
    // Key repeats are ignored, or holding the keys would flip the tools on and off.
    if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_d && (e.key.keysym.mod & KMOD_CTRL) &&
        (e.key.keysym.mod & KMOD_SHIFT)) {
        SetEnabled(!_enabled);
        return true;
    }
    if (!_enabled) return false;
    // ImGui sees the event before the shortcuts below can return, so its own input state stays up
    // to date even for keys kept from the game.
    ImGui_ImplSDL2_ProcessEvent(&e);
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        switch (e.key.keysym.sym) {
        case SDLK_BACKQUOTE: _console = !_console; return true;
        case SDLK_F3: _overlay = !_overlay; return true;
        case SDLK_F2: _inspector = !_inspector; return true;
        default: break;
        }
    }
    // Backquote also arrives as text; it opened the console and types nothing.
    if (e.type == SDL_TEXTINPUT && std::strcmp(e.text.text, "`") == 0) return true;
    // ImGui sets the capture flags in NewFrame, so they describe the windows as last drawn. Event
    // types not listed below still reach the game.
    const ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL: return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT: return io.WantCaptureKeyboard;
    default: return false;
    }
}

void DevTools::Frame(engine::World& world, double frameMs, int drawCalls, int liveAgents) {
    if (!_ready) return;
    // Recorded even while no window is open, so the graphs already have a past when the overlay
    // appears.
    _frameMs[_head] = static_cast<float>(frameMs);
    _drawCalls[_head] = static_cast<float>(drawCalls);
    // _head is the next slot to write and, once the ring is full, also the oldest sample; after
    // slot 239 it returns to 0.
    _head = (_head + 1) % HISTORY;
    // Leaves before NewFrame, because each NewFrame that is started has to be finished by Render.
    if (!_console && !_overlay && !_inspector) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    if (_overlay) Overlay(frameMs, drawCalls, liveAgents);
    if (_console) Console();
    if (_inspector) Inspector(world);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DevTools::Overlay(double frameMs, int drawCalls, int liveAgents) {
    ImGui::SetNextWindowPos({10, 10}, ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.7f);
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                             ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    // End is called whatever Begin returns, as ImGui requires; the console and the inspector
    // follow the same rule.
    if (ImGui::Begin("Frame", &_overlay, flags)) {
        ImGui::Text("frame %.2f ms (%.0f fps)", frameMs, frameMs > 0.0 ? 1000.0 / frameMs : 0.0);
        ImGui::Text("draw calls %d   live agents %d", drawCalls, liveAgents);
        float most = *std::max_element(std::begin(_frameMs), std::end(_frameMs));
        // Passing _head as the offset draws the oldest sample at the left. The scale reaches at
        // least 20 ms, so small variations in fast frames do not fill the graph.
        ImGui::PlotLines("##ms", _frameMs, HISTORY, _head, "frame ms", 0.0f, std::max(most, 20.0f), {260, 60});
        float calls = *std::max_element(std::begin(_drawCalls), std::end(_drawCalls));
        // Leaves a fifth of headroom: a peak of 100 calls gives a scale of 120, and the scale
        // never drops below 10.
        ImGui::PlotLines("##calls", _drawCalls, HISTORY, _head, "draw calls", 0.0f, std::max(calls * 1.2f, 10.0f),
                         {260, 40});
    }
    ImGui::End();
}

void DevTools::Console() {
    // Applies only the first time the window appears, so a window the user has moved stays there
    // for the rest of the run.
    ImGui::SetNextWindowPos({10, 170}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({720, 320}, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Log console", &_console)) {
        ImGui::SetNextItemWidth(240);
        ImGui::InputTextWithHint("##filter", "filter", _filter, sizeof _filter);
        ImGui::SameLine();
        ImGui::Checkbox("info", &_showInfo);
        ImGui::SameLine();
        ImGui::Checkbox("warnings", &_showWarning);
        ImGui::SameLine();
        ImGui::Checkbox("errors", &_showError);
        ImGui::SameLine();
        if (ImGui::Button("clear")) engine::Log::ClearRecent();
        ImGui::Separator();
        ImGui::BeginChild("lines", {0, 0}, false, ImGuiWindowFlags_HorizontalScrollbar);
        std::vector<ColoredPiece> pieces;
        for (const engine::LogLine& line : engine::Log::Recent()) {
            bool shown = line.Level == engine::LogLevel::Info      ? _showInfo
                         : line.Level == engine::LogLevel::Warning ? _showWarning
                                                                   : _showError;
            // An empty filter passes every line. The match is case-sensitive and runs on the raw
            // text, colour tags included.
            if (!shown || (_filter[0] && line.Text.find(_filter) == std::string::npos)) continue;
            ImU32 base = line.Level == engine::LogLevel::Error     ? IM_COL32(255, 90, 90, 255)
                         : line.Level == engine::LogLevel::Warning ? IM_COL32(255, 200, 80, 255)
                                                                   : IM_COL32(220, 220, 220, 255);
            SplitColorTags(line.Text, pieces);
            bool first = true;
            for (auto& p : pieces) {
                // Joins the pieces of one log line without a gap. The first piece must skip this,
                // or it would continue the previous log line.
                if (!first) ImGui::SameLine(0, 0);
                first = false;
                ImGui::PushStyleColor(ImGuiCol_Text, p.Color ? p.Color : base);
                // Log text may contain percent signs, so it must not be used as a format. The end
                // pointer is needed because a piece is a view with no terminator of its own.
                ImGui::TextUnformatted(p.Text.data(), p.Text.data() + p.Text.size());
                ImGui::PopStyleColor();
            }
            // A line that is empty or holds only tags still takes up a row.
            if (pieces.empty()) ImGui::TextUnformatted("");
        }
        // Follows new lines while the view is at the bottom.
        if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 4) ImGui::SetScrollHereY(1.0f);
        ImGui::EndChild();
    }
    ImGui::End();
}

void DevTools::ObjectNode(engine::GameObject& o) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (o.GetTransform().ChildCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (&o == _selected.Get()) flags |= ImGuiTreeNodeFlags_Selected;
    if (!o.ActiveInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(140, 140, 140, 255));
    // The object's address is the node's identity, so objects with the same name open and close
    // separately.
    bool open = ImGui::TreeNodeEx(&o, flags, "%s", o.Name().c_str());
    if (!o.ActiveInHierarchy()) ImGui::PopStyleColor();
    // Refers to the last item drawn, so it has to be asked before the children add their own
    // nodes.
    if (ImGui::IsItemClicked()) {
        _selected = &o;
        _editError.clear();
    }
    if (open) {
        for (auto* child : o.GetTransform().Children()) ObjectNode(child->Owner());
        ImGui::TreePop();
    }
}

namespace {

// Fields hold floats: shown through a double they read 0.30000001192092896. Seven digits is
// all a float has.
void ShortFloats(nlohmann::json& j) {
    if (j.is_number_float()) {
        char text[32];
        std::snprintf(text, sizeof text, "%.7g", j.get<double>());
        // Parsing the short text back gives the double nearest to it, so 0.30000001192092896
        // becomes "0.3" and is then dumped as 0.3.
        j = std::strtod(text, nullptr);
    } else if (j.is_structured()) {
        for (auto& item : j) ShortFloats(item);
    }
}

} // namespace

void DevTools::ComponentFields(engine::Component& c) {
    const engine::TypeInfo* type = engine::ComponentRegistry::Find(std::type_index(typeid(c)));
    std::string name = type ? type->Name : std::string("(unregistered)");
    // Components share labels such as "##enabled" and may share field names; the address keeps
    // their widgets apart.
    ImGui::PushID(&c);
    bool enabled = c.Enabled();
    if (ImGui::Checkbox("##enabled", &enabled)) c.SetEnabled(enabled);
    ImGui::SameLine();
    // The type is tested after the header is drawn, so an unregistered component still shows its
    // name line and its checkbox.
    if (ImGui::CollapsingHeader(name.c_str(), ImGuiTreeNodeFlags_DefaultOpen) && type && type->SelfOf) {
        EachField(type, type->SelfOf(&c), [&](const engine::FieldInfo& f, void* self) {
            // The text is rebuilt from the live field every frame. While a box is being edited
            // ImGui keeps its own copy, so typing is not overwritten. A field without Save shows
            // an empty box.
            char buf[256];
            std::string now;
            if (f.Save) {
                nlohmann::json value = f.Save(self);
                ShortFloats(value);
                now = value.dump();
            }
            std::snprintf(buf, sizeof buf, "%s", now.c_str());
            ImGui::SetNextItemWidth(-140);
            if (ImGui::InputText(f.Name.c_str(), buf, sizeof buf, ImGuiInputTextFlags_EnterReturnsTrue))
                Apply(c, f.Name, buf);
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s (Enter applies)", f.Kind.c_str());
        });
    }
    ImGui::PopID();
}

bool DevTools::Apply(engine::Component& c, std::string_view field, std::string_view json) {
    if (SetFieldFromJson(c, field, json, _editError)) {
        _editError.clear();
        return true;
    }
    // Puts the field name before the reason, as in "Speed: not JSON", because the inspector shows
    // one error line for the whole object.
    _editError = std::string(field) + ": " + _editError;
    return false;
}

bool DevTools::Edit(engine::Component& c, std::string_view field, std::string_view json, std::string& error) {
    SetEnabled(true);
    _inspector = true;
    _selected = &c.Owner();
    bool ok = Apply(c, field, json);
    // Apply has just set or cleared _editError, so error comes back empty on success.
    error = _editError;
    return ok;
}

void DevTools::Inspector(engine::World& world) {
    // 470 is the width of 460 plus a margin of 10: on a display 1280 wide the window spans 810 to
    // 1270.
    ImGui::SetNextWindowPos({ImGui::GetIO().DisplaySize.x - 470, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({460, 600}, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Inspector", &_inspector)) {
        if (ImGui::Button(_paused ? "resume" : "pause")) _paused = !_paused;
        ImGui::SameLine();
        ImGui::BeginDisabled(!_paused);
        if (ImGui::Button("step one frame")) _step = true;
        ImGui::EndDisabled();
        ImGui::Separator();
        ImGui::BeginChild("tree", {0, ImGui::GetContentRegionAvail().y * 0.45f}, true);
        for (auto& scene : world.Scenes()) {
            if (scene->Roots().empty()) continue;
            if (ImGui::TreeNodeEx(scene.get(), ImGuiTreeNodeFlags_DefaultOpen, "scene %s", scene->Name().c_str())) {
                for (auto* root : scene->Roots()) ObjectNode(*root);
                ImGui::TreePop();
            }
        }
        ImGui::EndChild();
        // The selection is kept between frames while the world runs, so it is checked again here
        // before each use.
        if (engine::GameObject* o = _selected.Get(); o && !o->IsDestroyed()) {
            ImGui::Text("%s", o->Path().c_str());
            bool active = o->ActiveSelf();
            if (ImGui::Checkbox("active", &active)) o->SetActive(active);
            if (!_editError.empty()) ImGui::TextColored({1, 0.4f, 0.4f, 1}, "%s", _editError.c_str());
            for (auto& c : o->Components()) ComponentFields(*c);
        }
    }
    ImGui::End();
}

} // namespace client
