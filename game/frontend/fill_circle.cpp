#include "game/frontend/fill_circle.h"

#include "game/race/ui_manager.h"
#include "platform/number_text.h"

namespace bl {

void Fill_Circle::OnEnable() {
    if (Heart_IMG) Heart_IMG->setFillAmount(1.0f);
    Count_Val = 10.0f;
    TMP_Fill = 180.0f;
    // Enabling the behaviour again while its object stayed active must not leave the old
    // countdown running beside the new one.
    StopAllSequences();
    StartSequence(Wait_For_Count());
    StartSequence(Wait_For_FillBar());
}

Sequence Fill_Circle::Wait_For_Count() {
    do {
        co_await Seconds(1.0f);
        Count_Val -= 1.0f;
    } while (Count_Val > 0.0f);
}

Sequence Fill_Circle::Wait_For_FillBar() {
    do {
        co_await Seconds(0.05f);
        TMP_Fill -= 1.0f;
    } while (TMP_Fill > 0.0f);
    // The ring decides, whatever number is showing.
    if (UIManager::instance) UIManager::instance->RestartGame();
}

void Fill_Circle::Update() {
    if (Heart_IMG) Heart_IMG->setFillAmount(TMP_Fill / 180.0f);
    if (Count_TXT) Count_TXT->text = numberText(Count_Val);
}

void Fill_Circle::describe(Fields<Fill_Circle>& f) {
    f.field("Heart_IMG", &Fill_Circle::Heart_IMG)
        .field("Count_TXT", &Fill_Circle::Count_TXT)
        .field("Count_Val", &Fill_Circle::Count_Val)
        .field("TMP_Fill", &Fill_Circle::TMP_Fill);
}

}  // namespace bl
