// Widget state. Clamping lives here so a designer's or a behaviour's out-of-range value can
// never reach a renderer as a negative fill or a slider outside its track.
#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/ui.h"
#include "runtime/ui/label_board.h"

namespace bl {

// The board is told when a label is enabled and again when it is disabled, so the two calls stay a
// pair. The last argument is false here and true for a TextMesh.
void Text::OnEnable() {
    LabelBoard::current().shown(*this, text, false);
}
void Text::OnDisable() {
    LabelBoard::current().hidden(*this);
}
void TextMesh::OnEnable() {
    LabelBoard::current().shown(*this, text, true);
}
void TextMesh::OnDisable() {
    LabelBoard::current().hidden(*this);
}

void Text::describe(Fields<Text>& f) {
    f.field("text", &Text::text).field("color", &Text::color);
}

void TextMesh::describe(Fields<TextMesh>& f) {
    f.field("text", &TextMesh::text).field("color", &TextMesh::color);
}

// std::clamp lets NaN through, since its comparisons are false, so non-finite input is caught
// first and becomes 0. Thus 1.7 gives 1, but infinity gives 0, not a full bar.
void Image::setFillAmount(float v) {
    fillAmount_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

void Image::describe(Fields<Image>& f) {
    f.field("color", &Image::color)
        .field("sprite", &Image::sprite)
        .field("fillAmount", &Image::fillAmount_);
}

void RawImage::describe(Fields<RawImage>& f) {
    f.field("color", &RawImage::color).field("texture", &RawImage::texture);
}

// True means the press was accepted, even when onClick holds no calls; a refused press runs
// nothing.
bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    invokeBoundCalls(onClick);
    return true;
}

void Button::describe(Fields<Button>& f) {
    f.field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("caption", &Button::caption);
}

void Slider::setValueWithoutNotify(float v) {
    // The limits may come in either order, and std::clamp is undefined when its low bound exceeds
    // its high one. With minValue 10 and maxValue 0, setting 12 gives 10.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    value_ = std::isfinite(v) ? std::clamp(v, lo, hi) : lo;
}

void Slider::setValue(float v) {
    const float before = value_;
    setValueWithoutNotify(v);
    // Compared after clamping, so listeners hear only a real change and get the stored value: at a
    // maximum of 10, setting 15 from 10 calls nothing.
    if (value_ != before) invokeBoundCalls(onValueChanged, MethodArg(value_));
}

void Slider::describe(Fields<Slider>& f) {
    f.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("interactable", &Slider::interactable)
        .field("color", &Slider::color)
        .field("value", &Slider::value_)
        .field("onValueChanged", &Slider::onValueChanged)
        .passingValue();
}

void FlyTo::OnEnable() {
    // Each enabling starts the flight over, delay included.
    shownAt_ = Time::time();
}

float FlyTo::progress() const {
    const double since = static_cast<double>(Time::time()) - shownAt_ - delay;
    if (since <= 0.0) return 0.0f;
    // A zero duration jumps to the end once the delay is past and never reaches the division
    // below.
    if (duration <= 0.0f || since >= duration) return 1.0f;
    const float t = static_cast<float>(since / duration);
    // Smoothstep, with zero speed at both ends. With delay 1 and duration 2, 1.5 s after enabling:
    // since 0.5, t 0.25, progress 0.0625 * 2.5 = 0.156.
    return t * t * (3.0f - 2.0f * t);
}

void FlyTo::describe(Fields<FlyTo>& f) {
    f.field("target", &FlyTo::target)
        .field("delay", &FlyTo::delay)
        .field("duration", &FlyTo::duration);
}

std::string FlyTo::validate(const FlyTo& f) {
    // NaN would pass both range comparisons, hence the finite test.
    if (!std::isfinite(f.delay) || f.delay < 0.0f || f.delay > 60.0f)
        return "delay must be 0 to 60 seconds";
    if (!std::isfinite(f.duration) || f.duration < 0.0f || f.duration > 60.0f)
        return "duration must be 0 to 60 seconds";
    return "";
}

void ScreenRect::describe(Fields<ScreenRect>& f) {
    f.field("xMin", &ScreenRect::xMin)
        .field("yMin", &ScreenRect::yMin)
        .field("xMax", &ScreenRect::xMax)
        .field("yMax", &ScreenRect::yMax)
        .field("wide", &ScreenRect::wide);
}

std::string ScreenRect::validate(const ScreenRect& r) {
    const auto inside = [](float v) { return v >= 0.0f && v <= 1.0f; };  // false for NaN too
    if (!inside(r.xMin) || !inside(r.yMin) || !inside(r.xMax) || !inside(r.yMax))
        return "xMin, yMin, xMax and yMax are fractions of the parent's area, from 0 to 1";
    // Strict, so a rectangle of no width or height is refused, such as xMin and xMax both 0.5.
    if (!(r.xMin < r.xMax) || !(r.yMin < r.yMax))
        return "xMin must be below xMax and yMin below yMax";
    return "";
}

}  // namespace bl
