// What the screen said in a frame: every label the widget renderer drew and left visible, as
// JSON a test can read without looking at pixels. Rectangles are the drawn glyph boxes in
// window pixels from the top left (as an image viewer shows a screenshot).
#pragma once

#include <string>
#include <vector>

#include "runtime/ui/ui_layout.h"

namespace bl {

struct DrawnLabel {
    std::string text;
    UiRect rect;  // pixels from the bottom left, as the renderer draws
};

// {"labels": [{"text": "...", "rect": [x, y, w, h]}]}, labels in drawing order.
std::string uiDumpJson(const std::vector<DrawnLabel>& labels, int width, int height);

// Writes the dump beside its final name and renames it into place, so a reader never sees
// half a file. False with one line in `error` naming the file.
bool writeUiDump(const std::string& path, const std::vector<DrawnLabel>& labels, int width,
                 int height, std::string& error);

}  // namespace bl
