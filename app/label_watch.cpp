#include "app/label_watch.h"

#include <vector>

#include "platform/core/game_object.h"
#include "runtime/ui/label_board.h"

namespace bl {

std::string objectPath(const Component& c) {
    std::vector<const Transform*> chain;
    for (const Transform* t = &c.transform(); t; t = t->parent()) chain.push_back(t);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->gameObject().name;
    }
    return path;
}

void LabelWatch::check(Component& label, const std::string& text, const Report& report) {
    Seen& s = seen_[label.handleSlot()];
    const bool fresh = s.generation != label.handleGeneration();
    if (!fresh && s.text == text) return;
    s.generation = label.handleGeneration();
    s.text = text;
    // A label that appears empty has shown nothing yet.
    if (fresh && text.empty()) return;
    report(objectPath(label), text);
}

void LabelWatch::look(const Report& report) {
    // Screen labels first, then world texts, each in the order they came on screen.
    for (int pass = 0; pass < 2; ++pass)
        for (const LabelBoard::Entry& e : LabelBoard::current().entries())
            if (e.inWorld == (pass == 1)) check(*e.label, *e.text, report);
}

}  // namespace bl
