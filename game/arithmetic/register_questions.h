#pragma once

namespace bl {

// The question bank, answer doors, brain-power pickups, hazards and label binders.
void registerQuestionsTypes();

}  // namespace bl
