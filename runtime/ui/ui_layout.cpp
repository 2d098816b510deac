#include "runtime/ui/ui_layout.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/rendering.h"
#include "platform/ui.h"
#include "runtime/core/world.h"

namespace bl {

namespace {

constexpr float kPanelInset = 0.05f;
constexpr float kMaxRowShare = 0.1f;
constexpr float kWidgetShare = 0.8f;
constexpr float kWidestCanvas = 0.75f;
constexpr int kGridColumns = 5;
constexpr int kFlightLayer = 1 << 20;

bool isWidget(const Component& c) {
    return dynamic_cast<const Text*>(&c) || dynamic_cast<const Image*>(&c) ||
           dynamic_cast<const RawImage*>(&c) || dynamic_cast<const Button*>(&c) ||
           dynamic_cast<const Slider*>(&c);
}

bool hasWidget(const GameObject& g) {
    for (const auto& c : g.components())
        if (isWidget(*c)) return true;
    return false;
}

bool holdsWidget(const GameObject& g) {
    if (!g.activeInHierarchy()) return false;
    if (hasWidget(g)) return true;
    const Transform& t = g.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i)
        if (holdsWidget(t.child(i).gameObject())) return true;
    return false;
}

// The window's width and left edge, for rectangles that span it (ScreenRect::wide).
struct WindowSpan {
    float x = 0, w = 0;
};
thread_local WindowSpan windowSpan;

// The part of `area` a designer gave the object, if it has an enabled ScreenRect.
std::optional<UiRect> placedRect(const GameObject& g, const UiRect& area) {
    const auto* r = g.getComponent<ScreenRect>();
    if (!r || !r->enabled()) return std::nullopt;
    if (r->wide && windowSpan.w > area.w)
        return UiRect{windowSpan.x + windowSpan.w * r->xMin, area.y + area.h * r->yMin,
                      windowSpan.w * (r->xMax - r->xMin), area.h * (r->yMax - r->yMin)};
    return UiRect{area.x + area.w * r->xMin, area.y + area.h * r->yMin,
                  area.w * (r->xMax - r->xMin), area.h * (r->yMax - r->yMin)};
}

bool isLeaf(const GameObject& g) {
    if (!hasWidget(g)) return false;
    const Transform& t = g.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i)
        if (holdsWidget(t.child(i).gameObject())) return false;
    return true;
}

bool hasShownText(const GameObject& g) {
    if (!g.activeInHierarchy()) return false;
    if (const auto* t = g.getComponent<Text>(); t && t->enabled() && !t->text.empty()) return true;
    const Transform& tr = g.transform();
    for (std::size_t i = 0; i < tr.childCount(); ++i)
        if (hasShownText(tr.child(i).gameObject())) return true;
    return false;
}

bool buttonOn(const GameObject& g) {
    const auto* b = g.getComponent<Button>();
    return b && b->enabled();
}

// True when an active button sits anywhere below `g` (not on `g` itself).
bool holdsButton(const GameObject& g) {
    const Transform& t = g.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        const GameObject& c = t.child(i).gameObject();
        if (c.activeInHierarchy() && (buttonOn(c) || holdsButton(c))) return true;
    }
    return false;
}

// A grid cell: a widget object whose widget children, if any, are leaves: the overlays drawn
// over its square (a lock, a selection frame, the random unlock's light).
bool isCell(const GameObject& g) {
    if (!hasWidget(g)) return false;
    const Transform& t = g.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i)
        if (const GameObject& c = t.child(i).gameObject(); holdsWidget(c) && !isLeaf(c))
            return false;
    return true;
}

// A grid: a plain container (no widget, no ScreenRect of its own) holding more than five
// widget objects, every one a leaf button with an image or raw image. Its cell count, or 0.
int gridCells(const GameObject& g) {
    if (hasWidget(g) || g.getComponent<ScreenRect>()) return 0;
    int cells = 0;
    const Transform& t = g.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        const GameObject& c = t.child(i).gameObject();
        if (!holdsWidget(c)) continue;
        if (!isCell(c) || !buttonOn(c) || !(c.getComponent<Image>() || c.getComponent<RawImage>()))
            return 0;
        ++cells;
    }
    return cells > 5 ? cells : 0;
}

int gridRows(int cells) {
    return (cells + kGridColumns - 1) / kGridColumns;
}

