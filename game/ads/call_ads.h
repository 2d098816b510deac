// Four buttons straight to the ad controller. The video button stores no request, so its
// reward pays whatever request is pending, normally none.
#pragma once

#include "platform/core/game_object.h"
#include "platform/reflection.h"

namespace bl {

class Call_ADS final : public Behaviour {
  public:
    BL_TYPE(Call_ADS)
    void BT_Show_Banner_ADS();
    void BT_HideBanner_ADS();
    void BT_Show_Int_ADS();
    void BT_Show_Reward_ADS();
    static void describe(Fields<Call_ADS>& f);
};

}  // namespace bl
