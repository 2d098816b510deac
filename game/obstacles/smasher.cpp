/*
 * Exposes a smashing obstacle's restart point as a named field and reports an object that has
 * none.
 */
#include "game/obstacles/smasher.h"

namespace bl {

void Smasher::describe(Fields<Smasher>& f) {
    f.field("posOfAfterSmash", &Smasher::posOfAfterSmash);
}

std::string Smasher::validate(const Smasher& s) {
    return s.posOfAfterSmash ? std::string()
                             : "posOfAfterSmash is required (where a smashed runner restarts)";
}

}  // namespace bl