struct Layout {
    std::vector<UiElement>& out;
    float screenWidth;
    float screenHeight;
    std::vector<int>& layers;  // per element: how many dialogs it sits in
    int layer = 0;

    void emit(GameObject& g, const UiRect& r) {
        for (const auto& c : g.components()) {
            const auto* b = dynamic_cast<const Behaviour*>(c.get());
            if (!b || !b->enabled()) continue;
            UiElement e;
            e.object = &g;
            e.rect = r;
            if (auto* text = dynamic_cast<const Text*>(b)) {
                e.kind = UiKind::Text;
                e.color = text->color;
                e.text = text->text;
            } else if (auto* image = dynamic_cast<const Image*>(b)) {
                e.kind = UiKind::Image;
                e.color = image->color;
                e.fill = image->fillAmount();
                e.takesPresses = true;
                if (image->sprite) e.picture = image->sprite->name;
            } else if (auto* raw = dynamic_cast<const RawImage*>(b)) {
                e.kind = UiKind::RawImage;
                e.color = raw->color;
                e.takesPresses = true;
                if (raw->texture) e.picture = raw->texture->name;
            } else if (dynamic_cast<const Button*>(b)) {
                // A button draws through its image when it has one; alone it is a plain key.
                const auto* image = g.getComponent<Image>();
                const auto* raw = g.getComponent<RawImage>();
                if ((image && image->enabled()) || (raw && raw->enabled())) continue;
                e.kind = UiKind::Button;
                e.color = Color::white();
                e.takesPresses = true;
            } else if (auto* slider = dynamic_cast<const Slider*>(b)) {
                e.kind = UiKind::Slider;
                e.color = slider->color;
                const float span = slider->maxValue - slider->minValue;
                e.fill = span != 0.0f
                             ? std::clamp((slider->value() - slider->minValue) / span, 0.0f, 1.0f)
                             : 0.0f;
                e.takesPresses = true;
            } else {
                continue;
            }
            if (e.kind == UiKind::Image) {
                const float z = g.transform().localEulerAngles().z;
                e.angle = z > 180.0f ? z - 360.0f : z;
            }
            if (e.kind != UiKind::Text && e.kind != UiKind::Slider && buttonOn(g)) {
                e.button = true;
                buttonLabel(g, e.label, e.icon);
            }
            out.push_back(std::move(e));
            layers.push_back(layer);
        }
    }

    void children(GameObject& g, const UiRect& area) {
        const Transform& t = g.transform();
        int rows = 0, leaves = 0;
        for (std::size_t i = 0; i < t.childCount(); ++i) {
            GameObject& c = t.child(i).gameObject();
            if (!holdsWidget(c) || placedRect(c, area)) continue;
            if (isLeaf(c))
                ++rows, ++leaves;
            else if (const int cells = gridCells(c))
                rows += gridRows(cells);
        }
        // Among rows, a panel of its own (a group with a widget) is a block of rows, one per
        // widget child, instead of covering the rows around it.
        auto blockRows = [&](const GameObject& c) {
            if (leaves == 0 || !hasWidget(c) || isLeaf(c) || placedRect(c, area)) return 0;
            int n = 0;
            const Transform& ct = c.transform();
            for (std::size_t k = 0; k < ct.childCount(); ++k)
                n += holdsWidget(ct.child(k).gameObject()) ? 1 : 0;
            return std::max(n, 1);
        };
        for (std::size_t i = 0; i < t.childCount(); ++i)
            if (GameObject& c = t.child(i).gameObject(); holdsWidget(c)) rows += blockRows(c);
        const float rowH =
            rows > 0 ? std::min(area.h / static_cast<float>(rows), screenHeight * kMaxRowShare)
                     : 0.0f;
        const float top = area.y + area.h * 0.5f + rowH * static_cast<float>(rows) * 0.5f;
        int row = 0;
        for (std::size_t i = 0; i < t.childCount(); ++i) {
            GameObject& c = t.child(i).gameObject();
            if (!holdsWidget(c)) continue;
            if (const auto placed = placedRect(c, area)) {
                placeExactly(c, *placed);
            } else if (isLeaf(c)) {
                const float y = top - rowH * static_cast<float>(row + 1);
                ++row;
                const float w = area.w * kWidgetShare, h = rowH * kWidgetShare;
                emit(c, {area.x + (area.w - w) * 0.5f, y + (rowH - h) * 0.5f, w, h});
            } else if (const int block = blockRows(c)) {
                place(c, {area.x, top - rowH * static_cast<float>(row + block), area.w,
                          rowH * static_cast<float>(block)});
                row += block;
            } else if (const int cells = gridCells(c)) {
                const int n = gridRows(cells);
                grid(c,
                     {area.x, top - rowH * static_cast<float>(row + n), area.w,
                      rowH * static_cast<float>(n)},
                     n);
                row += n;
            } else {
                place(c, area);
            }
        }
    }

