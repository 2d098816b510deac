// Widget state. Clamping lives here so a designer's or a behaviour's out-of-range value can
// never reach a renderer as a negative fill or a slider outside its track.
#include <algorithm>
#include <cmath>

#include "platform/ui.h"
#include "runtime/ui/label_board.h"

namespace bl {

// The board is handed the string member itself and keeps its address, so a later assignment to the
// text is seen there without another call.
void Text::OnEnable() { LabelBoard::current().shown(*this, text, false); }
void Text::OnDisable() { LabelBoard::current().hidden(*this); }
void TextMesh::OnEnable() { LabelBoard::current().shown(*this, text, true); }
void TextMesh::OnDisable() { LabelBoard::current().hidden(*this); }

void Text::describe(Fields<Text>& f) { f.field("text", &Text::text).field("color", &Text::color); }

void TextMesh::describe(Fields<TextMesh>& f) {
    f.field("text", &TextMesh::text).field("color", &TextMesh::color);
}

// Infinity counts as bad input just as NaN does, so it gives an empty fill and not a full one,
// while 1.7 gives 1.
void Image::setFillAmount(float v) { fillAmount_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

void Image::describe(Fields<Image>& f) {
    f.field("color", &Image::color).field("sprite", &Image::sprite).field("fillAmount", &Image::fillAmount_);
}

void RawImage::describe(Fields<RawImage>& f) {
    f.field("color", &RawImage::color).field("texture", &RawImage::texture);
}

bool Button::click() {
    // A refused click runs no bound call, and the false result lets a caller tell it from one that
    // went through.
    if (!interactable || !isActiveAndEnabled()) return false;
    invokeBoundCalls(onClick);
    return true;
}

void Button::describe(Fields<Button>& f) {
    f.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
}

void Slider::setValueWithoutNotify(float v) {
    // std::clamp needs a low bound that is not above the high one, so bounds given the wrong way
    // round are sorted first: with minValue 10 and maxValue 0, a value of 12 becomes 10 and NaN
    // becomes 0.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    value_ = std::isfinite(v) ? std::clamp(v, lo, hi) : lo;
}

void Slider::setValue(float v) {
    const float before = value_;
    setValueWithoutNotify(v);
    // The comparison is on the clamped value: a slider already at its top of 1 that is set to 5
    // stays at 1 and calls nothing.
    if (value_ != before) invokeBoundCalls(onValueChanged, MethodArg(value_));
}

void Slider::describe(Fields<Slider>& f) {
    f.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("interactable", &Slider::interactable)
        .field("value", &Slider::value_)
        .field("onValueChanged", &Slider::onValueChanged).passingValue();
}

void ScreenRect::describe(Fields<ScreenRect>& f) {
    f.field("xMin", &ScreenRect::xMin)
        .field("yMin", &ScreenRect::yMin)
        .field("xMax", &ScreenRect::xMax)
        .field("yMax", &ScreenRect::yMax);
}

std::string ScreenRect::validate(const ScreenRect& r) {
    const auto inside = [](float v) { return v >= 0.0f && v <= 1.0f; };  // false for NaN too
    if (!inside(r.xMin) || !inside(r.yMin) || !inside(r.xMax) || !inside(r.yMax))
        return "xMin, yMin, xMax and yMax are fractions of the parent's area, from 0 to 1";
    // Equal edges are refused too, since they would leave no area.
    if (!(r.xMin < r.xMax) || !(r.yMin < r.yMax)) return "xMin must be below xMax and yMin below yMax";
    return "";
}

}  // namespace bl
