/*
 * Paints a list of laid-out widgets as flat quads, in list order, so later ones lie over earlier
 * ones. draw() sets the GL state and the per-program uniforms, then sends the widgets through
 * helpers that all end in quad(), which picks one of three shader programs and draws a shared unit
 * square stretched to the rectangle. Positions are in pixels with y upwards from the bottom left.
 * Alongside the painting, text() records the labels it drew and covered() strikes out those a
 * later card hides, so the list depends on the same order as the pixels. quad() relies on state
 * draw() has set and must not run outside it.
 */
#include "runtime/render/gl/ui_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "runtime/render/gl/gl_program.h"
#include "runtime/render/gl/texture_cache.h"

namespace bl {

namespace {

// Largest share of a box's height its text may take: in a box 100 px high, text widgets grow to 70
// px and button words to 50.
constexpr float kTextHeightShare = 0.7f;
constexpr float kLabelHeightShare = 0.5f;

// The face of an untinted button, and the text on faces.
const Color kButtonFace{0.16f, 0.47f, 0.96f, 1.0f};
// Replaces the face of an untinted button whose icon is Icon_Play.
const Color kPrimaryFace{0.18f, 0.78f, 0.35f, 1.0f};
const Color kPanelCard{0.13f, 0.19f, 0.36f, 0.97f};
// Lets 45% of what lies behind a dialog through; the backdrop below is opaque.
const Color kScrim{0.02f, 0.03f, 0.08f, 0.55f};
const Color kScreenBackdrop{0.08f, 0.11f, 0.22f, 1.0f};
const Color kSwitchRow{0.22f, 0.29f, 0.50f, 1.0f};
const Color kToastPill{0.05f, 0.06f, 0.12f, 0.9f};

// Places a corner by its offset from the bottom centre, which is the point uAngle turns about. For
// a rect at (10, 20) sized 100 by 40, the corner (1, 1) is (50, 40) from the foot (60, 20): it
// lands at (110, 60) unturned and at (20, 70) after 90 degrees. v runs downwards because textures
// are uploaded top row first. vLocal stays unturned, so rounded corners rotate with their quad.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
uniform vec4 uRect;
uniform vec2 uScreen;
uniform float uU1;
uniform float uAngle;
out vec2 vUv;
out vec2 vLocal;
void main() {
    vec2 foot = uRect.xy + vec2(uRect.z * 0.5, 0.0);
    vec2 d = aCorner * uRect.zw - vec2(uRect.z * 0.5, 0.0);
    float a = radians(uAngle);
    vec2 p = foot + vec2(d.x * cos(a) - d.y * sin(a), d.x * sin(a) + d.y * cos(a));
    vUv = vec2(aCorner.x * uU1, 1.0 - aCorner.y);
    vLocal = aCorner * uRect.zw;
    gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// d is the distance in pixels to the rounded outline, negative inside. Alpha falls from full at
// half a pixel inside (d = -0.5) through half on the outline to none at half a pixel outside,
// which smooths the edge. The formula needs uRadius to be no more than half the shorter side;
// quad() sees to that.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec2 vLocal;
uniform vec4 uRect;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uUseTexture;
uniform float uRadius;
out vec4 fragColor;
void main() {
    vec4 c = uColor;
    if (uUseTexture != 0) c *= texture(uTexture, vUv);
    if (uRadius > 0.0) {
        vec2 halfSize = uRect.zw * 0.5;
        vec2 q = abs(vLocal - halfSize) - (halfSize - vec2(uRadius));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadius;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    fragColor = c;
}
)";
// The same pixels as kFragment for the quads that need no more.
const char* kPlainFragment = R"(#version 330 core
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";
const char* kPictureFragment = R"(#version 330 core
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = uColor * texture(uTexture, vUv); }
)";

// White counts as "no tint", letting the caller put its own face or card colour in its place.
// Alpha is not looked at.
bool isWhite(const Color& c) {
    return c.r > 0.99f && c.g > 0.99f && c.b > 0.99f;
}

// rfind() from position 0 can match only at the start, so this is a prefix test.
bool isSwitchPicture(const std::string& p) {
    return p.rfind("Switch_", 0) == 0;
}

}  // namespace

