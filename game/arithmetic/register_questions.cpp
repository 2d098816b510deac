/*
 * Registers the behaviours of the question track: the bank and its four per-level list types, the
 * door sets and panes, the triggers, pickups and hazards, and a label. Each string repeats its
 * class name letter for letter, as in Nagative_Obstacle, so correcting a spelling on one side
 * alone makes them differ.
 */
#include "game/arithmetic/register_questions.h"

#include "game/arithmetic/collect_object.h"
#include "game/arithmetic/door_answer_manage.h"
#include "game/arithmetic/math_door_glass.h"
#include "game/arithmetic/maths_question_manager.h"
#include "game/arithmetic/nagative_obstacle.h"
#include "game/arithmetic/next_question_trigger.h"
#include "game/arithmetic/text_update_label.h"
#include "platform/reflection.h"

namespace bl {

void registerQuestionsTypes() {
    registerType<Level_Question>("Level_Question");
    registerType<Answer1>("Answer1");
    registerType<Answer2>("Answer2");
    registerType<Answer3>("Answer3");
    registerType<Maths_Question_Manager>("Maths_Question_Manager");
    registerType<Door_Answer_Manage>("Door_Answer_Manage");
    registerType<Math_Door_Glass>("Math_Door_Glass");
    registerType<Next_Question_Trigger>("Next_Question_Trigger");
    registerType<Collect_Object>("Collect_Object");
    registerType<Nagative_Obstacle>("Nagative_Obstacle");
    registerType<TEXT_Update_Label>("TEXT_Update_Label");
}

}  // namespace bl
