// make-textures: draws every picture the game ships (track, sky, glass, diamonds, the shop's
// item pictures, the finish line's squares, the brain mark, the screen icons, the switch
// pictures and the application icon) and writes them as PNG files. The output is committed
// under assets/; run it again after changing a picture here:  make-textures <assets folder>
//
// Icons are white on transparent so the screens can tint them; everything else is in colour.
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>

#include "canvas.h"
#include "places.h"

namespace {

using namespace mt;
namespace fs = std::filesystem;

// Single precision is enough here, since these angles only place corners on pictures a few hundred
// pixels wide.
constexpr float kPi = 3.14159265f;
const Rgba kWhite{1, 1, 1, 1};

// Turns the canvas into four bytes per pixel and hands it to stb, with width times 4 as the row
// stride because the rows are packed without padding. stb returns zero on failure; that is
// reported with the path and passed back as false, so the caller decides whether to go on.
bool write(const fs::path& path, const Canvas& c) {
    const auto px = c.bytes();
    if (!stbi_write_png(path.string().c_str(), c.width(), c.height(), 4, px.data(),
                        c.width() * 4)) {
        std::fprintf(stderr, "make-textures: %s: cannot write the file\n", path.string().c_str());
        return false;
    }
    return true;
}

// The hue is in turns, not degrees, and should not be negative: fmod wraps 1.0 back to 0, but
// keeps a minus sign. The whole part of h * 6 picks one of six sectors and the fraction f blends
// inside it. For hsv(0.1, 0.5, 0.8), h becomes 0.6, so i is 0, f is 0.6, p is 0.4 and t is 0.64,
// giving {0.8, 0.64, 0.4}. Alpha is always 1.
Rgba hsv(float h, float s, float v) {
    h = std::fmod(h, 1.0f) * 6.0f;
    const int i = static_cast<int>(h);
    const float f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i % 6) {
        case 0:
            return {v, t, p, 1};
        case 1:
            return {q, v, p, 1};
        case 2:
            return {p, v, t, 1};
        case 3:
            return {p, q, v, 1};
        case 4:
            return {t, p, v, 1};
        default:
            return {v, p, q, 1};
    }
}

// Builds the star from one four-cornered kite per tip: centre, inner corner, outer tip, inner
// corner. The default turn puts the first tip straight up, because y grows downwards; rateShape's
// first tip lands at (64, 14). The inner corners sit half a step to either side of a tip, so
// neighbouring kites share an edge. With zero points the result is an empty Shape.
Shape star(float cx, float cy, float outer, float inner, int points, float turn = -kPi / 2) {
    // The union of the triangles from the centre to each pair of neighbouring tips.
    Shape s;
    for (int i = 0; i < points; ++i) {
        const float a0 = turn + 2 * kPi * i / points;
        const float am = a0 + kPi / points, am2 = a0 - kPi / points;
        Shape tip = polygon({{cx, cy},
                             {cx + inner * std::cos(am2), cy + inner * std::sin(am2)},
                             {cx + outer * std::cos(a0), cy + outer * std::sin(a0)},
                             {cx + inner * std::cos(am), cy + inner * std::sin(am)}});
        // The Shape starts empty, so the first kite is taken as it is; only later ones have
        // something to unite with.
        s = s ? unite(s, tip) : tip;
    }
    return s;
}

Shape gear(float cx, float cy, float r) {
    Shape s = circle(cx, cy, r * 0.72f);
    for (int i = 0; i < 8; ++i) {
        const float a = 2 * kPi * i / 8, c = std::cos(a), sn = std::sin(a);
        s = unite(s, segment(cx + c * r * 0.5f, cy + sn * r * 0.5f, cx + c * r * 0.9f,
                             cy + sn * r * 0.9f, r * 0.3f));
    }
    // The hole is cut last so that it goes through the disc and the teeth alike.
    return cut(s, circle(cx, cy, r * 0.3f));
}

// Laid out on a 128-unit grid and scaled by u. The body ends at x = 46 while the cone starts at
// 40, and this overlap keeps a seam from showing between them.
Shape speaker(float u) {
    return unite(
        box(22 * u, 48 * u, 46 * u, 80 * u, 3 * u),
        polygon({{40 * u, 48 * u}, {70 * u, 22 * u}, {70 * u, 106 * u}, {40 * u, 80 * u}}));
}

// ---- icons, 128 x 128, white on transparent ----------------------------------------------

