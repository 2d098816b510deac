// Motion clips: keyed child poses played by the clip player of the same clip name, looping,
// starting from where a child was, resetting what a clip does not key, and the refusals of
// the file format.
#include "runtime/animation/motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/animation.h"
#include "runtime/animation/motion_file.h"
#include "runtime/core/log.h"
#include "runtime/core/world.h"

namespace bl {
namespace {

// Motion sets are parsed from JSON, installed in a shared library and played by an Animation,
// whose motion field picks the set and whose clip name picks the clip in it. Track paths are
// followed from the animated object down through its children, with an empty path meaning the
// object itself. The playback tests install a set, call Play, step the world and compare child
// transforms with values worked out from the keys below. The file tests need no world: they check
// the parser's error text, and that a folder read keeps the good sets when one is refused.
const char* kSet = R"({"clips": {
  "run":  {"length": 0.8, "loop": true, "tracks": [
            {"path": "Body/Arm", "rotation": [[0, 40, 0, 0], [0.4, -40, 0, 0], [0.8, 40, 0, 0]]},
            {"path": "Body", "position": [[0, 0, 0, 0], [0.4, 0, 1, 0], [0.8, 0, 0, 0]]}]},
  "idle": {"length": 1, "loop": true, "tracks": [
            {"path": "", "scale": [[0, 1, 1, 1], [1, 2, 2, 2]]}]},
  "open": {"length": 0.5, "tracks": [
            {"path": "Body", "position": [[0.5, 0, 3, 0]]},
            {"path": "Body/Arm", "rotation": [[0.5, 0, 0, -90]]}]},
  "beat": {"length": 0.25, "loop": true, "tracks": [
            {"path": "Body", "position": [[0, 0, 0, 0], [0.25, 0, 2, 0]]}]}
}})";

// A refused text fails the test but does not stop it, so an empty set is returned instead of
// reading an optional that holds nothing.
MotionSet parsed(const char* text, const std::string& name = "Test") {
    std::string error;
    std::optional<MotionSet> set = parseMotionSet(text, "animations/Test.json", name, error);
    EXPECT_TRUE(set) << error;
    return set ? std::move(*set) : MotionSet{};
}

// Builds skin, Body and Arm so that the paths "Body" and "Body/Arm" resolve from the skin. The
// library is shared state outside the world: it is filled before a clip plays and cleared in the
// destructor, or the next test would still find this set. Body at the origin and Arm unturned are
// the scene pose that unkeyed parts return to.
struct Motion : ::testing::Test {
    World world;
    GameObject* skin = nullptr;
    Transform* body = nullptr;
    Transform* arm = nullptr;
    Animation* anim = nullptr;

    Motion() {
        MotionSets sets;
        sets.emplace("Test", parsed(kSet));
        MotionLibrary::install(std::move(sets));
        skin = &world.createObject("skin");
        body = &world.createObject("Body", &skin->transform()).transform();
        arm = &world.createObject("Arm", body).transform();
        body->setLocalPosition({0.0f, 0.0f, 0.0f});
        anim = &skin->addComponent<Animation>();
        anim->clips = {"idle", "run", "open", "beat"};
        // The last length makes "beat" 1 s long for the player while its keys span 0.25 s, which
        // the short loop test relies on.
        anim->clipLengths = {1.0f, 0.8f, 0.5f, 1.0f};
        anim->loopingClips = {"idle", "run", "beat"};
        anim->motion = "Test";
        world.step(0.0f);
    }
    ~Motion() override { MotionLibrary::clear(); }
    void seconds(float s) {
        for (int i = 0, n = static_cast<int>(std::lround(s / 0.02f)); i < n; ++i) world.step(0.02f);
    }
    // Compares rotations by the angle between them, since different Euler triples can describe the
    // same turn.
    static float turnBetween(Quaternion a, Vector3 euler) {
        return Quaternion::Angle(a, Quaternion::Euler(euler));
    }
};

TEST_F(Motion, ClipMovesItsChildrenToTheKeyedPoseAtTheKeyedTimeAndLoops) {
    struct Step {
        float advance;  // seconds since the previous row
        float armX, bodyY;
    };
    // The arm swings 80 degrees and the body rises 1 in each 0.4 s half of the lap. At 0.3 s into
    // the second lap that gives 40 - 80 * 0.75 = -20 and 0.75, and a further 0.8 s is one whole
    // lap, so the last row repeats those values.
    const Step steps[] = {
        {0.0f, 40.0f, 0.0f},   {0.2f, 0.0f, 0.5f},   {0.2f, -40.0f, 1.0f},
        {0.2f, 0.0f, 0.5f},    {0.2f, 40.0f, 0.0f},  // one lap: back at the first keys
        {0.3f, -20.0f, 0.75f}, {0.8f, -20.0f, 0.75f}};
    ASSERT_TRUE(anim->Play("run"));
    float at = 0.0f;
    for (const Step& s : steps) {
        seconds(s.advance);
        at += s.advance;
        EXPECT_NEAR(turnBetween(arm->localRotation(), {s.armX, 0.0f, 0.0f}), 0.0f, 0.05f)
            << "at " << at;
        EXPECT_NEAR(body->localPosition().y, s.bodyY, 1e-3f) << "at " << at;
    }
}

