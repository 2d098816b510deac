// A shop panel built in code with every cell, model and control filled: ten items per
// category, the sound manager present, and the store fresh unless a test seeds it before
// `open()`. Objects are named so a failure message says which one is wrong.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/common/keys.h"
#include "game/shop/purchase_script.h"
#include "platform/rendering.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "tests/support/game_world.h"
#include "tests/support/sound_rig.h"

namespace bl::test {

// Each table is indexed by the category's buy slot, counted from 0, and not by item number. At
// slot 1 a bat costs 200, a ball 250 and a skin 120; the first skin unlock is free.
inline const std::vector<int> kBatPrices = {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000};
inline const std::vector<int> kBallPrices = {150, 250, 350, 450, 550, 650, 750, 850, 950, 1050};
inline const std::vector<int> kSkinPrices = {0, 120, 240, 360, 480, 600, 720, 840, 960, 1080};

// `root` and `shop` are null until `open()`, so seed the store before that call but touch the
// panel only after it. `g` must stay the first member: `sound` is built from it, and members are
// destroyed in reverse order.
struct ShopRig {
    GameWorld g;
    SoundRig sound{g};
    // The rig owns the textures and the shop is handed raw pointers. Holding each one through a
    // unique_ptr keeps its address fixed while the vector grows.
    std::vector<std::unique_ptr<Texture>> textures;
    GameObject* root = nullptr;
    Purchase_Script* shop = nullptr;

    Texture* texture(const std::string& name) {
        textures.push_back(std::make_unique<Texture>());
        textures.back()->name = name;
        return textures.back().get();
    }
    // Sets the object's own active flag while it is still dormant, so it takes effect when the
    // panel is brought to life.
    GameObject& object(const std::string& name, Transform* parent, bool active = true) {
        GameObject& o = g.world.createObject(name, parent, false);
        o.setActive(active);
        return o;
    }
    // Names count from 1, as the shop's items do, and the objects start inactive. Anything a test
    // finds shown was therefore turned on by the shop.
    std::vector<Ref<GameObject>> objects(const std::string& prefix, Transform* parent, int n) {
        std::vector<Ref<GameObject>> out;
        for (int i = 1; i <= n; ++i)
            out.push_back(object(prefix + std::to_string(i), parent, false));
        return out;
    }
    template <class W>
    W& widget(const std::string& name, Transform* parent) {
        return object(name, parent).addComponent<W>();
    }

