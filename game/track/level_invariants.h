// What a level scene must hold for its ten levels to be playable, checked on the scene as
// built (before it runs): each fault one line naming the object it is about.
#pragma once

#include <string>
#include <vector>

namespace bl {

// Empty when the scene holds no level controller: the checks are about level scenes only.
std::vector<std::string> levelSceneFaults();

// The value of a question as the bank writes it ("7 x 4 = ?", "3 + 4 x 2 = ?"): whole numbers,
// + - x * / with the usual precedence, division exact. False when it is no such sum.
bool evaluateQuestion(const std::string& question, long long& value);

}  // namespace bl
