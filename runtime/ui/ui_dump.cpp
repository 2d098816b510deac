#include "runtime/ui/ui_dump.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

namespace bl {

std::string uiDumpJson(const std::vector<DrawnLabel>& labels, int width, int height) {
    nlohmann::json list = nlohmann::json::array();
    for (const DrawnLabel& l : labels) {
        // Outer edges rounded to whole pixels, so two labels that only touch still only touch.
        const long x0 = std::lround(l.rect.x), x1 = std::lround(l.rect.x + l.rect.w);
        const long top = std::lround(static_cast<float>(height) - (l.rect.y + l.rect.h));
        const long bottom = std::lround(static_cast<float>(height) - l.rect.y);
        list.push_back({{"text", l.text}, {"rect", {x0, top, x1 - x0, bottom - top}}});
    }
    nlohmann::json doc = {{"window", {width, height}}, {"labels", std::move(list)}};
    // Labels come from scene data and may hold any bytes; a broken sequence must not stop the dump.
    return doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool writeUiDump(const std::string& path, const std::vector<DrawnLabel>& labels, int width,
                 int height, std::string& error) {
    const std::string partial = path + ".partial";
    {
        std::ofstream f(partial, std::ios::binary | std::ios::trunc);
        f << uiDumpJson(labels, width, height);
        f.flush();
        if (!f) {
            std::remove(partial.c_str());
            error = path + ": cannot write the label dump";
            return false;
        }
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        error = path + ": cannot write the label dump";
        return false;
    }
    return true;
}

}  // namespace bl
