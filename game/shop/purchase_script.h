// The shop: three categories of cosmetic items bought with diamonds. It stores ownership,
// selections and the balance in the settings store and redraws the whole panel after every
// change; the runners read the selections when they are next enabled.
#pragma once

#include <string>
#include <vector>

#include "game/common/keys.h"
#include "platform/core/game_object.h"
#include "platform/core/sequence.h"
#include "platform/reflection.h"
#include "platform/rendering.h"
#include "platform/ui.h"

namespace bl {

class Purchase_Script final : public Behaviour {
  public:
    BL_TYPE(Purchase_Script)
    static inline Ref<Purchase_Script> instance;

    // The bar that marks the chosen tab: one texture per tab, and the tab buttons it slides
    // under (it takes the chosen button's width and keeps its own height).
    Ref<RawImage> Selected_BT_;
    std::vector<Texture*> Selected_Texture;
    std::vector<Ref<GameObject>> Tab_Buttons;
    std::vector<Ref<GameObject>> Model_Main_Obj;

    // Large previews, one per item; small side previews of the neighbouring skins.
    std::vector<Ref<GameObject>> AllBAT_Model;
    std::vector<Ref<GameObject>> AllBall_Model;
    std::vector<Ref<GameObject>> AllCharacter_Model;
    std::vector<Ref<GameObject>> AllCharacter_PREV;
    std::vector<Ref<GameObject>> AllCharacter_NEXT;

    // The grid, one entry per cell, shared by the three tabs.
    std::vector<Ref<RawImage>> Item_RawImg;
    std::vector<Ref<GameObject>> BuyObj;
    std::vector<Ref<GameObject>> Selected_Glow_Obj;
    std::vector<Ref<GameObject>> Random_Light_Obj;

    std::vector<Texture*> All_Bat_Img;
    std::vector<Texture*> All_Ball_Img;
    std::vector<Texture*> All_Skin_Img;

    // Bats and balls: the price of the next random unlock, by buy slot. Skins: per skin.
    std::vector<int> BuyPrice_Value_BAT;
    std::vector<int> BuyPrice_Value_BALL;
    std::vector<int> BuyPrice_Value_SKIN;

    Ref<Text> BuyPrice_TXT;
    Ref<GameObject> Buy_BTN_Obj;
    Ref<Button> _BTN_BUY_Button;
    Ref<Button> _BTN_Free_Unlock_Button;
    Ref<GameObject> _BTN_Disable_Obj;
    Ref<GameObject> Not_Enough_Can;
    std::vector<Ref<GameObject>> ComingSoon_TXT;
    Ref<ParticleSystem> Particle_Obj;
    Ref<Button> C_PrevBT;
    Ref<Button> C_NextBT;
    Ref<GameObject> Main_Player;

    // Step counter and draw of the running random unlock; kept after it for inspection.
    int TEMP_Total_Count = 0;
    int TEMP_Random = 0;
    bool Free_Unlock = false;

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    void Main_Button_Select(int val);
    void BT_Item_Select(int val);
    void BT_PREV_CHAR();
    void BT_NEXT_CHAR();
    void BT_Unlock_Random();
    void BT_BUY_Menualy_Slected_SKIN();
    void BT_Button_Click_Sound();
    void FREE_Unlock_Item();
    void WatchVideo_To_Free_Item();
    void WatchVideo_To_Free_Diamond();

    int tab() const { return BT_INDEX; }
    int browsedSkin() const { return SKIN_ID; }
    bool unlockRunning() const { return unlockRunning_; }

    static void describe(Fields<Purchase_Script>& f);
    static std::string validate(const Purchase_Script& s);

  private:
    void First_Time_Defaults();
    void Check_Buy_Or_Not();
    void Fill_Grid(const std::vector<Texture*>& pictures, keys::ItemKind kind);
    void Show_Category_Preview(const std::vector<Ref<GameObject>>& models, int number);
    void Show_Random_Unlock_Price(const std::vector<int>& prices, int slot);
    void Set_Glow(int cell);
    void BT_BUY_Done_Sound();
    void Lock_Buy_Buttons();
    void Release_Buy_Buttons();
    Sequence Wait_Blink_Light();
    void Light_Cell(int cell, bool on);

    int BT_INDEX = 1;
    int SKIN_ID = 1;
    bool unlockRunning_ = false;
};

}  // namespace bl