// Any failure returns null, and the destructor then releases whatever had been made so far.
std::unique_ptr<UiRenderer> UiRenderer::create(std::string& error, TextureCache& textures,
                                               const std::string& fontPath) {
    std::unique_ptr<UiRenderer> r(new UiRenderer(textures));
    r->texts_ = TextTextures::create(error, fontPath, false);
    if (!r->texts_) return nullptr;
    // The order must match the enum kPlain, kPicture, kRounded, as quad() indexes programs_ by it.
    const char* fragments[kPrograms] = {kPlainFragment, kPictureFragment, kFragment};
    for (int i = 0; i < kPrograms; ++i) {
        std::string why;
        Program& p = r->programs_[i];
        p.id = compileProgram(kVertex, fragments[i], why);
        if (!p.id) {
            error = "ui renderer: " + why;
            return nullptr;
        }
        // A uniform the program does not use gets location -1, which glUniform calls ignore. That
        // lets quad() set the same list for all three programs.
        p.rect = glGetUniformLocation(p.id, "uRect");
        p.screen = glGetUniformLocation(p.id, "uScreen");
        p.color = glGetUniformLocation(p.id, "uColor");
        p.texture = glGetUniformLocation(p.id, "uTexture");
        p.useTexture = glGetUniformLocation(p.id, "uUseTexture");
        p.radius = glGetUniformLocation(p.id, "uRadius");
        p.u1 = glGetUniformLocation(p.id, "uU1");
        p.angle = glGetUniformLocation(p.id, "uAngle");
    }
    // Two triangles forming the unit square; uRect scales it for every quad, so the buffer is
    // never rewritten.
    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &r->vao_);
    glGenBuffers(1, &r->vbo_);
    glBindVertexArray(r->vao_);
    glBindBuffer(GL_ARRAY_BUFFER, r->vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return r;
}

// Ids still 0 belong to an object create() gave up on and are skipped. The context must be
// current, also for the textures texts_ deletes.
UiRenderer::~UiRenderer() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    for (const Program& p : programs_)
        if (p.id) glDeleteProgram(p.id);
    texts_.reset();
}

