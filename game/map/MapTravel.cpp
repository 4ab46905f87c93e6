// The travel half of the world map: selection, the priced route, the ride and the arrival.
#include "engine/graph/PointGraph.h"
#include "engine/spline/PathGenerator.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/feedbacks/FeedbackPlayer.h"
#include "framework/inventory/Inventory.h"
#include "game/core/GameBase.h"
#include "game/core/GameOptions.h"
#include "game/map/Map.h"
#include "game/map/MapMenu.h"
#include "game/map/MapNode.h"
#include "game/map/MapPlace.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// ceil(length / factor) without overflow: a route too long to price (or a factor of 0) costs
// more than any fuel held. The length itself is not rounded (4.0004 costs 3); only a float sum a
// hair over a whole price (a 12-unit route summed to 12.000001) stays at that price.
constexpr double PRICE_SLACK = 1e-5;
int RoutePrice(double length, double factor) {
    double price = std::ceil(length / factor - PRICE_SLACK);
    if (!(price < static_cast<double>(INT_MAX))) return INT_MAX;
    return price < 0.0 ? 0 : static_cast<int>(price);
}
} // namespace

void Map::SetSelectedHandle(MapNode* node, bool select) {
    if (_busy) return;
    if (select) {
        if (node == _selected) return;
        ShowPath(false);
        if (_selected) _selected->SetSelected(false); // comes back here as a deselection
        glm::vec3 from = Player ? Player->GetTransform().Position() : glm::vec3(0.0f);
        glm::vec3 to = node->GetTransform().Position();
        auto alive = LifetimeToken();
        ++_searches;
        engine::RouteService::Of(GetWorld()).StartRoute(_graph, from, to, [this, alive](const engine::Route& route) {
            if (!*alive) return;
            --_searches;
            OnPathComplete(route);
        });
        _selected = node;
        ShowTravel(true);
        // The price on show is an earlier destination's until this answer comes.
        if (engine::Button* travel = MapMenu::Current() ? MapMenu::Current()->TravelButton() : nullptr)
            travel->Interactable = false;
    } else {
        _selected = nullptr;
        ShowPath(false);
        ShowTravel(false);
    }
}

int Map::PriceOf(const engine::Route& route) const {
    return route.Nodes.size() <= 2 ? MIN_FUEL : RoutePrice(route.Length, FUEL_FACTOR);
}

int Map::PriceTo(const MapNode& node) const {
    if (!_graph) return NO_ROUTE_PRICE;
    glm::vec3 from = Player ? Player->GetTransform().Position() : glm::vec3(0.0f);
    return PriceOf(_graph->Search(from, node.GetTransform().Position()));
}

void Map::OnPathComplete(const engine::Route& p) {
    if (_busy) return;
    const size_t n = p.Nodes.size();
    if (PlayerPath) {
        std::vector<engine::SplinePoint> points;
        points.reserve(n);
        for (size_t i = 0; i < n && i < p.Positions.size(); ++i) points.push_back({p.Positions[i], {0, 1, 0}, 1.0f});
        PlayerPath->SetPoints(points, engine::Space::World);
    }
    _fuelRequire = PriceOf(p);
    // The answer may come after a deselection.
    if (_selected) _selected->SetGaz(_fuelRequire, _fuelCount);
    if (MapMenu* menu = MapMenu::Current()) {
        if (engine::Button* travel = menu->TravelButton())
            travel->Interactable = !Pricing() && _fuelCount >= _fuelRequire;
        menu->SetFuelRequire(_fuelRequire);
    }
    if (_playerPathGenerator) {
        engine::PathGenerator* line = _playerPathGenerator;
        line->SetClipRange(0.0, 0.0);
        engine::Tween::Float([line] { return static_cast<float>(line->ClipTo); },
                             [line](float v) { line->SetClipRange(line->ClipFrom, v); }, 1.0f, 0.8f)
            .SetTarget(&line->Owner())
            .OnStart([this] { ShowPath(true); });
    }
}

void Map::OnTravel() { OnClick(_selected); }

void Map::OnClickHandle(MapNode* node) {
    if (_busy || !_selected || !node || Pricing() || _fuelCount < _fuelRequire) return;
    ShowTravel(false);
    GameOptions::LevelMap = node->Owner().Name();
    GameOptions::LevelMapSet = true;
    // The node itself is stored, not only its name: places of one kind stay apart. Near the top
    // the day's end also stores the road on to the next map.
    auto at = std::find(_mapNodes.begin(), _mapNodes.end(), node);
    if (at != _mapNodes.end()) {
        const float z = node->GetTransform().Position().z;
        int ahead = 0;
        for (auto* n : _mapNodes)
            if (n->GetTransform().Position().z > z) ++ahead;
        MapPlace next{GameOptions::Seed(), Seed, static_cast<int>(at - _mapNodes.begin()), 0, _entry};
        if (ahead < JOIN_AHEAD) {
            next = MapPlace{GameOptions::Seed(), MapPlace::NextSeed(Seed), 0, 1, node->Owner().Name()};
            engine::Log::Info("<color=#FFA100>[map]</color> " + next.Entry +
                              " is near the top of the map: the road goes on to the next map");
        }
        GameOptions::LevelMapPlace = next.Format();
    } else {
        GameOptions::LevelMapPlace.clear();
    }
    node->RaisePoint();
    _busy = true;
    for (auto* n : _nodes) n->SetActive(false);
    if (_playerFollower) {
        _playerFollower->SetPercent(0.0);
        _playerFollower->Follow = true;
        _playerFollower->SetEnabled(true);
    }
    if (BikeFeedback) BikeFeedback->PlayFeedbacks(GetTransform().Position(), 1.0f);
}

void Map::OnPlayerReach(double) {
    if (!_busy) return; // the follower only rides once travel has started
    if (_targetInventory) GameOptions::LevelFuelBalance = _fuelRequire - MIN_FUEL;
    _busy = false;
    if (BikeFeedback) BikeFeedback->StopFeedbacks();
    if (_selected) GameBase::LoadLevel("level_" + _selected->Owner().Name());
}
