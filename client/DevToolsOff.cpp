// The browser build has no developer windows (and links no ImGui): the tools never open, and
// the game's calls into them find nothing to do.
#include "client/DevTools.h"

namespace client {

DevTools::~DevTools() = default;

bool DevTools::Init(SDL_Window*, SDL_GLContext, std::string& error) {
    error.clear();
    return false;
}

bool DevTools::HandleEvent(const SDL_Event&) { return false; }
void DevTools::Frame(engine::World&, double, int, int) {}
void DevTools::Open(std::string_view) {}

bool DevTools::Edit(engine::Component& component, std::string_view field, std::string_view json, std::string& error) {
    return SetFieldFromJson(component, field, json, error);
}

bool DevTools::TakeStep() { return false; }

} // namespace client