    // Cells of a grid laid in `rows` rows of kGridColumns, each a square centred in its slot.
    void grid(GameObject& g, const UiRect& area, int rows) {
        const Transform& t = g.transform();
        const float slotW = area.w * kWidgetShare / kGridColumns,
                    slotH = area.h / static_cast<float>(rows);
        const float side = std::min(slotW, slotH) * 0.9f;
        const float left = area.x + area.w * (1.0f - kWidgetShare) * 0.5f;
        int k = 0;
        for (std::size_t i = 0; i < t.childCount(); ++i) {
            GameObject& c = t.child(i).gameObject();
            if (!holdsWidget(c)) continue;
            const int col = k % kGridColumns, r = k / kGridColumns;
            ++k;
            const float x = left + slotW * static_cast<float>(col) + (slotW - side) * 0.5f;
            const float y =
                area.y + area.h - slotH * static_cast<float>(r + 1) + (slotH - side) * 0.5f;
            const std::size_t first = out.size();
            emit(c, {x, y, side, side});
            const Transform& ct = c.transform();
            for (std::size_t o = 0; o < ct.childCount(); ++o)
                if (GameObject& overlay = ct.child(o).gameObject(); holdsWidget(overlay))
                    emit(overlay, {x, y, side, side});
            // A cell speaks through its picture; its object's name is no word for a player.
            for (std::size_t e = first; e < out.size(); ++e) out[e].label.clear();
        }
    }

    // A designer's rectangle: the object fills it and its children share it, with no inset.
    void placeExactly(GameObject& g, const UiRect& rect) {
        const std::size_t first = out.size();
        emit(g, rect);
        // A dialog's card to come; a placed group inside a dialog is only a region of it.
        if (layer == 0 && !isLeaf(g) && !hasWidget(g) && holdsButton(g) &&
            rect.w * rect.h < screenWidth * screenHeight * 0.999f) {
            UiElement e;
            e.object = &g;
            e.rect = rect;
            e.color = Color::white();
            e.takesPresses = true;
            out.push_back(std::move(e));
            layers.push_back(layer);
        }
        const bool dialog = markPanel(g, first, rect);
        layer += dialog;
        for (std::size_t i = first; i < out.size(); ++i) layers[i] = layer;
        children(g, rect);
        layer -= dialog;
    }

    // True when `g` is a dialog: its elements from `first` on are marked as its panel.
    bool markPanel(const GameObject& g, std::size_t first, const UiRect& rect) {
        if (layer > 0 || isLeaf(g) || !holdsButton(g) ||
            rect.w * rect.h >= screenWidth * screenHeight * 0.999f)
            return false;
        bool any = false;
        for (std::size_t i = first; i < out.size(); ++i)
            if ((out[i].kind == UiKind::Image || out[i].kind == UiKind::RawImage) && !out[i].button)
                any = out[i].panel = true;
        return any;
    }

    // A group: it covers `area`, inset when it draws a background of its own.
    void place(GameObject& g, const UiRect& area) {
        UiRect inner = area;
        if (hasWidget(g)) {
            emit(g, area);
            const float m = kPanelInset * std::min(area.w, area.h);
            inner = {area.x + m, area.y + m, area.w - 2 * m, area.h - 2 * m};
        }
        children(g, inner);
    }
};