Canvas icon(const Shape& s) {
    Canvas c(128, 128);
    c.fill(s, kWhite);
    return c;
}

Shape playShape() {
    return polygon({{40, 24}, {108, 64}, {40, 104}});
}

Shape shopShape() {
    // A shopping bag with two handles.
    Shape bag = box(22, 44, 106, 112, 8);
    Shape handles = unite(ring(48, 44, 14, 7), ring(80, 44, 14, 7));
    // The clip ends at y = 46, two units below the bag's top edge at 44, so the handles overlap
    // the bag and join it.
    handles = intersect(handles, box(0, 0, 128, 46));
    return unite(bag, handles);
}

Shape soundShape() {
    Shape s = speaker(1);
    Shape waves = unite(ring(70, 64, 22, 7), ring(70, 64, 38, 7));
    // The wedge opens to the right from x = 72, just past the cone's end at 70, so only the
    // right-hand arcs of the two rings survive and none of them crosses the speaker.
    waves = intersect(waves, polygon({{72, 64}, {128, 10}, {128, 118}}));
    return unite(s, waves);
}

Shape musicShape() {
    Shape heads = unite(circle(40, 96, 14), circle(92, 84, 14));
    Shape stems = unite(box(47, 28, 56, 96), box(99, 16, 108, 84));
    // The beam's upper corners match the stem tops, (47, 28) and (108, 16), so moving a stem means
    // moving the beam too.
    Shape beam = polygon({{47, 28}, {108, 16}, {108, 34}, {47, 46}});
    return unite(heads, unite(stems, beam));
}

// The phone is a frame: the screen is cut out of the body, leaving 10 units above it and 14 below.
// The zigzags mirror each other about x = 64 (28 pairs with 100, 20 with 108), so a change on one
// side needs the same on the other.
Shape vibrationShape() {
    Shape phone = cut(box(42, 18, 86, 110, 8), box(50, 28, 78, 96, 2));
    Shape left = unite(segment(28, 40, 20, 52, 6),
                       unite(segment(20, 52, 28, 64, 6),
                             unite(segment(28, 64, 20, 76, 6), segment(20, 76, 28, 88, 6))));
    Shape right = unite(segment(100, 40, 108, 52, 6),
                        unite(segment(108, 52, 100, 64, 6),
                              unite(segment(100, 64, 108, 76, 6), segment(108, 76, 100, 88, 6))));
    return unite(phone, unite(left, right));
}

Shape rateShape() {
    return star(64, 68, 54, 22, 5);
}

Shape shareShape() {
    Shape dots = unite(circle(94, 30, 15), unite(circle(34, 64, 15), circle(94, 98, 15)));
    // Both links run from centre to centre, which hides their ends under the dots.
    Shape links = unite(segment(34, 64, 94, 30, 8), segment(34, 64, 94, 98, 8));
    return unite(dots, links);
}

Shape pauseShape() {
    return unite(box(34, 24, 56, 104, 4), box(72, 24, 94, 104, 4));
}

Shape closeShape() {
    return unite(segment(32, 32, 96, 96, 18), segment(96, 32, 32, 96, 18));
}

// The roof reaches down to y = 64 and the walls start at 60, so they overlap. The door is cut
// right to the walls' lower edge at 110, leaving it open at the bottom.
Shape homeShape() {
    return unite(polygon({{64, 18}, {116, 64}, {12, 64}}),
                 cut(box(28, 60, 100, 110, 2), box(54, 78, 74, 110)));
}

// diamond() paints its facets with these same corners at u = 1, so the outline and the facets have
// to be changed together.
Shape diamondShape(float u) {
    return polygon({{36 * u, 30 * u},
                    {92 * u, 30 * u},
                    {116 * u, 54 * u},
                    {64 * u, 112 * u},
                    {12 * u, 54 * u}});
}

// ---- coloured pictures ---------------------------------------------------------------

