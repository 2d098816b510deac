// Share, rate and more-apps buttons. Rating and declining keep the counters that end the rate
// prompts for good; every address opened is on the store's https site.
#pragma once

#include <string>

#include "platform/core/game_object.h"
#include "platform/reflection.h"

namespace bl {

class RateUS_Share final : public Behaviour {
  public:
    BL_TYPE(RateUS_Share)

    // Kept for the scene's sake; no button reads them.
    std::string GAME_NAME = "share message";
    std::string App_URL = "https://example.com/";
    std::string MOREGAME_URL = "https://example.com/";

    void User_Share_TextURL() { shareApp(); }
    void shareApp();
    void User_RateUS_Click();
    void User_RateUS_Click_NO_Button();
    void User_MoreGame_Click();

    // The store page of this app, and the text a share sends.
    static std::string appDetailsAddress();
    static std::string developerAddress();
    static std::string shareText();

    static void describe(Fields<RateUS_Share>& f);
};

}  // namespace bl
