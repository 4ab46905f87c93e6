/*
 * Checks how the game switches the fog and outline features of the active render pipeline. Calls
 * go from GameOptions through RenderPipelineUtils, which finds a renderer feature by part of its
 * name or by its type, and the tests then read the feature's state back. The lookup depends on
 * shared state: the current pipeline, and an outcome settled at first use that holds for the rest
 * of the run. The later tests put in pipelines of their own to show the search order and the
 * failure path.
 */
#include "GameCoreFixture.h"

#include "engine/random/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/RenderPipelineUtils.h"

#include <set>

namespace gamecore_test {
namespace {

using engine::RendererFeature;
using engine::RenderPipeline;

class FogOutlineTest : public GameCoreTest {
protected:
    // The fallback is false, so a feature that cannot be found reads as off.
    static bool On(const char* name) { return RenderPipelineUtils::IsRendererFeatureActive(name, false); }
    // "G.D." style: which of Green, Blue, Dark, Red are on.
    static std::string FogState() {
        std::string s;
        // n[3] is the first letter after "Fog", so FogGreen gives 'G'. An inactive fog leaves a
        // dot in its place, which keeps each colour at a fixed position in the string.
        for (const char* n : {"FogGreen", "FogBlue", "FogDark", "FogRed"}) s += On(n) ? n[3] : '.';
        return s;
    }
};

TEST_F(FogOutlineTest, ActivateFogSwitchesOnOnlyTheChosenFog) {
    struct Case {
        GameLevelFog fog;
        const char* name;
        const char* state;
    };
    const Case cases[] = {
        {GameLevelFog::Green, "Green", "G..."}, {GameLevelFog::Blue, "Blue", ".B.."},
        {GameLevelFog::Dark, "Dark", "..D."},   {GameLevelFog::Red, "Red", "...R"},
        {GameLevelFog::None, "None", "...."},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Start from every fog on, so a switch-off that is missing shows.
        for (const char* n : {"FogGreen", "FogBlue", "FogDark", "FogRed"})
            RenderPipelineUtils::SetRendererFeatureActive(n, true);
        engine::Log::ClearRecent();
        // The returned name is the fog that was chosen, which matters most for Random, where the
        // caller cannot know it beforehand.
        EXPECT_EQ(GameOptions::ActivateFog(c.fog), c.name);
        EXPECT_EQ(FogState(), c.state);
        EXPECT_TRUE(engine::Log::Contains(std::string("<color=#FFA100>[settings]</color> Fog: ") + c.name));
    }
    EXPECT_FALSE(On("Outline")); // fog leaves the outline alone
}

TEST_F(FogOutlineTest, RandomFogFollowsTheGeneratorState) {
    // The order matters: the draw, taken modulo 4, is an index into this list. A draw of 6 would
    // give index 2, "Dark".
    const char* names[] = {"Green", "Blue", "Dark", "Red"};
    for (int seed : {1, 7, 42, 2024}) {
        engine::SeededRandom expectGen(seed);
        std::string expected = names[expectGen.Next(400) % 4];
        // Two generators with the same seed are needed because a draw moves a generator on. Using
        // one of them twice would compare two different draws.
        engine::SeededRandom a(seed), b(seed);
        std::string first = GameOptions::ActivateFog(GameLevelFog::Random, &a);
        EXPECT_EQ(first, expected) << seed;
        EXPECT_EQ(GameOptions::ActivateFog(GameLevelFog::Random, &b), first) << seed;
        EXPECT_EQ(FogState().find_first_not_of('.'), FogState().find_last_not_of('.')); // exactly one on
    }
}

TEST_F(FogOutlineTest, RandomFogWithoutAGeneratorVaries) {
    std::set<std::string> seen;
    // Stops as soon as a second name turns up. The limit of 64 makes a choice that never varies
    // fail the check below instead of looping for ever.
    for (int i = 0; i < 64 && seen.size() < 2; ++i) seen.insert(GameOptions::ActivateFog(GameLevelFog::Random));
    EXPECT_GE(seen.size(), 2u);
    for (auto& s : seen) EXPECT_TRUE(s == "Green" || s == "Blue" || s == "Dark" || s == "Red") << s;
}

TEST_F(FogOutlineTest, ActivateOutlineLogsThenSwitches) {
    GameOptions::ActivateOutline(true);
    EXPECT_TRUE(On("Outline"));
    GameOptions::ActivateOutline(false);
    EXPECT_FALSE(On("Outline"));
    // The helper returns lines oldest first, so comparing the whole list checks the order and also
    // that each call wrote one line.
    auto lines = LinesStartingWith("<color=#FFA100>[settings]</color> Outline: ");
    EXPECT_EQ(lines, (std::vector<std::string>{"<color=#FFA100>[settings]</color> Outline: True",
                                               "<color=#FFA100>[settings]</color> Outline: False"}));
}

TEST_F(FogOutlineTest, LookupsTakeTheFirstSubstringMatchInRendererThenFeatureOrder) {
    // The first renderer holds a name that only contains "Outline", while the exact name sits in
    // the second. This layout tells a substring search in order apart from one that prefers exact
    // names.
    auto asset = std::make_shared<engine::RenderPipelineAsset>("Test");
    auto& first = asset->AddRendererData("First");
    first.Features.push_back(nullptr); // an empty slot is skipped
    first.Features.push_back(std::make_shared<engine::OutlineFeature>("OutlineThick"));
    auto& second = asset->AddRendererData("Second");
    second.Features.push_back(std::make_shared<engine::OutlineFeature>("Outline"));
    second.Features.push_back(std::make_shared<engine::FogFeature>("FogGreen", engine::Color(0, 1, 0), 0.1f));
    RenderPipeline::SetCurrent(asset);

    // The expected feature is at index 1 because the empty slot takes index 0.
    EXPECT_EQ(RenderPipelineUtils::GetRendererFeature("Outline"), first.Features[1].get());
    EXPECT_EQ(RenderPipelineUtils::GetRendererFeature("Thick"), first.Features[1].get());
    EXPECT_EQ(RenderPipelineUtils::GetRendererFeature("outline"), nullptr); // case matters
    EXPECT_EQ(RenderPipelineUtils::GetRendererFeature<engine::FogFeature>(), second.Features[1].get());

    // Only the first match is switched, so the exactly named feature in the second renderer stays
    // off.
    GameOptions::ActivateOutline(true);
    EXPECT_TRUE(first.Features[1]->IsActive());
    EXPECT_FALSE(second.Features[0]->IsActive());

    // When nothing matches, the answer is the fallback passed in, whichever value that is.
    EXPECT_TRUE(RenderPipelineUtils::IsRendererFeatureActive("Nothing", true));
    EXPECT_FALSE(RenderPipelineUtils::IsRendererFeatureActive("Nothing", false));
    RenderPipelineUtils::SetRendererFeatureActive("Nothing", true); // no effect, no error
    // Switches by type, with no name involved. The one fog feature here is in the second renderer,
    // so the search has to go past the first.
    RenderPipelineUtils::SetRendererFeatureActive<engine::FogFeature>(true);
    EXPECT_TRUE(second.Features[1]->IsActive());
    EXPECT_TRUE(RenderPipelineUtils::IsRendererFeatureActive<engine::FogFeature>(false));

    // An explicit asset is read instead of the active one.
    auto other = RenderPipeline::CreateDefault();
    // This asset was never made current, so the name found below can only come from the pointer
    // passed in.
    ASSERT_TRUE(RenderPipelineUtils::GetRendererDataList(other.get()));
    EXPECT_EQ(RenderPipelineUtils::GetRendererDataList(other.get())->front()->Name, "ForwardRenderer");
}

TEST_F(FogOutlineTest, APipelineWithoutARendererDataListLogsOnceAndFindsNothingForTheRun) {
    const std::string error = "RenderPipelineUtils reflection cache build failed. Maybe the API has changed? \n";
    auto bare = std::make_shared<engine::RenderPipelineAsset>("Bare", false);
    RenderPipeline::SetCurrent(bare);

    // The fog's name is still returned although there is no feature to switch, so callers get a
    // normal answer on a pipeline like this.
    EXPECT_EQ(GameOptions::ActivateFog(GameLevelFog::Green), "Green");
    GameOptions::ActivateOutline(true);
    EXPECT_TRUE(RenderPipelineUtils::IsRendererFeatureActive("Outline", true));
    EXPECT_EQ(RenderPipelineUtils::GetRendererDataList(), nullptr);

    // Settled at first use: a good pipeline later still finds nothing, and the
    // error was written once.
    RenderPipeline::Reset();
    GameOptions::ActivateOutline(true);
    // The outline call just above had no effect on the fresh default pipeline, because the earlier
    // failure still holds.
    EXPECT_FALSE(RenderPipeline::Current()->RendererDataList()->front()->Features.back()->IsActive());
    int errors = 0;
    // Compares only the start of each line, so text that follows the fixed message does not
    // matter.
    for (auto& line : engine::Log::RecentTexts()) errors += line.rfind(error, 0) == 0 ? 1 : 0;
    EXPECT_EQ(errors, 1);
}

TEST_F(FogOutlineTest, NoActivePipelineIsTheSameFailure) {
    RenderPipeline::SetCurrent(nullptr);
    EXPECT_EQ(RenderPipelineUtils::GetRendererFeature("Outline"), nullptr);
    EXPECT_FALSE(RenderPipelineUtils::RenderDataListAvailable());
    // Both calls above run into the missing pipeline, yet the error is written once.
    EXPECT_EQ(engine::Log::Count("RenderPipelineUtils reflection cache build failed."), 1u);
}

TEST_F(FogOutlineTest, FogNamesParseFromContent) {
    // Starts from a different value, so the check proves that the parse wrote its result.
    GameLevelFog fog = GameLevelFog::Random;
    ASSERT_TRUE(engine::EnumNames::Parse("Dark", fog));
    EXPECT_EQ(fog, GameLevelFog::Dark);
    EXPECT_EQ(GameLevelFogName(GameLevelFog::Red), "Red");
    // Pins the number behind the name, so that inserting or reordering enumerators is noticed.
    EXPECT_EQ(static_cast<int>(GameLevelFog::Dark), 5);
}

} // namespace
} // namespace gamecore_test