Canvas brain() {
    // The brain meter's mark: a pink brain, lobes and a dividing groove.
    Canvas c(128, 128);
    // The central disc fills the gap that the five outer discs would leave in the middle.
    Shape lobes = circle(64, 64, 36);
    for (const auto& [x, y, r] : {std::tuple{38.f, 52.f, 26.f},
                                  {90.f, 52.f, 26.f},
                                  {44.f, 82.f, 24.f},
                                  {84.f, 82.f, 24.f},
                                  {64.f, 38.f, 26.f}})
        lobes = unite(lobes, circle(x, y, r));
    c.fill(lobes, rgb(0xFF80CC));
    const Rgba groove = rgb(0xB0407F);
    // The grooves go on after the lobes, or the pink fill would cover them. The four side grooves
    // are mirrored about x = 64.
    c.fill(segment(64, 22, 64, 104, 5), groove);
    c.fill(segment(30, 60, 50, 70, 4), groove);
    c.fill(segment(98, 60, 78, 70, 4), groove);
    c.fill(segment(40, 92, 54, 84, 4), groove);
    c.fill(segment(88, 92, 74, 84, 4), groove);
    return c;
}

Canvas diamond() {
    Canvas c(128, 128);
    const Rgba light = rgb(0x9BF2FF), mid = rgb(0x2FC4F0), dark = rgb(0x1177C8);
    c.fill(diamondShape(1), mid);
    // The facets are painted over the mid-blue outline. The crown spans y = 30 to 54, and the
    // darker triangles on the left and right leave a middle one, from x = 48 to 80, where the base
    // colour still shows.
    c.fill(polygon({{36, 30}, {92, 30}, {116, 54}, {12, 54}}), light);
    c.fill(polygon({{12, 54}, {48, 54}, {64, 112}}), dark);
    c.fill(polygon({{80, 54}, {116, 54}, {64, 112}}), scaled(mid, 0.85f));
    c.fill(polygon({{48, 54}, {64, 30}, {80, 54}}), rgb(0xE6FDFF));
    // The glint is centred on the slanting edge from (92, 30) to (116, 54), so part of it sticks
    // out beyond the stone.
    c.fill(star(96, 34, 12, 3, 4, 0), kWhite);
    return c;
}

Canvas track() {
    // Tiles along the run: asphalt grain, white edges and a dashed centre line.
    Canvas c(256, 256);
    c.paint([](float x, float y) {
        // Halving the whole-number coordinates gives grain in blocks of 2 x 2 pixels. Blue gets
        // 0.03 more than red and green, for a slightly cold grey.
        const float g = 0.30f + 0.06f * hash01(static_cast<int>(x) / 2, static_cast<int>(y) / 2, 7);
        return Rgba{g, g, g + 0.03f, 1};
    });
    c.fill(box(0, 0, 14, 256), rgb(0xF2F2F2));
    c.fill(box(242, 0, 256, 256), rgb(0xF2F2F2));
    // Each dash is 96 long. The gap between them is 112 to 144, or 32, and the 16 left at the top
    // and bottom add up to the same 32 where two tiles meet, so the line keeps its rhythm along
    // the run.
    c.fill(box(122, 16, 134, 112, 3), rgb(0xF5D547));
    c.fill(box(122, 144, 134, 240, 3), rgb(0xF5D547));
    return c;
}

Canvas ground() {
    Canvas c(256, 256);
    c.paint([](float x, float y) {
        // Blocks of 4 pixels divide 256 exactly, so no block is cut short at the tile's edge.
        const float n = hash01(static_cast<int>(x) / 4, static_cast<int>(y) / 4, 3);
        return mix(rgb(0x4E9A3A), rgb(0x6CBF4A), n);
    });
    return c;
}

// The colours are 0xRRGGBB values. The picture is only 8 pixels wide because nothing changes
// across it.
Canvas sky(int top, int horizon) {
    // Vertical gradient: the top of the picture is the top of the sky.
    Canvas c(8, 256);
    c.paint([=](float, float y) {
        const float t = y / 256.0f;
        // Squaring t holds the upper colour for longer: halfway down, t is 0.5 and the blend is
        // only a quarter of the way to the horizon colour.
        return mix(rgb(top), rgb(horizon), t * t);
    });
    return c;
}

Canvas glass() {
    Canvas c(128, 128);
    c.paint([](float, float) { return rgb(0xBFE8FF, 0.45f); });
    c.fill(segment(18, 96, 60, 20, 10), rgb(0xFFFFFF, 0.55f));
    c.fill(segment(44, 108, 76, 50, 5), rgb(0xFFFFFF, 0.45f));
    // Cutting a box inset by 4 from the full square leaves a 4-pixel rim, brighter and less
    // see-through than the pane.
    c.fill(cut(box(0, 0, 128, 128), box(4, 4, 124, 124)), rgb(0xE8F8FF, 0.9f));
    return c;
}