bool isWithin(const GameObject* g, const GameObject& root) {
    for (const Transform* t = g ? &g->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

// Widgets in flight: each FlyTo's object and everything on it moved and scaled together
// from where the rule put them towards the target's place.
void flyAll(std::vector<UiElement>& out, std::vector<int>& layers, const UiRect& canvas) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        const FlyTo* fly = out[i].object->getComponent<FlyTo>();
        if (!fly || !fly->enabled() || (i > 0 && out[i - 1].object == out[i].object)) continue;
        // A widget that flies draws over everything, dialogs too.
        for (std::size_t k = 0; k < out.size(); ++k)
            if (isWithin(out[k].object, *out[i].object)) layers[k] = kFlightLayer;
        const GameObject* target = fly->target.get();
        const UiElement* to = nullptr;
        for (const UiElement& e : out)
            if (e.object == target) to = &e;
        const float p = fly->progress();
        // Landed: it has gone into the total it flew to, which shows the new figure.
        if (p >= 1.0f) {
            for (std::size_t k = 0; k < out.size(); ++k)
                if (isWithin(out[k].object, *out[i].object)) out[k].rect = {};
            continue;
        }
        if (p <= 0.0f || out[i].rect.h <= 0.0f) continue;
        const UiRect from = out[i].rect;
        // A target not on screen now: up and out over the top edge, at half the size.
        const UiRect dest =
            to ? to->rect
               : UiRect{from.x + from.w * 0.25f, canvas.y + canvas.h + from.h * 0.5f, from.w * 0.5f,
                        from.h * 0.5f};
        const float scale = 1.0f + (dest.h / from.h - 1.0f) * p;
        const float cx = from.x + from.w * 0.5f, cy = from.y + from.h * 0.5f;
        const float tx = dest.x + dest.w * 0.5f, ty = dest.y + dest.h * 0.5f;
        const float nx = cx + (tx - cx) * p, ny = cy + (ty - cy) * p;
        const GameObject& root = *out[i].object;
        for (UiElement& e : out) {
            if (!isWithin(e.object, root)) continue;
            UiRect& r = e.rect;
            r = {nx + (r.x - cx) * scale, ny + (r.y - cy) * scale, r.w * scale, r.h * scale};
        }
    }
}

}  // namespace

UiRect canvasArea(int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float cw = std::min(w, h * kWidestCanvas);
    return {(w - cw) * 0.5f, 0.0f, cw, h};
}

void buttonLabel(const GameObject& button, std::string& label, std::string& icon) {
    label.clear();
    icon.clear();
    if (hasShownText(button)) return;
    if (const auto* b = button.getComponent<Button>()) label = b->caption;
    static const std::pair<const char*, const char*> kIcons[] = {
        {"play", "Icon_Play"},   {"shop", "Icon_Shop"},   {"setting", "Icon_Settings"},
        {"sound", "Icon_Sound"}, {"music", "Icon_Music"}, {"vibrat", "Icon_Vibration"},
        {"rate", "Icon_Rate"},   {"share", "Icon_Share"}, {"pause", "Icon_Pause"},
        {"close", "Icon_Close"}, {"home", "Icon_Home"},   {"resume", "Icon_Play"},
    };
    // The icon is the picture of the first part of the name that names one.
    const std::string& name = button.name;
    std::size_t start = 0;
    while (start <= name.size() && icon.empty()) {
        std::size_t end = name.find('_', start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        start = end + 1;
        for (char& c : part) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (part.empty()) continue;
        for (const auto& [word, picture] : kIcons)
            if (part.rfind(word, 0) == 0) icon = picture;
    }
}

std::vector<UiElement> layoutUi(const World& world, int width, int height) {
    std::vector<UiElement> out;
    const UiRect screen = canvasArea(width, height);
    windowSpan = {0.0f, static_cast<float>(width)};
    std::vector<int> layers;
    Layout layout{out, screen.w, screen.h, layers};
    for (const auto& object : world.objects()) {
        if (object->transform().parent() || !holdsWidget(*object)) continue;
        if (const auto placed = placedRect(*object, screen))
            layout.placeExactly(*object, *placed);
        else if (isLeaf(*object))
            layout.emit(*object, screen);
        else
            layout.place(*object, screen);
    }
    flyAll(out, layers, screen);
    // Dialogs draw over the widgets that come after them in the tree: sorted by how many
    // dialogs an element sits in, scene order kept within each.
    std::vector<std::size_t> order(out.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return layers[a] < layers[b]; });
    std::vector<UiElement> sorted;
    sorted.reserve(out.size());
    for (std::size_t i : order) sorted.push_back(std::move(out[i]));
    return sorted;
}

const UiElement* hitTest(const std::vector<UiElement>& elements, Vector2 p) {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        if (it->takesPresses && it->rect.contains(p)) return &*it;
    return nullptr;
}

}  // namespace bl