TEST_F(Motion, ShortLoopRepeatsInsideTheLongerPlayerClip) {
    anim->Play("beat");  // the keys repeat every 0.25 s of the player's 1 s clip
    // 0.1 s into a 0.25 s rise to 2 is 0.8. The later looks, at 0.6 s and 1.1 s, fall on the same
    // point of the key loop.
    seconds(0.1f);
    EXPECT_NEAR(body->localPosition().y, 0.8f, 1e-3f);
    seconds(0.5f);
    EXPECT_NEAR(body->localPosition().y, 0.8f, 1e-3f);
    seconds(0.5f);
    EXPECT_NEAR(body->localPosition().y, 0.8f, 1e-3f) << "past the player's own wrap at 1 s";
}

TEST_F(Motion, ANewClipStartsFromWhereTheChildIsAndResetsWhatItDoesNotKey) {
    anim->Play("run");
    seconds(0.4f);  // body up at 1, arm at -40
    anim->Play("open");
    // "open" has a single key per track, at 0.5 s, so the blend starts from the pose "run" left.
    // 13 frames are 0.26 / 0.5 = 0.52 of the way: the body is at 1 + 2 * 0.52 = 2.04, and the arm
    // keeps 0.48 of its -40 about X and has 0.52 of the -90 about Z.
    seconds(0.26f);
    EXPECT_NEAR(body->localPosition().y, 2.04f, 1e-3f) << "halfway from 1 to 3, and a frame on";
    EXPECT_NEAR(turnBetween(arm->localRotation(), {-40.0f * 0.48f, 0.0f, -90.0f * 0.52f}), 0.0f,
                0.5f);
    seconds(0.3f);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(body->localPosition().y, 3.0f, 1e-4f) << "a finished clip rests on its last keys";
    EXPECT_NEAR(turnBetween(arm->localRotation(), {0.0f, 0.0f, -90.0f}), 0.0f, 0.05f);

    // The reset happens within Play itself, as no frame runs before the next two checks.
    anim->Play("idle");  // keys only the object's own scale
    EXPECT_NEAR(body->localPosition().y, 0.0f, 1e-6f) << "the body goes back to the scene's pose";
    EXPECT_NEAR(turnBetween(arm->localRotation(), {0.0f, 0.0f, 0.0f}), 0.0f, 0.05f);
    seconds(0.5f);
    EXPECT_NEAR(skin->transform().localScale().x, 1.5f, 1e-3f);
    anim->Stop();
    seconds(0.2f);
    EXPECT_NEAR(skin->transform().localScale().x, 1.5f, 1e-3f) << "a stopped clip leaves the pose";
}

TEST_F(Motion, MissingChildrenAndSetsAreOneLineEachAndMoveNothing) {
    // Two tracks of the missing "Body/Leg" are keyed, position and rotation, yet the child is
    // reported once. Installing this set replaces the fixture's, and the skin picks it up by the
    // same name on its next Play.
    MotionSets sets;
    sets.emplace("Test", parsed(R"({"clips": {"run": {"length": 0.8, "loop": true, "tracks": [
        {"path": "Body/Leg", "position": [[0, 0, 1, 0]], "rotation": [[0, 10, 0, 0]]},
        {"path": "Body", "position": [[0, 0, 5, 0]]}]}}})"));
    MotionLibrary::install(std::move(sets));
    Animation& other = world.createObject("other").addComponent<Animation>();
    other.clips = {"run"};
    other.motion = "Elsewhere";
    LogCapture log;
    anim->Play("run");
    other.Play("run");
    seconds(0.1f);
    // Another clip in between makes the second "run" a real restart, because playing the current
    // clip again would just let it run on. The missing child is still not reported again.
    anim->Play("idle");
    anim->Play("run");
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[0].find("\"skin\": motion \"Test\": no child \"Body/Leg\""),
              std::string::npos)
        << log.lines()[0];
    EXPECT_NE(log.lines()[1].find("\"Elsewhere\": no such set"), std::string::npos)
        << log.lines()[1];
    EXPECT_NEAR(body->localPosition().y, 5.0f, 1e-6f) << "the children that exist still move";

    // An installed library without the named set earns a log line, as "Elsewhere" did; with no
    // library at all the same kind of name is passed over in silence.
    MotionLibrary::clear();
    LogCapture quiet;
    Animation& headless = world.createObject("headless").addComponent<Animation>();
    headless.clips = {"run"};
    headless.motion = "Test";
    headless.Play("run");
    EXPECT_TRUE(quiet.lines().empty()) << "without a library, motion names are not looked up";
}