Canvas stripes() {
    // Diagonal bands that tile: marks the "wrong" things for players who cannot tell red from
    // green.
    Canvas c(64, 64);
    c.paint([](float x, float y) {
        // x + y is constant along a diagonal, which makes the bands slant. The period of 32 goes
        // into 64 exactly twice, so bands continue across both edges; a size that is not a
        // multiple of 32 would break them. Of every 32 pixels 14 are striped and the rest fully
        // transparent.
        const float t = std::fmod(x + y, 32.0f);
        return t < 14.0f ? rgb(0xFFFFFF, 0.55f) : Rgba{0, 0, 0, 0};
    });
    return c;
}

Canvas checker() {
    // The finish line's black and white squares; shapes this large tile it every 4 units, so
    // 16 squares a side make quarter-unit squares.
    Canvas c(128, 128);
    c.paint([](float x, float y) {
        // Squares are 8 pixels, and an odd sum of column and row is dark: (8, 0) gives 1 and is
        // dark, (8, 8) gives 2 and is light. Sixteen squares a side is an even number, so the
        // pattern alternates across tile edges as well.
        const bool dark = (static_cast<int>(x) / 8 + static_cast<int>(y) / 8) % 2 == 1;
        return dark ? rgb(0x1A1A1A) : rgb(0xF7F7F7);
    });
    return c;
}

// The mark sits on the side the knob has left: the knob is at x = 96 when on and 32 when off. Both
// states share one size and outline, so swapping the pictures moves only the knob and mark.
Canvas switchPicture(bool on) {
    Canvas c(128, 64);
    c.fill(box(4, 8, 124, 56, 24), on ? rgb(0x35C759) : rgb(0x8E8E93));
    if (on)
        c.fill(segment(28, 32, 50, 32, 6), kWhite);  // "|" read as on
    else
        c.fill(ring(96, 32, 9, 5), rgb(0xFFFFFF, 0.9f));  // "O" read as off
    c.fill(circle(on ? 96 : 32, 32, 20), kWhite);
    return c;
}

Canvas bat(Rgba colour) {
    Canvas c(128, 128);
    c.fill(circle(64, 64, 60), rgb(0xFFFFFF, 0.18f));
    c.fill(segment(30, 100, 52, 78, 12), rgb(0x5A3A22));
    // The blade is painted after the handle and overlaps its upper end; the lighter streak then
    // goes on top of the blade.
    c.fill(segment(50, 80, 98, 30, 26), colour);
    c.fill(segment(54, 70, 92, 32, 6), mix(colour, kWhite, 0.45f));
    c.fill(circle(30, 100, 8), rgb(0x3A2616));
    return c;
}

Canvas ball(Rgba colour) {
    Canvas c(128, 128);
    c.fill(circle(64, 64, 60), rgb(0xFFFFFF, 0.18f));
    c.fill(circle(64, 64, 42), [colour](float x, float y) {
        // The light falls from the upper left: the distance is measured from (50, 48), not from
        // the ball's centre at (64, 64). The farthest point of the ball is about 63 away, so d
        // peaks near 0.9 and the full shade is not quite reached.
        const float d = std::hypot(x - 50, y - 48) / 70.0f;
        return mix(mix(colour, kWhite, 0.55f), scaled(colour, 0.6f), std::clamp(d, 0.0f, 1.0f));
    });
    // The seams are parts of two rings centred near the ball's left and right edges, clipped to
    // the ball's own disc so they do not run out over the pale backdrop.
    c.fill(intersect(ring(24, 64, 34, 4), circle(64, 64, 42)), rgb(0xFFFFFF, 0.8f));
    c.fill(intersect(ring(104, 64, 34, 4), circle(64, 64, 42)), rgb(0xFFFFFF, 0.8f));
    return c;
}

Canvas skin(Rgba colour) {
    // The runner's figure in the skin's colour.
    Canvas c(128, 128);
    c.fill(circle(64, 64, 60), rgb(0xFFFFFF, 0.18f));
    const Rgba shade = scaled(colour, 0.75f);
    // Limbs come first, in the darker shade, so that the body painted afterwards covers their
    // upper ends.
    c.fill(segment(52, 84, 44, 112, 12), shade);
    c.fill(segment(76, 84, 84, 112, 12), shade);
    c.fill(segment(46, 52, 30, 78, 10), shade);
    c.fill(segment(82, 52, 98, 78, 10), shade);
    c.fill(box(44, 44, 84, 92, 12), colour);
    c.fill(circle(64, 30, 15), rgb(0xF1C9A5));
    // Drawn after the head, so it covers the top of it like a cap.
    c.fill(box(48, 12, 80, 24, 6), colour);
    return c;
}

