/*
 * Loads a small scene from JSON text through ContentLoader and checks the live components it
 * leaves in the test world. Plain fields must arrive with their written values, and a component
 * that names another object must end up pointing at the component on it. Nothing is stepped
 * between loading and checking, so what is read is the state right after the load.
 */
#include "engine/graph/PointGraph.h"
#include "engine/log/Log.h"
#include "engine/scene/ContentLoader.h"
#include "engine/spline/PathGenerator.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplineProjector.h"
#include "support/TestWorld.h"

namespace {

using SplineContentTest = dmtest::WorldTest;

// The map scene wires its route line, rider and graph from content by field name.
TEST_F(SplineContentTest, MapPiecesLoadFromAScene) {
    // "PlayerPath" is used by the follower and the projector as an object name, while their Path
    // fields hold a pointer to the Spline on that object.
    auto doc = nlohmann::json::parse(R"({"objects": [
      {"name": "PlayerPath", "components": [
        {"type": "Spline", "Type": "Linear", "Space": "Local", "SampleRate": 4,
         "Points": [{"Position": [0, 0, 0]}, {"Position": [0, 0, 8], "Size": 2}]},
        {"type": "PathGenerator", "Width": 0.5, "Slices": 8, "ClipFrom": 0, "ClipTo": 0.5}]},
      {"name": "Player", "components": [
        {"type": "SplineFollower", "Spline": "PlayerPath", "Follow": false, "FollowSpeed": 4,
         "ApplyRotation": false},
        {"type": "SplineProjector", "Spline": "PlayerPath"}]},
      {"name": "Graph", "components": [
        {"type": "PointGraph", "Name": "Map", "SearchTag": "Placer", "MaxDistance": 7.5,
         "ScanOnStart": false}]}
    ]})");
    auto& scene = W().CreateScene("map");
    engine::ContentLoader::LoadScene(W(), scene, doc, "map.scene.json");
    // Checked first, and without stopping, so a failed load prints each logged error before the
    // later checks fail.
    for (const auto& line : engine::Log::Recent()) EXPECT_NE(line.Level, engine::LogLevel::Error) << line.Text;

    auto* spline = W().FindObject("PlayerPath")->GetComponent<engine::Spline>();
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(spline->Type, engine::SplineType::Linear);
    EXPECT_EQ(spline->PointSpace, engine::Space::Local);
    // Stops the test here on a wrong count, as the next lines index into Points.
    ASSERT_EQ(spline->PointCount(), 2);
    EXPECT_FLOAT_EQ(spline->Points[1].Size, 2.0f);
    EXPECT_FLOAT_EQ(spline->Points[0].Normal.y, 1.0f); // left out: the default
    // One straight piece from z 0 to z 8.
    EXPECT_DOUBLE_EQ(spline->Length(), 8.0);

    auto* gen = W().FindObject("PlayerPath")->GetComponent<engine::PathGenerator>();
    EXPECT_EQ(gen->Path, spline);
    EXPECT_EQ(gen->Mesh().Positions.size(), 10u);

    auto* follower = W().FindObject("Player")->GetComponent<engine::SplineFollower>();
    EXPECT_EQ(follower->Path, spline);
    EXPECT_FALSE(follower->Follow);
    EXPECT_FLOAT_EQ(follower->FollowSpeed, 4.0f);
    EXPECT_EQ(W().FindObject("Player")->GetComponent<engine::SplineProjector>()->Path, spline);

    auto* graph = W().FindObject("Graph")->GetComponent<engine::PointGraph>();
    // The lookup goes by the component's Name field, "Map", and not by its object's name, "Graph".
    EXPECT_EQ(engine::PointGraph::Find("Map"), graph);
    EXPECT_EQ(graph->SearchTag, "Placer");
    EXPECT_FLOAT_EQ(graph->MaxDistance, 7.5f);
    EXPECT_FALSE(graph->ScanOnStart);
}

} // namespace
