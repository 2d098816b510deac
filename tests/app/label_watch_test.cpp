// The label lines of the headless run: a label is reported when it first shows text and each
// time its text changes; a hidden label is not read, and says what changed when it is back.
#include "app/label_watch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/ui.h"
#include "tests/support/game_world.h"

namespace bl {
namespace {

struct Seen {
    std::vector<std::string> lines;
    LabelWatch watch;
    void look() {
        watch.look([&](std::string_view path, std::string_view text) {
            lines.push_back(std::string(path) + "=" + std::string(text));
        });
    }
    std::vector<std::string> take() { return std::exchange(lines, {}); }
};

TEST(LabelWatch, ReportsShownLabelsOnceAndEachChange) {
    test::GameWorld g;
    GameObject& canvas = g.world.createObject("Canvas");
    GameObject& score = g.world.createObject("Score", &canvas.transform());
    Text& scoreText = score.addComponent<Text>();
    GameObject& sign = g.world.createObject("Sign");
    TextMesh& signText = sign.addComponent<TextMesh>();
    Seen seen;

    seen.look();
    EXPECT_TRUE(seen.take().empty()) << "empty labels have shown nothing yet";
    scoreText.text = "5";
    signText.text = "7";
    seen.look();
    EXPECT_EQ(seen.take(), (std::vector<std::string>{"Canvas/Score=5", "Sign=7"}))
        << "screen labels first";
    seen.look();
    EXPECT_TRUE(seen.take().empty()) << "no change, no line";

    // Hidden, changed, shown again: one line for what it shows now.
    canvas.setActive(false);
    scoreText.text = "6";
    seen.look();
    EXPECT_TRUE(seen.take().empty()) << "a hidden label is not read";
    canvas.setActive(true);
    seen.look();
    EXPECT_EQ(seen.take(), (std::vector<std::string>{"Canvas/Score=6"}));

    // A disabled label is off screen too; a destroyed one is forgotten.
    signText.setEnabled(false);
    signText.text = "8";
    seen.look();
    EXPECT_TRUE(seen.take().empty());
    Destroy(sign);
    g.frames(1);
    seen.look();
    EXPECT_TRUE(seen.take().empty());
}

}  // namespace
}  // namespace bl