// The shop cells' overlays, drawn over an item's picture: a locked item's padlock on a dark
// veil, the selected item's gold frame, and the random unlock's running light.
Canvas cellLock() {
    Canvas c(128, 128);
    c.fill(box(0, 0, 128, 128, 24), rgb(0x0B1030, 0.62f));
    // The ring is painted before the lock's body, which hides its lower part and leaves only the
    // arch showing.
    c.fill(ring(64, 50, 18, 8), rgb(0xE6E9F5));
    c.fill(box(38, 56, 90, 100, 8), rgb(0xE6E9F5));
    c.fill(circle(64, 74, 7), rgb(0x2B2E4A));
    c.fill(box(61, 76, 67, 90, 2), rgb(0x2B2E4A));
    return c;
}

Canvas cellFrame() {
    Canvas c(128, 128);
    // Only a 9-pixel border is filled; the middle stays clear so the item below shows through.
    c.fill(cut(box(0, 0, 128, 128, 24), box(9, 9, 119, 119, 17)), rgb(0xFFD23F));
    return c;
}

Canvas cellLight() {
    Canvas c(128, 128);
    c.paint([](float x, float y) {
        const float d = std::hypot(x - 64, y - 64) / 64.0f;
        // Alpha falls from 0.85 in the centre to 0.25 at the middle of each side. In the corners d
        // is about 1.41, which leaves almost nothing, so the square corners of the paint do not
        // show outside the rounded border.
        return rgb(0xFFF6B0, std::clamp(0.85f - d * 0.6f, 0.0f, 1.0f));
    });
    c.fill(cut(box(0, 0, 128, 128, 24), box(7, 7, 121, 121, 19)), rgb(0xFFFFFF));
    return c;
}

// The swipe-info pictures: a lane runner's three moves, each on a rounded tile.
Canvas tutorialTile() {
    Canvas c(256, 160);
    c.fill(box(0, 0, 256, 160, 24), rgb(0x2F3E73));
    return c;
}

Canvas tutorialSwipe() {
    Canvas c = tutorialTile();
    // Three lanes, a finger, and arrows both ways.
    for (float x : {88.0f, 168.0f}) c.fill(box(x - 3, 16, x + 3, 144), rgb(0xFFFFFF, 0.35f));
    c.fill(polygon({{20, 80}, {56, 52}, {56, 108}}), rgb(0xFFD23F));
    c.fill(polygon({{236, 80}, {200, 52}, {200, 108}}), rgb(0xFFD23F));
    // The bar runs from 56 to 200, exactly between the bases of the two arrowheads, and the finger
    // is painted after it so that it lies on top.
    c.fill(box(56, 72, 200, 88, 6), rgb(0xFFD23F));
    c.fill(box(112, 60, 144, 140, 16), rgb(0xF1C9A5));
    c.fill(circle(128, 60, 16), rgb(0xF1C9A5));
    return c;
}

Canvas tutorialAim() {
    Canvas c = tutorialTile();
    // A target board with the aim marker on it and the dotted path of the ball.
    c.fill(circle(176, 72, 48), rgb(0xE8413C));
    c.fill(circle(176, 72, 32), kWhite);
    c.fill(circle(176, 72, 16), rgb(0xE8413C));
    for (int i = 0; i < 5; ++i)
        c.fill(circle(36.0f + i * 22.0f, 136.0f - i * 14.0f, 6), rgb(0xFFFFFF, 0.9f));
    // The five dots before this climb from (36, 136) to (124, 80), ending at the board's left
    // edge; the marker is painted last so it stays on top.
    c.fill(ring(176, 72, 58, 6), rgb(0xFFD23F));
    return c;
}

