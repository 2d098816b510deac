/*
 * Looks up the current question and its three answers in four parallel lists, all by the same pair
 * of indices: Cur_Lvl_NO picks the level record, Cur_Q_NO the string in it. The lookups share one
 * bounds-checked helper, so an index past the data gives an empty string. Update copies the
 * question to its label every frame, while door sets pull the answers themselves. The validator
 * checks that the lists line up, since a lookup can't tell a shifted answer from a right one.
 */
#include "game/arithmetic/maths_question_manager.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace bl {

namespace {

// Upper bound for both index fields, held in 64 bits; the lower bound given with it is 0, so
// negative indices are outside the declared range.
constexpr std::int64_t kMaxIndex = std::numeric_limits<std::int32_t>::max();

// Entry `q` of level `lvl`'s list, or empty where the bank holds none.
template <class Record>
std::string entry(const std::vector<Ref<Record>>& levels, std::vector<std::string> Record::*list,
                  int lvl, int q) {
    // The negative test must come before the cast to size_t below, which would turn -1 into a huge
    // index.
    if (lvl < 0 || lvl >= static_cast<int>(levels.size())) return {};
    const Record* record = levels[static_cast<std::size_t>(lvl)].get();
    if (!record) return {};
    const std::vector<std::string>& strings = record->*list;
    if (q < 0 || q >= static_cast<int>(strings.size())) return {};
    return strings[static_cast<std::size_t>(q)];
}

// Does not check `lvl`: the caller must keep it below levels.size(). A null result means the
// level's record is missing, which differs from a record with an empty list.
template <class Record>
const std::vector<std::string>* listOf(const std::vector<Ref<Record>>& levels,
                                       std::vector<std::string> Record::*list, std::size_t lvl) {
    const Record* record = levels[lvl].get();
    return record ? &(record->*list) : nullptr;
}

}  // namespace

void Level_Question::describe(Fields<Level_Question>& f) {
    f.field("Que_String", &Level_Question::Que_String);
}
void Answer1::describe(Fields<Answer1>& f) {
    f.field("Right_Ans1", &Answer1::Right_Ans1);
}
void Answer2::describe(Fields<Answer2>& f) {
    f.field("Wrong_Ans2", &Answer2::Wrong_Ans2);
}
void Answer3::describe(Fields<Answer3>& f) {
    f.field("Wrong_Ans3", &Answer3::Wrong_Ans3);
}

// The last bank to wake takes over `instance`.
void Maths_Question_Manager::Awake() {
    instance = this;
}

// Polling means that code moving Cur_Lvl_NO or Cur_Q_NO need not touch the label; past the last
// question it goes blank.
void Maths_Question_Manager::Update() {
    if (Question_TXT) Question_TXT->text = Current_Question();
}

// Both indices count from 0: level 2 with question 0 reads levels_Q[2]->Que_String[0], and its
// right answer is LVL_Answer1[2]->Right_Ans1[0].
std::string Maths_Question_Manager::Current_Question() const {
    return entry(levels_Q, &Level_Question::Que_String, Cur_Lvl_NO, Cur_Q_NO);
}
std::string Maths_Question_Manager::Current_Right_Answer() const {
    return entry(LVL_Answer1, &Answer1::Right_Ans1, Cur_Lvl_NO, Cur_Q_NO);
}
// The numbering shifts by one here: the first wrong answer lives in Answer2's list and the second
// in Answer3's.
std::string Maths_Question_Manager::Current_Wrong_Answer1() const {
    return entry(LVL_Answer2, &Answer2::Wrong_Ans2, Cur_Lvl_NO, Cur_Q_NO);
}
std::string Maths_Question_Manager::Current_Wrong_Answer2() const {
    return entry(LVL_Answer3, &Answer3::Wrong_Ans3, Cur_Lvl_NO, Cur_Q_NO);
}

int Maths_Question_Manager::Current_Level_Question_Count() const {
    if (Cur_Lvl_NO < 0 || Cur_Lvl_NO >= static_cast<int>(levels_Q.size())) return 0;
    const Level_Question* level = levels_Q[static_cast<std::size_t>(Cur_Lvl_NO)].get();
    return level ? static_cast<int>(level->Que_String.size()) : 0;
}

void Maths_Question_Manager::describe(Fields<Maths_Question_Manager>& f) {
    f.field("levels_Q", &Maths_Question_Manager::levels_Q)
        .field("LVL_Answer1", &Maths_Question_Manager::LVL_Answer1)
        .field("LVL_Answer2", &Maths_Question_Manager::LVL_Answer2)
        .field("LVL_Answer3", &Maths_Question_Manager::LVL_Answer3)
        .field("Cur_Lvl_NO", &Maths_Question_Manager::Cur_Lvl_NO, 0, kMaxIndex)
        .field("Cur_Q_NO", &Maths_Question_Manager::Cur_Q_NO, 0, kMaxIndex)
        .field("Question_TXT", &Maths_Question_Manager::Question_TXT);
}

// Compares the level counts first, because the loop uses one index for all four lists and listOf
// does not check it.
std::string Maths_Question_Manager::validate(const Maths_Question_Manager& m) {
    const std::size_t levels = m.levels_Q.size();
    if (m.LVL_Answer1.size() != levels || m.LVL_Answer2.size() != levels ||
        m.LVL_Answer3.size() != levels)
        return "levels_Q has " + std::to_string(levels) + " levels but LVL_Answer1/2/3 have " +
               std::to_string(m.LVL_Answer1.size()) + "/" + std::to_string(m.LVL_Answer2.size()) +
               "/" + std::to_string(m.LVL_Answer3.size());
    for (std::size_t i = 0; i < levels; ++i) {
        const auto* q = listOf(m.levels_Q, &Level_Question::Que_String, i);
        const auto* a1 = listOf(m.LVL_Answer1, &Answer1::Right_Ans1, i);
        const auto* a2 = listOf(m.LVL_Answer2, &Answer2::Wrong_Ans2, i);
        const auto* a3 = listOf(m.LVL_Answer3, &Answer3::Wrong_Ans3, i);
        // Messages count levels from 1, so index 0, the level Cur_Lvl_NO calls 0, is reported as
        // "level 1".
        const std::string level = "level " + std::to_string(i + 1);
        if (!q || !a1 || !a2 || !a3) return level + " lacks a question or answer list";
        // With 5 questions and answer lists of 5, 4 and 5 strings in the first level, the text
        // reads "level 1 has 5 questions but 5/4/5 answers", which points at Wrong_Ans2.
        if (a1->size() != q->size() || a2->size() != q->size() || a3->size() != q->size())
            return level + " has " + std::to_string(q->size()) + " questions but " +
                   std::to_string(a1->size()) + "/" + std::to_string(a2->size()) + "/" +
                   std::to_string(a3->size()) + " answers in Right_Ans1/Wrong_Ans2/Wrong_Ans3";
    }
    return {};
}

}  // namespace bl
