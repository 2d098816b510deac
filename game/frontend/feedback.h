// What the player feels on the HUD: a "+1" that rises at each right answer or pickup and a
// "-1" with a red flash at each wrong one, a "FINISH" banner when the runner crosses the line
// first, and a diamond total that counts up to the new balance when the fly-in lands.
#pragma once

#include <string>
#include <vector>

#include "game/race/finish_line.h"
#include "platform/core/game_object.h"
#include "platform/reflection.h"
#include "platform/rendering.h"
#include "platform/ui.h"

namespace bl {

// On a Text: shows the change of the brain power for `showFor` seconds after it changes, in
// `gainColor` or `lossColor`; `flash` (an image over the screen, optional) glows red on a loss.
class Brain_Change_Feedback final : public Behaviour {
  public:
    BL_TYPE(Brain_Change_Feedback)
    float showFor = 0.9f;
    Color gainColor{0.45f, 1.0f, 0.45f, 1.0f};
    Color lossColor{1.0f, 0.35f, 0.3f, 1.0f};
    Ref<Image> flash;

    void Start() override;
    void LateUpdate() override;
    static void describe(Fields<Brain_Change_Feedback>& f);

  private:
    float last_ = 0.0f;
    float shownAt_ = -1.0f;
    bool known_ = false;
    bool loss_ = false;
};

// On a Text: `words` while the player's runner has crossed the finish line first, for
// `showFor` seconds, then nothing.
class Finish_Banner final : public Behaviour {
  public:
    BL_TYPE(Finish_Banner)
    std::string words = "FINISH!";
    float showFor = 1.5f;

    void LateUpdate() override;
    static void describe(Fields<Finish_Banner>& f);

  private:
    float crossedAt_ = -1.0f;
    // Looked up once the level has one: a search of the scene every frame was most of a
    // headless frame's cost.
    Ref<FinishLine> line_;
};

// On the HUD: once the race is decided at the finish line, the race's own widgets (the two
// progress bars, their names, the sum to solve) go, so nothing covers the result board the
// runner is heading for.
class Hide_After_Finish final : public Behaviour {
  public:
    BL_TYPE(Hide_After_Finish)
    std::vector<Ref<GameObject>> Objects;

    void LateUpdate() override;
    static void describe(Fields<Hide_After_Finish>& f);

  private:
    Ref<FinishLine> line_;
};

// On a race bar (a Slider) and, optionally, its name: both wear the colour of the skin the
// runner shows, which for the rival is drawn at random each level.
class Runner_Colour_Bar final : public Behaviour {
  public:
    BL_TYPE(Runner_Colour_Bar)
    Ref<GameObject> Skins;  // the runner's skins; the active one is what the player sees
    Ref<Text> Name;

    void LateUpdate() override;
    static void describe(Fields<Runner_Colour_Bar>& f);
};

// On a Text: the diamond balance as the level shows it, counted up (or down) to a new figure
// over about half a second instead of jumping.
class Diamond_Count_Label final : public Behaviour {
  public:
    BL_TYPE(Diamond_Count_Label)

    void Start() override;
    void LateUpdate() override;
    static void describe(Fields<Diamond_Count_Label>&) {}

  private:
    long long shown_ = 0;
    long long target_ = 0;
    long long step_ = 1;
    bool known_ = false;
    const std::string& digitsOfShown();
    std::string shownText_;  // textValue_ in digits
    long long textValue_ = 0;
};

// How far the count moves each frame towards a new target: a thirtieth of the way, at least 1,
// so any change lands in about 30 frames.
long long countStep(long long from, long long target);
// One frame of the count, landing exactly on the target.
long long countTowards(long long shown, long long target, long long step);

}  // namespace bl
