/*
 * Owns the texture cache, the scene renderer and the UI renderer, and draws the current world with
 * them. Each render call advances the notice, then draws the scene first and the freshly laid out
 * UI over it, with the notice text passed along.
 */
#include "runtime/desktop/desktop_view.h"

#include "platform/camera.h"
#include "runtime/render/gl/scene_renderer.h"
#include "runtime/render/gl/texture_cache.h"
#include "runtime/render/gl/ui_renderer.h"
#include "runtime/ui/ui_layout.h"

namespace bl {

std::unique_ptr<DesktopView> DesktopView::create(std::string& error, const std::string& assetDir,
                                                 const AssetCatalogue* catalogue) {
    std::unique_ptr<DesktopView> v(new DesktopView());
    v->textures_ = std::make_unique<TextureCache>(
        assetDir.empty() ? std::string() : assetDir + "/textures", catalogue);
    // The cache must exist first, since both renderers are built on it. If either fails, the
    // half-built view is released and the caller gets null.
    v->scene_ = SceneRenderer::create(error, *v->textures_, assetDir);
    if (!v->scene_) return nullptr;
    v->ui_ = UiRenderer::create(error, *v->textures_);
    if (!v->ui_) return nullptr;
    return v;
}

DesktopView::~DesktopView() {
    // The renderers draw with the cache's textures; they go first.
    ui_.reset();
    scene_.reset();
}

void DesktopView::render() {
    notice_.frame();
    drawNow();
}

const std::vector<DrawnLabel>& DesktopView::drawnLabels() const {
    return ui_->drawnLabels();
}

void DesktopView::drawNow() {
    World* world = World::current();
    const int w = Screen::width(), h = Screen::height();
    // Without a current world, or with drawing off, nothing is drawn.
    if (world && drawing_) {
        scene_->draw(*world, w, h);
        ui_->draw(layoutUi(*world, w, h), w, h, notice_.text());
    }
}

}  // namespace bl