void UiRenderer::quad(const Quad& q) {
    if (q.rect.w <= 0.0f || q.rect.h <= 0.0f || q.color.a <= 0.0f) return;
    // A 200 by 40 quad asking for radius 30 gets 20. Any radius above zero selects kRounded, with
    // or without a texture, since that shader handles both.
    const float radius = std::min(q.radius, std::min(q.rect.w, q.rect.h) * 0.5f);
    const int kind = radius > 0.0f ? kRounded : q.texture ? kPicture : kPlain;
    const Program& p = programs_[kind];
    // current_ mirrors the program bound in GL, so runs of the same kind skip the switch. Binding
    // a program elsewhere during a draw would break this.
    if (kind != current_) {
        glUseProgram(p.id);
        current_ = kind;
    }
    glUniform4f(p.rect, q.rect.x, q.rect.y, q.rect.w, q.rect.h);
    glUniform4f(p.color, q.color.r, q.color.g, q.color.b, q.color.a);
    glUniform1i(p.useTexture, q.texture ? 1 : 0);
    glUniform1f(p.radius, radius);
    glUniform1f(p.u1, q.u1);
    glUniform1f(p.angle, q.angle);
    if (q.texture) glBindTexture(GL_TEXTURE_2D, q.texture);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

// The smaller of the two scales wins: a 200 by 100 picture in a 100 by 100 box becomes 100 by 50,
// raised 25 px to sit in the middle. Without a picture nothing is drawn.
void UiRenderer::fitted(const UiRect& r, const std::string& picture, const Color& tint) {
    const GlTexture& t = textures_.get(picture);
    if (!t.id || t.width <= 0 || t.height <= 0) return;
    const float scale =
        std::min(r.w / static_cast<float>(t.width), r.h / static_cast<float>(t.height));
    const float w = static_cast<float>(t.width) * scale, h = static_cast<float>(t.height) * scale;
    quad({{r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h}, tint, t.id});
}

void UiRenderer::text(const UiRect& r, const std::string& s, const Color& c, float heightShare) {
    if (s.empty()) return;
    const TextTexture* t = texts_->get(s);
    if (!t || t->width <= 0 || t->height <= 0) return;
    // Height decides unless the text would then be too wide. A 480 by 60 texture in a 200 by 100
    // box at share 0.7 could grow by 1.17 but is held to 200 / 480, giving 200 by 25.
    const float scale = std::min(r.h * heightShare / static_cast<float>(t->height),
                                 r.w / static_cast<float>(t->width));
    const float w = static_cast<float>(t->width) * scale, h = static_cast<float>(t->height) * scale;
    const UiRect box{r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
    quad({box, c, t->id});
    // Repeats quad()'s own conditions, so a label that was skipped there is not reported as drawn.
    if (c.a > 0.0f && w > 0.0f && h > 0.0f) drawn_.push_back({s, box});
}

// Any overlap counts, even a partial one, while rectangles that merely touch do not. Call it
// before drawing the cover's own labels, or they are struck out too.
void UiRenderer::covered(const UiRect& cover) {
    std::erase_if(drawn_, [&](const DrawnLabel& l) {
        return l.rect.x < cover.x + cover.w && cover.x < l.rect.x + l.rect.w &&
               l.rect.y < cover.y + cover.h && cover.y < l.rect.y + l.rect.h;
    });
}

// Tries three looks in turn: a switch row, a card for a picture that loaded, then a coloured face
// with icon and word. A picture that did not load falls through to the last.
void UiRenderer::buttonFace(const UiElement& e) {
    const UiRect& r = e.rect;
    const float round = std::min(r.w, r.h) * 0.25f;
    const Color white{1, 1, 1, 1};
    if (isSwitchPicture(e.picture)) {
        // A settings row: icon and word on the left, the switch picture on the right.
        quad({r, kSwitchRow, 0, round});
        // For a row 400 by 80 at x 0, pad is 12 and the switch box spans 228 to 388. With an icon
        // the word starts at 92 and gets 124 px.
        const float pad = r.h * 0.15f;
        const UiRect sw{r.x + r.w - r.h * 2.0f - pad, r.y + pad, r.h * 2.0f, r.h - 2 * pad};
        fitted(sw, e.picture, white);
        float x = r.x + pad;
        if (!e.icon.empty()) {
            fitted({x, r.y + pad, r.h - 2 * pad, r.h - 2 * pad}, e.icon, white);
            x += r.h;
        }
        text({x, r.y, std::max(0.0f, sw.x - x - pad), r.h}, e.label, white, kLabelHeightShare);
        return;
    }
    const GlTexture& picture = textures_.get(e.picture);
    if (picture.id) {
        // A picture button (a shop cell): a light card with the picture fitted on it.
        quad({r, {1, 1, 1, 0.22f}, 0, round});
        fitted({r.x + r.w * 0.08f, r.y + r.h * 0.08f, r.w * 0.84f, r.h * 0.84f}, e.picture,
               e.color);
        return;
    }
    Color face = e.color;
    if (isWhite(face)) face = e.icon == "Icon_Play" ? kPrimaryFace : kButtonFace;
    quad({r, face, 0, round});
    // A lighter top half reads as a raised key.
    quad({{r.x, r.y + r.h * 0.5f, r.w, r.h * 0.5f}, {1, 1, 1, 0.08f}, 0, round});
    // A button 100 px high needs to be wider than 180 px to show its word beside an icon;
    // otherwise the icon stands alone. Without an icon the word is drawn at any width, shrunk to
    // fit.
    const bool roomForWord = r.w > r.h * 1.8f && !e.label.empty();
    const float pad = r.h * 0.18f;
    if (!e.icon.empty() && !roomForWord) {
        fitted({r.x + pad, r.y + pad, r.w - 2 * pad, r.h - 2 * pad}, e.icon, white);
        return;
    }
    float x = r.x + pad;
    // Checked for a loaded picture so that a missing icon leaves no gap. At 100 px high the icon
    // spans 18 to 82 and the word starts at 100.
    if (!e.icon.empty() && textures_.get(e.icon).id) {
        fitted({x, r.y + pad, r.h - 2 * pad, r.h - 2 * pad}, e.icon, white);
        x += r.h - pad;
    }
    text({x, r.y, r.x + r.w - pad - x, r.h}, e.label, white, kLabelHeightShare);
}

void UiRenderer::draw(const std::vector<UiElement>& elements, int width, int height,
                      const std::string& notice) {
    glViewport(0, 0, width, height);
    // List order alone decides what is on top. Depth testing is still off when draw() returns.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Uniform values belong to their program, so the screen size has to be given to all three.
    for (const Program& p : programs_) {
        glUseProgram(p.id);
        glUniform2f(p.screen, static_cast<float>(width), static_cast<float>(height));
        glUniform1i(p.texture, 0);
    }
    // The loop above leaves the last program, kRounded, in use.
    current_ = kRounded;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    drawn_.clear();
    const UiRect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    const UiRect canvas = canvasArea(width, height);
    for (const UiElement& e : elements) {
        // Tested before the kind, so an image flagged as a button gets a button's face.
        if (e.button) {
            buttonFace(e);
            continue;
        }
        switch (e.kind) {
            case UiKind::Image:
            case UiKind::RawImage: {
                if (e.panel) {
                    // A dialog: the screen behind it dimmed, then its card.
                    // One covering most of the screen is a screen of its own: nothing shows behind
                    // it.
                    const bool isScreen = e.rect.w * e.rect.h > 0.6f * canvas.w * canvas.h;
                    // On a 1000 by 2000 canvas the limit is 1,200,000 square pixels: a 1000 by
                    // 1300 panel gets the backdrop, an 800 by 1000 one the scrim.
                    quad({screen, isScreen ? kScreenBackdrop : kScrim});
                    // A scrim only dims, so labels outside the card stay listed.
                    covered(isScreen ? screen : e.rect);
                    const Color card = isWhite(e.color) && e.picture.empty() ? kPanelCard : e.color;
                    quad({e.rect, card, textures_.get(e.picture).id,
                          std::min(e.rect.w, e.rect.h) * 0.06f});
                    break;
                }
                const unsigned tex = textures_.get(e.picture).id;
                if (e.kind == UiKind::RawImage && tex) {
                    // A picture keeps its shape; bars and fills (images) stretch.
                    fitted(e.rect, e.picture, e.color);
                    break;
                }
                const float fill = e.kind == UiKind::Image ? e.fill : 1.0f;
                // A bar part filled shows the rest of its length as a dim track.
                if (fill < 1.0f)
                    quad({e.rect,
                          {e.color.r * 0.3f, e.color.g * 0.3f, e.color.b * 0.3f, e.color.a * 0.6f},
                          tex});
                // Width and texture share shrink together, so the picture is cut off, not
                // squeezed: at fill 0.25 a 200 px bar shows its left quarter over 50 px.
                quad({{e.rect.x, e.rect.y, e.rect.w * fill, e.rect.h},
                      e.color,
                      tex,
                      0.0f,
                      fill,
                      e.angle});
                // A plain opaque card (a popup's background) hides the words drawn before it.
                if (!tex && e.color.a >= 0.9f && fill >= 1.0f && e.angle == 0.0f) covered(e.rect);
                break;
            }
            case UiKind::Button:
                buttonFace(e);
                break;
            case UiKind::Slider: {
                const float round = e.rect.h * 0.5f;
                quad({e.rect, {0.25f, 0.25f, 0.25f, 1.0f}, 0, round});
                // quad() lowers the radius when the filled part is narrower than it is high.
                quad({{e.rect.x, e.rect.y, e.rect.w * e.fill, e.rect.h}, e.color, 0, round});
                break;
            }
            case UiKind::Text:
                text(e.rect, e.text, e.color, kTextHeightShare);
                break;
        }
    }
    if (!notice.empty()) {
        // A toast's pill, along the bottom edge, below every dialog's card.
        const UiRect pill{canvas.x + canvas.w * 0.06f, canvas.y + canvas.h * 0.012f,
                          canvas.w * 0.88f, canvas.h * 0.06f};
        quad({pill, kToastPill, 0, pill.h * 0.5f});
        // Before the text call, so that the notice itself stays in drawn_.
        covered(pill);
        text({pill.x + pill.h * 0.4f, pill.y, pill.w - pill.h * 0.8f, pill.h}, notice, {1, 1, 1, 1},
             kLabelHeightShare);
    }
    glBindVertexArray(0);
    glUseProgram(0);
    // Runs after the last text(), since it may delete textures. Label age is thus counted in
    // draw() calls.
    texts_->endFrame();
}

}  // namespace bl