Canvas tutorialFire() {
    Canvas c = tutorialTile();
    // The fire key and the ball it sends.
    c.fill(box(24, 40, 136, 124, 24), rgb(0xFF7333));
    c.fill(box(24, 82, 136, 124, 24), rgb(0xFFFFFF, 0.12f));
    c.fill(circle(196, 64, 30), [](float x, float y) {
        // The highlight is up and left of the ball's centre. The far rim is about 44.1 away, just
        // over the divisor, so the clamp is needed there.
        const float d = std::hypot(x - 186, y - 54) / 44.0f;
        return mix(rgb(0xBFF4FF), rgb(0x1E9BD7), std::clamp(d, 0.0f, 1.0f));
    });
    c.fill(segment(140, 96, 166, 80, 6), rgb(0xFFFFFF, 0.8f));
    return c;
}

Canvas gift(bool open) {
    Canvas c(256, 256);
    const Rgba red = rgb(0xE8413C), ribbon = rgb(0xFFD23F);
    c.fill(box(40, 110, 216, 236, 10), red);
    c.fill(box(118, 110, 138, 236), ribbon);
    if (open) {
        // The open lid is a tilted slab, and the burst is painted over it.
        c.fill(polygon({{30, 70}, {226, 30}, {232, 70}, {36, 108}}), scaled(red, 0.85f));
        c.fill(star(128, 60, 40, 14, 8), rgb(0xFFF3A0));
    } else {
        // The closed lid is 12 wider than the box on each side and reaches 6 below its top,
        // covering the ribbon there, so the ribbon is painted again on the lid.
        c.fill(box(28, 78, 228, 116, 8), scaled(red, 0.85f));
        c.fill(box(118, 78, 138, 116), ribbon);
        c.fill(ring(104, 62, 18, 10), ribbon);
        c.fill(ring(152, 62, 18, 10), ribbon);
    }
    return c;
}

Canvas loadingBar() {
    Canvas c(512, 32);
    // The fill gives a vertical gradient, with slanted lighter bands because x - y is constant
    // along a diagonal. The corner radius is half the height, which rounds the ends fully.
    c.fill(box(0, 0, 512, 32, 16), [](float x, float y) {
        const Rgba base = mix(rgb(0xFFE066), rgb(0xF5A623), y / 32.0f);
        return std::fmod(x - y, 48.0f) < 20.0f ? mix(base, kWhite, 0.25f) : base;
    });
    return c;
}

Canvas arrows() {
    // Chevrons pointing along the track; the material scrolls them.
    Canvas c(128, 256);
    for (int i = 0; i < 2; ++i) {
        // Chevrons 128 apart in a 256-high picture keep equal spacing across the tile's edge, so
        // scrolling shows no jump. Their points are at y = 56 and 184, above their feet, so they
        // point to the top of the picture.
        const float y = 40 + 128 * i;
        c.fill(unite(segment(24, y + 56, 64, y + 16, 20), segment(64, y + 16, 104, y + 56, 20)),
               kWhite);
    }
    return c;
}

Canvas tab(Rgba colour) {
    Canvas c(256, 64);
    c.fill(box(2, 2, 254, 62, 18), colour);
    c.fill(box(10, 6, 246, 24, 10), rgb(0xFFFFFF, 0.25f));
    return c;
}

Canvas panel() {
    // A dialog's card: rounded, with a light rim; stretched behind dialogs.
    Canvas c(128, 128);
    c.fill(box(0, 0, 128, 128, 24), rgb(0x20305A, 0.96f));
    // The rim is the card's outline minus a box inset by 6, so it follows the rounded corners.
    c.fill(cut(box(0, 0, 128, 128, 24), box(6, 6, 122, 122, 19)), rgb(0x8FB8FF, 0.9f));
    return c;
}

