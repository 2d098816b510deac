// The window's picture of a world: at the frame's render point it draws the scene from the
// main camera and the screen widgets over it, at the screen's current size. The front end
// swaps the window's buffers after the frame.
#pragma once

#include <memory>
#include <string>

#include "runtime/core/world.h"
#include "runtime/desktop/window_services.h"
#include "runtime/ui/ui_dump.h"

namespace bl {

class AssetCatalogue;
class SceneRenderer;
class UiRenderer;
class TextureCache;

class DesktopView final : public WorldSystem {
  public:
    // Needs a current GL context; null with one line in `error` when a renderer cannot start.
    // Pictures come from `<assetDir>/textures` (none when it is empty), each no larger than
    // the catalogue's size for it where one is given (it must outlive the view).
    static std::unique_ptr<DesktopView> create(std::string& error, const std::string& assetDir = "",
                                               const AssetCatalogue* catalogue = nullptr);
    ~DesktopView() override;

    void render() override;
    // Draws the current world now, outside a frame (the first picture before any step).
    void drawNow();
    // Off while the window has no area to draw in (minimised, or sized to nothing).
    void setDrawing(bool on) { drawing_ = on; }
    // The labels left visible by the last picture drawn.
    const std::vector<DrawnLabel>& drawnLabels() const;
    // The line shown over the widgets for a while (toasts, shares, addresses opened).
    ScreenNotice& notice() { return notice_; }

  private:
    DesktopView() = default;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    bool drawing_ = true;
    ScreenNotice notice_;
};

}  // namespace bl
