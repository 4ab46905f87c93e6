/*
 * Reads keyframed clips from JSON, samples them and turns the result into part matrices. A track
 * index picks one part's keys, Sample fills a PartPose from them, and ComposePose lays the poses
 * over the model's rest pose to give local and world matrices. Time wrapping, refusal of bad JSON
 * and weighted blending are checked apart from that path. The tests share no state, just two
 * helpers.
 */
#include "engine/animation/AnimationClip.h"
#include "engine/model/Model.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// EXPECT is used because gtest's ASSERT macros cannot stand in a function that returns a value. A
// refused clip comes back null, with its reason logged.
std::shared_ptr<AnimationClip> Parse(const char* json) {
    std::string error;
    auto clip = AnimationClip::FromJson(nlohmann::json::parse(json), error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

// The dot product of two unit quaternions is the cosine of half the angle between them. The
// absolute value puts q and -q, the same turn, zero degrees apart; the min keeps acos from giving
// NaN when rounding lifts the product above 1.
float AngleDeg(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

} // namespace

TEST(AnimationClip, SamplesPositionLinearlyAndHoldsOutsideTheKeys) {
    // Keys deliberately out of order: the loader sorts them.
    auto clip = Parse(R"({"length": 2, "loop": false, "parts": {"Arm": [
        {"time": 1.5, "position": [0, 3, 0]}, {"time": 0.5, "position": [0, 1, 0]}]}})");
    int track = clip->FindTrack("Arm");
    ASSERT_GE(track, 0);
    struct Case {
        float time, y;
    } cases[] = {{0.0f, 1.0f}, {0.5f, 1.0f}, {1.0f, 2.0f}, {1.25f, 2.5f}, {1.5f, 3.0f}, {2.0f, 3.0f}};
    // At 1.25 s the sample lies 0.75 of the way between the keys at 0.5 and 1.5, so y is 1 + 0.75
    // * 2 = 2.5. Times 0 and 2 take the nearest key.
    for (auto c : cases) {
        PartPose p;
        clip->Sample(track, clip->WrapTime(c.time), p);
        EXPECT_NEAR(p.Position.y, c.y, 1e-5f) << "t=" << c.time;
        EXPECT_EQ(p.Scale, glm::vec3(1.0f)) << "a channel without keys stays at rest";
    }
}

TEST(AnimationClip, SlerpsRotationsBetweenEulerKeys) {
    auto clip = Parse(R"({"length": 1, "parts": {"Head": [
        {"time": 0, "rotation": [0, 0, 0]}, {"time": 1, "rotation": [0, 90, 0]}]}})");
    PartPose p;
    clip->Sample(0, 0.5f, p);
    EXPECT_NEAR(AngleDeg(p.Rotation, Transform::Euler({0, 45, 0})), 0.0f, 0.01f);
    clip->Sample(0, 0.25f, p);
    EXPECT_NEAR(AngleDeg(p.Rotation, Transform::Euler({0, 22.5f, 0})), 0.0f, 0.01f);
    EXPECT_NEAR(glm::length(p.Rotation), 1.0f, 1e-5f);
}

TEST(AnimationClip, WrapTimeLoopsOrClamps) {
    struct Case {
        bool loop;
        float in, out;
    } cases[] = {
        {true, 2.5f, 0.5f}, {true, -0.5f, 1.5f}, {true, 4.0f, 0.0f}, {false, 2.5f, 2.0f}, {false, -1.0f, 0.0f}};
    // With a length of 2, a looping -0.5 must come out as 1.5, not as the negative remainder fmod
    // would give, and 4.0 lands exactly on the start.
    for (auto c : cases) {
        AnimationClip clip;
        clip.Length = 2.0f;
        clip.Loop = c.loop;
        EXPECT_NEAR(clip.WrapTime(c.in), c.out, 1e-5f) << (c.loop ? "loop " : "once ") << c.in;
    }
}

