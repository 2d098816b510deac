/*
 * Derives label text from other state at the end of each frame. Number_Caption takes the first
 * number out of another label through numberCaption and caches the result, while
 * Fail_Reason_Caption reads the finish line's outcome. Both write through setOwnText, which
 * assigns the Text only when the words differ.
 */
#include "game/frontend/captions.h"

#include <cctype>

#include "game/race/finish_line.h"
#include "platform/core/scene.h"

namespace bl {

namespace {

void setOwnText(GameObject& g, const std::string& s) {
    if (Text* t = g.getComponent<Text>(); t && t->text != s) t->text = s;
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

std::string numberCaption(const std::string& prefix, const std::string& source,
                          const std::string& suffix) {
    // For "LEVEL 12" i stops at 6 and end at 8; for "-5" i steps back from 1 to 0, which keeps the
    // sign.
    std::size_t i = 0;
    while (i < source.size() && !std::isdigit(static_cast<unsigned char>(source[i]))) ++i;
    std::size_t end = i;
    while (end < source.size() && std::isdigit(static_cast<unsigned char>(source[end]))) ++end;
    // A minus sign right before the digits belongs to the number.
    if (i > 0 && i < source.size() && source[i - 1] == '-') --i;
    // Without a digit, i and end both stand at the end of source.
    if (end == i) return trimmed(prefix + suffix);
    return prefix + source.substr(i, end - i) + suffix;
}

void Number_Caption::LateUpdate() {
    // The caption is rebuilt only when what it is built from has changed: most frames the
    // source label, prefix and suffix read as they did.
    static const std::string kNoSource;
    const std::string& from = source ? source->text : kNoSource;
    if (!built_ || from != builtFrom_ || prefix != builtPrefix_ || suffix != builtSuffix_) {
        caption_ = numberCaption(prefix, from, suffix);
        builtFrom_ = from;
        builtPrefix_ = prefix;
        builtSuffix_ = suffix;
        built_ = true;
    }
    // Runs even when the caption is unchanged, so text written to this label by other code is
    // replaced.
    setOwnText(gameObject(), caption_);
}

void Number_Caption::describe(Fields<Number_Caption>& f) {
    f.field("source", &Number_Caption::source)
        .field("prefix", &Number_Caption::prefix)
        .field("suffix", &Number_Caption::suffix);
}

void Fail_Reason_Caption::OnEnable() {
    LateUpdate();
}

void Fail_Reason_Caption::LateUpdate() {
    const FinishLine* line = FindObjectOfType<FinishLine>();
    // Stays false without a finish line or before the race is decided, which leaves the fall as
    // the reason given.
    const bool rival = line && line->gameFinished && !line->isPlayerWinner;
    setOwnText(gameObject(), rival ? rivalFirst : runnerFell);
}

void Fail_Reason_Caption::describe(Fields<Fail_Reason_Caption>& f) {
    f.field("rivalFirst", &Fail_Reason_Caption::rivalFirst)
        .field("runnerFell", &Fail_Reason_Caption::runnerFell);
}

}  // namespace bl
