// Screen widgets: text labels, images with a fill amount, raw images, buttons and sliders, and
// 3D text in the world. They hold what a player would see; a backend draws them.
#pragma once

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/reflection.h"

namespace bl {

class Texture;

class Text final : public Behaviour {
  public:
    BL_TYPE(Text)
    std::string text;
    Color color = Color::black();
    // A label tells the label board when it comes on screen and when it leaves, so a watcher
    // reads only the labels a player can see instead of searching the scene each frame.
    void OnEnable() override;
    void OnDisable() override;
    static void describe(Fields<Text>& f);
};

// Text placed in the world rather than on the screen canvas.
class TextMesh final : public Behaviour {
  public:
    BL_TYPE(TextMesh)
    std::string text;
    Color color = Color::white();
    void OnEnable() override;
    void OnDisable() override;
    static void describe(Fields<TextMesh>& f);
};

class Image final : public Behaviour {
  public:
    BL_TYPE(Image)
    Color color = Color::white();
    Texture* sprite = nullptr;
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float v);  // clamped to [0, 1]; NaN reads as 0
    static void describe(Fields<Image>& f);

  private:
    float fillAmount_ = 1.0f;
};

class RawImage final : public Behaviour {
  public:
    BL_TYPE(RawImage)
    Color color = Color::white();
    Texture* texture = nullptr;
    static void describe(Fields<RawImage>& f);
};

class Button final : public Behaviour {
  public:
    BL_TYPE(Button)
    bool interactable = true;
    std::vector<BoundCall> onClick;
    // The words a plain key shows when it holds no text of its own, in the game's words (the
    // window never makes a label out of an object's name); empty shows only its icon.
    std::string caption;
    // What a press does: nothing while the button cannot be used or is not on screen.
    bool click();
    static void describe(Fields<Button>& f);
};

class Slider final : public Behaviour {
  public:
    BL_TYPE(Slider)
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool interactable = true;
    Color color{0.3f, 0.6f, 1.0f, 1.0f};  // the filled part: a race bar wears its runner's colour
    std::vector<BoundCall> onValueChanged;
    float value() const { return value_; }
    // Clamped to [minValue, maxValue]; fires onValueChanged when the value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    static void describe(Fields<Slider>& f);

  private:
    float value_ = 0.0f;
};

// Where a widget or a panel sits in its parent's area, as fractions of that area measured from
// its bottom left (0..1 on each axis). Objects without one are laid out by the window's own
// rule; an object with one takes exactly that part of its parent and no row of the rule.
class ScreenRect final : public Behaviour {
  public:
    BL_TYPE(ScreenRect)
    float xMin = 0.0f;
    float yMin = 0.0f;
    float xMax = 1.0f;
    float yMax = 1.0f;
    // Across the whole window instead of the canvas column: a wide window's HUD spreads over
    // its width rather than leaving the sides empty.
    bool wide = false;
    static void describe(Fields<ScreenRect>& f);
    static std::string validate(const ScreenRect& r);
};

// A widget that, each time it is shown, flies from its own place to `target`'s after `delay`
// seconds of game time, taking `duration` seconds and shrinking to the target's height, and
// stays there until hidden: a reward flying to the total it is added to. Its children go with it.
// The window flies it up and off the screen when the target is not on screen at the time.
class FlyTo final : public Behaviour {
  public:
    BL_TYPE(FlyTo)
    Ref<GameObject> target;
    float delay = 0.3f;
    float duration = 0.7f;
    void OnEnable() override;
    // 0 until the flight begins, rising to 1 as it lands (eased, so it speeds up and settles).
    float progress() const;
    static void describe(Fields<FlyTo>& f);
    static std::string validate(const FlyTo& f);

  private:
    double shownAt_ = 0.0;
};

}  // namespace bl
