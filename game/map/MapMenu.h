#pragma once
#include <string>

namespace engine {
class Button;
}

// The part of the interface both maps drive: the menu panel with the day, the fuel on hand,
// the fuel a route needs and the travel button. The level canvas is the menu of its scene.
class MapMenu {
public:
    // The menu of the canvas created last; none in a scene without one.
    static MapMenu* Current() { return _current; }

    // Shows the menu panel with the day's text.
    virtual void ShowMenu(const std::string& day) = 0;
    // The maps listen to its clicks and make it take none while a price is unknown.
    virtual engine::Button* TravelButton() const = 0;
    // The travel button and its backdrop.
    virtual void ShowTravel(bool shown) = 0;
    virtual void SetFuelCount(int fuel) = 0;
    // The linear map uses no fuel: its box goes.
    virtual void HideFuel() = 0;
    virtual void SetFuelRequire(int fuel) = 0;

protected:
    MapMenu() = default;
    ~MapMenu() { UnregisterMenu(); }
    MapMenu(const MapMenu&) = delete;
    MapMenu& operator=(const MapMenu&) = delete;

    void RegisterMenu() { _current = this; }
    void UnregisterMenu() {
        if (_current == this) _current = nullptr;
    }

private:
    static inline MapMenu* _current = nullptr;
};
