// The level controller: settles the saved level slot and the shown level at scene start,
// shows that level's environment and sky, owns the brain power and its fill bar, and shows
// the right- and wrong-answer effects.
#pragma once

#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/core/game_object.h"
#include "platform/core/sequence.h"
#include "platform/reflection.h"
#include "platform/rendering.h"
#include "platform/ui.h"

namespace bl {

class playArea final : public Behaviour {
  public:
    BL_TYPE(playArea)
    static inline Ref<playArea> instance;

    std::vector<Material*> All_SkyBox;
    Ref<GameObject> Touch_Disable_Obj;
    Ref<GameObject> Swipe_Tutorial_Obj;
    Ref<GameObject> Diamond_Anim_Obj_Home_SC;
    bool double_reward = false;
    Ref<Text> Current_LEVEL_TXT_Home_SC;
    Ref<Text> TEST_LVL_No_TXT;
    Ref<Text> COMP_DIALOG_LVL_No_TXT;
    Ref<Text> FAIL_DIALOG_LVL_No_TXT;
    int Cur_Reward_Multiply = 1;
    float TEMP_REWARD_Multiply = 1.0f;
    Ref<Text> Win_Reward_TXT;
    Ref<Text> Collect_Reward_TXT;
    Ref<Text> CollectBonus_2x_TXT;
    int Final_Collect_RWD_Value = 1;
    std::vector<Ref<GameObject>> All_Environment_Obj;
    Ref<RawImage> Gift_Box;
    Texture* open_Gift_img = nullptr;
    float Cur_Brain_Power = 0.0f;
    Ref<Image> Brain_fillbar;
    Ref<GameObject> Arrow_MTR_OBJ;
    int VIDEO_MTR_Multiply = 2;
    std::vector<int> NUMBER;
    std::vector<std::string> OPERATOR;
    int WIN_ANS_TOTAL = 0;
    Ref<GameObject> Flying_Object;
    std::vector<Ref<GameObject>> Right_Ans_Effect;
    std::vector<Ref<GameObject>> Wrong_Ans_Effect;
    Ref<Animation> Brain_Fill_Anim;
    // The video button's caption: the meter's multiplier that the video will pay.
    Ref<Text> Video_Multiply_TXT;

    void Awake() override;
    void Start() override;
    void Update() override;

    void Level_Data_Reset();
    void RESET_Player();
    void Check_Swipe_Tutorial();
    void Play_BTN();
    void Canvas_Space_Camera() {}
    void Canvas_Space_Normal() {}
    void Call_Right_Emoji() { showEffect(Right_Ans_Effect); }
    void Call_Wrong_Emoji() { showEffect(Wrong_Ans_Effect); }
    void BT_Quit_YES();

    // The level result and its rewards (level_result.cpp).
    void WIN_Dialog_Calculation_Display();
    void BT_Collect_Reward();
    void WatchVideo_To_2X_Reward();
    void BT_Collect_Reward_2X_Double();
    void WatchVideo_To_SkipLEVEL();
    void BT_SkipLevel();
    void Collect_Diamond_Anim_HomeScreen(float val);
    void INS_ADS_Show();
    // The balance as the screen shows it: the stored total less diamonds still flying in.
    int ShownDiamonds() const;

    static void describe(Fields<playArea>& f);
    static void describeResult(Fields<playArea>& f);

  private:
    Sequence Wait_Swipe_Info_End();
    Sequence Wait_GameStart();
    void showEffect(const std::vector<Ref<GameObject>>& pool);
    void showBonus();  // reward times the meter on the bonus label
    // The bonus labels' texts as last worked out, and the values they were worked out from:
    // written out again only when a value moves.
    struct BonusText {
        bool known = false;
        int reward = 0, multiply = 0;
        std::string bonus, video;
    };
    BonusText bonusText_;

    // The result tally and the reward's timed steps (level_result.cpp).
    Sequence Wait_Win_Couting_Check();
    Sequence Wait_For_Next_LVL();
    Sequence Wait_Collect_Diamond(int gained);
    // One level, one advance and one payout, however often the dialog or a button fires.
    bool levelAdvanced_ = false;
    bool rewardCollected_ = false;
    // Paid and stored, but not yet landed on the balance label.
    int diamondsInFlight_ = 0;
};

}  // namespace bl