Canvas appIcon(int size) {
    // A bright tile with a lane running into the distance and a plus sign over it.
    Canvas c(size, size);
    // All coordinates are on a 128-unit grid: at size 256, u is 2 and the plus's upright runs from
    // y = 24 to 128.
    const float u = size / 128.0f;
    const Shape tile = box(0, 0, size, size, 26 * u);
    c.fill(tile, [=](float, float y) { return mix(rgb(0x6A5CFF), rgb(0x25C4F5), y / size); });
    // The lane is drawn down to 130 units, past the tile's bottom edge, and clipped to the tile so
    // that it follows the edge and rounded corners.
    c.fill(
        intersect(
            tile,
            polygon({{52 * u, 66 * u}, {76 * u, 66 * u}, {118 * u, 130 * u}, {10 * u, 130 * u}})),
        rgb(0x2B2E4A));
    c.fill(intersect(
               tile,
               polygon({{62 * u, 70 * u}, {66 * u, 70 * u}, {70 * u, 130 * u}, {58 * u, 130 * u}})),
           rgb(0xF5D547));
    const Shape plus = unite(box(52 * u, 12 * u, 76 * u, 64 * u, 5 * u),
                             box(38 * u, 26 * u, 90 * u, 50 * u, 5 * u));
    c.fill(plus, rgb(0xFFFFFF));
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit codes: 2 for wrong usage, 1 when a folder or picture could not be written, 0 when
    // everything was.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-textures <assets folder>\n");
        return 2;
    }
    const fs::path root = argv[1];
    std::error_code ec;
    fs::create_directories(root / "textures", ec);
    fs::create_directories(root / "icons", ec);
    if (ec) {
        std::fprintf(stderr, "make-textures: %s: cannot make the folders: %s\n",
                     root.string().c_str(), ec.message().c_str());
        return 1;
    }
    const fs::path t = root / "textures";
    bool ok = true;
    auto put = [&](const std::string& name, const Canvas& c) {
        // write() must stay on the left of &&. With ok first, one failure would short-circuit the
        // test and skip every later picture; this way all are tried and a failure is still
        // remembered.
        ok = write(t / (name + ".png"), c) && ok;
    };

    put("Icon_Play", icon(playShape()));
    put("Icon_Shop", icon(shopShape()));
    put("Icon_Settings", icon(gear(64, 64, 52)));
    put("Icon_Sound", icon(soundShape()));
    put("Icon_Music", icon(musicShape()));
    put("Icon_Vibration", icon(vibrationShape()));
    put("Icon_Rate", icon(rateShape()));
    put("Icon_Share", icon(shareShape()));
    put("Icon_Pause", icon(pauseShape()));
    put("Icon_Close", icon(closeShape()));
    put("Icon_Home", icon(homeShape()));
    put("Switch_On", switchPicture(true));
    put("Switch_Off", switchPicture(false));
    put("Diamond", diamond());
    put("Track", track());
    put("Ground", ground());
    // The grain's grey lies between 0.78 and 1.0, so tinting it darkens the theme's colour by at
    // most about a fifth.
    put("Ground_Grain", groundGrain());
    put("Sky_Day", sky(0x3D8BFF, 0xCFEFFF));
    put("Sky_Dusk", sky(0x5B3A8C, 0xFFB36B));
    put("Sky_Night", sky(0x070B24, 0x2D3A78));
    put("Glass", glass());
    put("Stripes", stripes());
    put("Checker", checker());
    put("Brain", brain());
    put("Gift_Closed", gift(false));
    put("Gift_Open", gift(true));
    put("Loading_Bar", loadingBar());
    put("Arrows", arrows());
    put("Panel", panel());
    put("Shop_Tab_Bats", tab(rgb(0xF5A623)));
    put("Shop_Tab_Balls", tab(rgb(0x35C759)));
    put("Shop_Tab_Skins", tab(rgb(0x5B7CFA)));
    put("Tutorial_Swipe", tutorialSwipe());
    put("Tutorial_Aim", tutorialAim());
    put("Tutorial_Fire", tutorialFire());
    put("Cell_Lock", cellLock());
    put("Cell_Frame", cellFrame());
    put("Cell_Light", cellLight());
    // The item colours follow the catalogue's Item_* materials: hues a tenth of a turn apart.
    for (int i = 1; i <= 10; ++i) {
        // Runs from 0 for item 1 to 0.9 for item 10. It stops short of 1.0, which would wrap round
        // and repeat the first hue.
        const float hue = (i - 1) / 10.0f;
        // The three kinds share the hue but differ in saturation and brightness: bat 1 comes out
        // as {0.8, 0.4, 0.4}, a muted red.
        put("Shop_Bat_" + std::to_string(i), bat(hsv(hue, 0.5f, 0.8f)));
        put("Shop_Ball_" + std::to_string(i), ball(hsv(hue, 0.8f, 1.0f)));
        put("Shop_Skin_" + std::to_string(i), skin(hsv(hue, 0.6f, 0.9f)));
    }
    // Each size is drawn anew from the shapes instead of being shrunk from a larger picture. As in
    // put, the write comes before ok so that a failure does not stop the remaining sizes.
    for (int size : {48, 64, 128, 256})
        ok =
            write(root / "icons" / ("brainlane-" + std::to_string(size) + ".png"), appIcon(size)) &&
            ok;
    return ok ? 0 : 1;
}