TEST(AnimationClip, MalformedClipsAreRefusedWithTheirReason) {
    struct Case {
        const char* json;
        const char* reason;
    } cases[] = {
        {R"({"length": 1})", "parts"},
        {R"({"length": 0, "parts": {}})", "positive"},
        {R"({"parts": {"A": {"time": 0}}})", "list"},
        {R"({"parts": {"A": [{"rotation": [0, 0, 0]}]}})", "time"},
        {R"({"length": 1, "parts": {"A": [{"time": 2, "rotation": [0, 0, 0]}]}})", "outside"},
        {R"({"parts": {"A": [{"time": 0}]}})", "position, rotation or scale"},
        {R"({"parts": {"A": [{"time": 0, "scale": [1, 1]}]}})", "scale must be 3 numbers"},
        {R"({"parts": {}, "events": {"time": 0}})", "\"events\" must be a list"},
        {R"({"parts": {}, "events": [{"calls": []}]})", "event 0: an event needs a time and calls"},
        {R"({"length": 1, "parts": {}, "events": [{"time": 1.5, "calls": []}]})", "event 0: time 1.5"},
        {R"({"parts": {}, "events": [{"time": 0, "calls": [{"type": "Nope", "method": "Go"}]}]})",
         "event 0: call 0: unknown component type 'Nope'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AnimationClip::FromJson(nlohmann::json::parse(c.json), error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " -> " << error;
    }
}

TEST(AnimationClip, PoseOffsetsApplyOnTopOfTheRestPoseThroughTheHierarchy) {
    std::string error;
    auto model = Model::FromJson(nlohmann::json::parse(R"({"parts": [
        {"name": "Shoulder", "pivot": [0, 1, 0]},
        {"name": "Hand", "parent": "Shoulder", "pivot": [0, -0.5, 0]}]})"),
                                 error);
    ASSERT_TRUE(model) << error;
    auto clip =
        Parse(R"({"length": 1, "parts": {"Shoulder": [{"time": 0, "rotation": [-90, 0, 0], "position": [1, 0, 0]}]}})");
    auto tracks = clip->BindTracks(*model);
    // Entries follow the order of the model's parts: Shoulder uses track 0 and Hand, which has no
    // keys, gets -1. The second pose is therefore left as constructed.
    ASSERT_EQ(tracks, (std::vector<int>{0, -1}));
    PartPose poses[2];
    clip->Sample(tracks[0], 0.0f, poses[0]);
    glm::mat4 local[2], world[2];
    ComposePose(*model, poses, local, world);
    // Raising the arm by 90 degrees swings the hand from below the shoulder to in front of it.
    glm::vec3 hand = glm::vec3(world[1][3]);
    // The shoulder sits at pivot plus key position, (1, 1, 0). Turning the hand's offset (0, -0.5,
    // 0) by -90 degrees about x gives (0, 0, 0.5), hence (1, 1, 0.5).
    EXPECT_NEAR(hand.x, 1.0f, 1e-5f);
    EXPECT_NEAR(hand.y, 1.0f, 1e-5f);
    EXPECT_NEAR(hand.z, 0.5f, 1e-5f);
    EXPECT_NEAR(glm::vec3(local[1][3]).y, -0.5f, 1e-5f);
}

TEST(PoseBlend, WeightsAreNormalisedAndRotationsStayUnit) {
    PoseBlend b;
    PartPose a{{0, 0, 0}, Transform::Euler({0, 0, 0}), {1, 1, 1}};
    PartPose c{{0, 4, 0}, Transform::Euler({0, 80, 0}), {3, 3, 3}};
    b.Add(a, 0.75f);
    b.Add(c, 0.25f);
    b.Add(c, 0.0f); // ignored
    PartPose r = b.Result();
    EXPECT_NEAR(r.Position.y, 1.0f, 1e-5f);
    EXPECT_NEAR(r.Scale.x, 1.5f, 1e-5f);
    EXPECT_NEAR(glm::length(r.Rotation), 1.0f, 1e-5f);
    // A normalised weighted sum of these quaternions gives about 19.4 degrees where a slerp gives
    // 20, so the tolerance is a whole degree.
    EXPECT_NEAR(AngleDeg(r.Rotation, Transform::Euler({0, 20, 0})), 0.0f, 1.0f);
    // The same turn written as the opposite quaternion must not cancel out.
    PoseBlend flipped;
    flipped.Add(c, 0.5f);
    PartPose neg = c;
    neg.Rotation = -c.Rotation;
    // Half of q plus half of -q is zero, which cannot be normalised, so the blend has to bring
    // both to one sign first.
    flipped.Add(neg, 0.5f);
    EXPECT_NEAR(AngleDeg(flipped.Result().Rotation, c.Rotation), 0.0f, 0.01f);
}
