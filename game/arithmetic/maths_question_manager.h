// The question bank: every level's questions with their right and two wrong answers, the
// level and question the run is on, and the screen label that shows the question. Door sets
// and next-question triggers reach it through `instance`.
#pragma once

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/reflection.h"
#include "platform/ui.h"

namespace bl {

// One level's strings of one kind, in question order. Each sits on a level object of the
// bank so that a level designer edits a level's questions and answers side by side.
class Level_Question final : public Behaviour {
  public:
    BL_TYPE(Level_Question)
    std::vector<std::string> Que_String;
    static void describe(Fields<Level_Question>& f);
};

class Answer1 final : public Behaviour {
  public:
    BL_TYPE(Answer1)
    std::vector<std::string> Right_Ans1;
    static void describe(Fields<Answer1>& f);
};

class Answer2 final : public Behaviour {
  public:
    BL_TYPE(Answer2)
    std::vector<std::string> Wrong_Ans2;
    static void describe(Fields<Answer2>& f);
};

class Answer3 final : public Behaviour {
  public:
    BL_TYPE(Answer3)
    std::vector<std::string> Wrong_Ans3;
    static void describe(Fields<Answer3>& f);
};

class Maths_Question_Manager final : public Behaviour {
  public:
    BL_TYPE(Maths_Question_Manager)
    static inline Ref<Maths_Question_Manager> instance;

    std::vector<Ref<Level_Question>> levels_Q;
    std::vector<Ref<Answer1>> LVL_Answer1;
    std::vector<Ref<Answer2>> LVL_Answer2;
    std::vector<Ref<Answer3>> LVL_Answer3;
    int Cur_Lvl_NO = 0;
    int Cur_Q_NO = 0;
    Ref<Text> Question_TXT;

    void Awake() override;
    void Update() override;

    // The current question and its answers; empty where the bank has no entry, so a level or
    // question index past the data shows blank labels instead of reading past the end.
    std::string Current_Question() const;
    std::string Current_Right_Answer() const;
    std::string Current_Wrong_Answer1() const;
    std::string Current_Wrong_Answer2() const;
    // How many questions the current level has (0 for a level the bank does not hold).
    int Current_Level_Question_Count() const;

    static void describe(Fields<Maths_Question_Manager>& f);
    // Refuses a bank whose four lists disagree on the number of levels, or a level whose
    // question and answer lists disagree on the number of questions.
    static std::string validate(const Maths_Question_Manager& m);
};

}  // namespace bl