    // Builds the panel dormant and brings it to life; the shop's Start runs in the first frame.
    void open() {
        g.world.createObject("Haptics").addComponent<HapticManager>();
        root = &g.world.createObject("Shop", nullptr, false);
        Transform* t = &root->transform();
        // The component is added while the panel is dormant, which leaves time to fill its fields
        // before Start reads them.
        shop = &root->addComponent<Purchase_Script>();
        Purchase_Script& s = *shop;
        GameObject& bar = object("TabBar", t);
        s.Selected_BT_ = bar.addComponent<RawImage>();
        bar.addComponent<ScreenRect>();
        s.Selected_Texture = {texture("TabBats"), texture("TabBalls"), texture("TabSkins")};
        for (int i = 0; i < 3; ++i) {
            GameObject& tab = object("Tab" + std::to_string(i + 1), t);
            auto& rect = tab.addComponent<ScreenRect>();
            // The three tabs span 0.05 to 0.33, 0.35 to 0.63 and 0.65 to 0.93, so they never
            // overlap.
            rect.xMin = 0.05f + 0.3f * i;
            rect.xMax = rect.xMin + 0.28f;
            s.Tab_Buttons.push_back(tab);
        }
        s.Model_Main_Obj = objects("Preview_Tab", t, 3);
        s.AllBAT_Model = objects("Bat_Model", t, 10);
        s.AllBall_Model = objects("Ball_Model", t, 10);
        s.AllCharacter_Model = objects("Skin_Model", t, 10);
        s.AllCharacter_PREV = objects("Skin_Prev", t, 10);
        s.AllCharacter_NEXT = objects("Skin_Next", t, 10);
        for (int i = 1; i <= 10; ++i) {
            GameObject& cell = object("Cell" + std::to_string(i), t);
            s.Item_RawImg.push_back(cell.addComponent<RawImage>());
        }
        s.BuyObj = objects("Lock", t, 10);
        s.Selected_Glow_Obj = objects("Glow", t, 10);
        s.Random_Light_Obj = objects("Light", t, 10);
        for (int i = 1; i <= 10; ++i) {
            s.All_Bat_Img.push_back(texture("BatPic" + std::to_string(i)));
            s.All_Ball_Img.push_back(texture("BallPic" + std::to_string(i)));
            s.All_Skin_Img.push_back(texture("SkinPic" + std::to_string(i)));
        }
        s.BuyPrice_Value_BAT = kBatPrices;
        s.BuyPrice_Value_BALL = kBallPrices;
        s.BuyPrice_Value_SKIN = kSkinPrices;
        s.BuyPrice_TXT = widget<Text>("Price_TXT", t);
        s.Buy_BTN_Obj = &object("Buy_BTN", t);
        s._BTN_BUY_Button = widget<Button>("BuyButton", t);
        s._BTN_Free_Unlock_Button = widget<Button>("FreeButton", t);
        s._BTN_Disable_Obj = &object("Blocker", t);
        s.Not_Enough_Can = &object("NotEnough", t, false);
        s.ComingSoon_TXT = objects("ComingSoon", t, 2);
        s.Particle_Obj = widget<ParticleSystem>("Unlock_Effect", t);
        s.C_PrevBT = widget<Button>("PrevSkin", t);
        s.C_NextBT = widget<Button>("NextSkin", t);
        // Has to come after the last assignment, and the frame after it runs Start. The sound and
        // haptic records are then emptied, so a test counts only what it causes itself.
        g.world.bringToLife(*root);
        g.frames(1);
        g.audio.clear();
        g.haptics.events.clear();
    }

    static int get(std::string_view key) { return Settings::GetInt(key); }
    static void set(std::string_view key, int v) { Settings::SetInt(key, v); }
    static int owned(keys::ItemKind kind, int n) { return get(keys::itemBuyKey(kind, n)); }
    // Changes the store without telling the shop, which notices at its next refresh.
    static void own(keys::ItemKind kind, int n) { set(keys::itemBuyKey(kind, n), 1); }

    // Numbers (1-based) of the active entries of a list, e.g. the shown models.
    static std::vector<int> active(const std::vector<Ref<GameObject>>& list) {
        std::vector<int> out;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i]->activeSelf()) out.push_back(static_cast<int>(i) + 1);
        return out;
    }
    // One closed control is enough for true. A false result is the stronger statement: the blocker
    // is hidden and both buttons can be pressed.
    bool blocked() const {
        return shop->_BTN_Disable_Obj->activeSelf() || !shop->_BTN_BUY_Button->interactable ||
               !shop->_BTN_Free_Unlock_Button->interactable;
    }
    // The cells the unlock light visits, in order, and the frames it takes to finish.
    struct Run {
        std::vector<int> lit;
        int frames = 0;
    };
    // Returns an empty run when no unlock is in progress. The limit of 600 frames is about twice
    // the longest unlock of 306, so a stuck one ends in failed checks instead of a hang.
    Run runUnlock(int limitFrames = 60 * 10) {
        Run r;
        int lastLit = 0;
        while (shop->unlockRunning() && r.frames < limitFrames) {
            // Sampled before the frame advances, so the cell lit by the starting call itself is
            // recorded too.
            std::vector<int> on = active(shop->Random_Light_Obj);
            int now = on.empty() ? 0 : on.front();
            // A cell stays lit for many frames but is noted once, when it differs from the
            // previous sample. A dark frame resets the memory to 0, so the same cell lit again
            // after it counts as a new visit.
            if (now != 0 && now != lastLit) r.lit.push_back(now);
            lastLit = now;
            g.frames(1);
            ++r.frames;
        }
        return r;
    }
};

}  // namespace bl::test