TEST(MotionFile, RefusalsNameTheFileThePlaceAndTheFault) {
    struct Case {
        const char* text;
        const char* line;
    };
    // Expected texts give the place as a path of keys and array indexes, so /scale/1/0 is the time
    // of the second key. Two number rows differ in kind: 1e39 is beyond what a float can hold,
    // while -3e38 fits a float but lies outside the range allowed for key values.
    const Case cases[] = {
        {R"({"clip": {}})", "animations/Test.json: /clip: unknown key"},
        {R"({"clips": {}})", "(top level): \"clips\""},
        {R"({"clips": {"a": {"loop": true, "tracks": []}}})", "/clips/a: \"length\""},
        {R"({"clips": {"a": {"length": 0, "tracks": []}}})",
         "/clips/a/length: the length must be above 0"},
        {R"({"clips": {"a": {"length": 1, "loop": 1, "tracks": []}}})",
         "/clips/a/loop: true or false"},
        {R"({"clips": {"a": {"length": 1, "tracks": [{"position": [[0, 1, 2, 3]]}]}}})",
         "/clips/a/tracks/0: \"path\""},
        {R"({"clips": {"a": {"length": 1, "tracks": [{"path": "A//B", "position": [[0, 1, 2, 3]]}]}}})",
         "/clips/a/tracks/0/path: a child path"},
        {R"({"clips": {"a": {"length": 1, "tracks": [{"path": "A"}]}}})",
         "/clips/a/tracks/0: a track keys"},
        {R"({"clips": {"a": {"length": 1, "tracks": [{"path": "A", "turn": [[0, 1, 2, 3]]}]}}})",
         "/clips/a/tracks/0/turn: unknown key"},
        {R"({"clips": {"a": {"length": 1, "tracks": [{"path": "A", "scale": [[0, 1, 2]]}]}}})",
         "/clips/a/tracks/0/scale/0: a key is [time, x, y, z]"},
        {R"({"clips": {"a": {"length": 1, "tracks": [{"path": "A", "scale": [[0, 1, 2, "3"]]}]}}})",
         "/clips/a/tracks/0/scale/0/3: a number"},
        {R"({"clips": {"a": {"length": 1, "tracks": [{"path": "A", "scale": [[0, 1, 2, 1e39]]}]}}})",
         "/clips/a/tracks/0/scale/0/3: the number does not fit"},
        {R"({"clips": {"a": {"length": 1, "tracks": [{"path": "A", "position": [[0, 1, -3e38, 1]]}]}}})",
         "/clips/a/tracks/0/position/0/2: key values must lie within"},
        {R"({"clips": {"a": {"length": 1, "tracks": [{"path": "A", "scale": [[1.5, 1, 1, 1]]}]}}})",
         "/clips/a/tracks/0/scale/0/0: a key's time must lie within"},
        {R"({"clips": {"a": {"length": 1, "tracks": [{"path": "A", "scale": [[0.5, 1, 1, 1], [0.5, 2, 2, 2]]}]}}})",
         "/clips/a/tracks/0/scale/1/0: key times must increase"},
        {R"({"clips": {"a": {"length": 1, "loop": true, "tracks": [{"path": "A", "scale": [[0.5, 1, 1, 1]]}]}}})",
         "/clips/a/tracks/0/scale/0/0: a looping clip's keys start at time 0"},
        {R"({"clips": {"a": {"length": 1, "tracks": [{"path": "A", "scale": [[0, 1, 1, 1]]},
                                                     {"path": "A", "scale": [[0, 2, 2, 2]]}]}}})",
         "/clips/a/tracks/1/scale: this child's scale is keyed twice"},
        {R"({"clips": {"a": {"length": 1, "length": 2, "tracks": []}}})", "duplicate"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseMotionSet(c.text, "animations/Test.json", "Test", error)) << c.text;
        EXPECT_NE(error.find(c.line), std::string::npos) << c.text << "\n  gave: " << error;
        // The message must stay on one line even when the fault sits in a text that spans several.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(MotionFile, AFolderKeepsItsSoundSetsAndLeavesOutRefusedOnes) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const fs::path dir = fs::temp_directory_path() / ("bl_motion_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Each unnamed stream closes at the end of its statement, so the files are fully written
    // before the folder is read.
    std::ofstream(dir / "Good.json") << kSet;
    std::ofstream(dir / "Bad.json") << R"({"clips": {"a": {"length": -1, "tracks": []}}})";
    std::ofstream(dir / "notes.txt") << "not a set";
    std::vector<std::string> faults;
    LogCapture log;
    // The refused file gives one entry in faults and one log line, the .txt file gives neither,
    // and the good set is stored under its file name without the extension. The fault names the
    // file under animations/, not under the temporary folder.
    const MotionSets sets = readMotionFolder(dir, &faults);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("animations/Bad.json: /clips/a/length"), std::string::npos)
        << faults[0];
    EXPECT_EQ(log.lines().size(), 1u);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets.begin()->first, "Good");
    EXPECT_EQ(sets.begin()->second.clips.size(), 4u);
    // The fault list can be left out, and a folder that does not exist reads as no sets.
    EXPECT_TRUE(readMotionFolder(dir / "absent").empty());
    fs::remove_all(dir);
}

}  // namespace
}  // namespace bl
