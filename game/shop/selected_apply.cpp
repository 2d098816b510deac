/*
 * Picks an item number, from a stored selection or by a draw, and switches on the model with that
 * number among the holder's alternatives. OnEnable drives it: Chosen_Item supplies the number,
 * then the model's Animation is handed to the linked runner. The dance behaviour shares no state
 * with this and only plays a clip.
 */
#include "game/shop/selected_apply.h"

#include <string>

#include "game/common/keys.h"
#include "game/common/vocabulary.h"
#include "game/runner/player.h"
#include "platform/animation.h"
#include "platform/core/time.h"
#include "platform/settings.h"

namespace bl {

// The flags are tested in this order, so the first one set wins; with none set the previous INDEX
// stands.
int Selected_Apply::Chosen_Item() const {
    if (BAT) return Settings::GetInt(keys::PLAYER_SELECTED_BAT);
    if (BALL) return Settings::GetInt(keys::PLAYER_SELECTED_BALL);
    if (Character) return Settings::GetInt(keys::PLAYER_SELECTED_SKIN);
    if (Random_Character) {
        // One redraw only: the opponent may still match the player, just less often.
        const int count = static_cast<int>(All_Object.size());
        int n = Random::Range(1, count + 1);
        // With 4 models a match needs both draws to hit it: 1 in 16 instead of 1 in 4.
        if (n == Settings::GetInt(keys::PLAYER_SELECTED_SKIN)) n = Random::Range(1, count + 1);
        return n;
    }
    return INDEX;
}

void Selected_Apply::OnEnable() {
    INDEX = Chosen_Item();
    // INDEX - 1 is the subscript below, so numbers under 1 become 1.
    if (INDEX < 1) INDEX = 1;
    if (All_Object.empty()) return;
    // A number past the models has nothing to show: keep what is shown, runner untouched.
    if (INDEX > static_cast<int>(All_Object.size())) return;
    const Ref<GameObject>& chosen = All_Object[static_cast<std::size_t>(INDEX - 1)];
    if (!chosen) return;
    if (!chosen->activeSelf()) {
        for (const auto& o : All_Object)
            if (o) o->setActive(false);
        chosen->setActive(true);
    }
    // Done even if the model was already on.
    if (Char_Anim_Obj_Script)
        Char_Anim_Obj_Script->Player_Anim_Obj = chosen->getComponent<Animation>();
}

void Selected_Apply::describe(Fields<Selected_Apply>& f) {
    f.field("BAT", &Selected_Apply::BAT)
        .field("BALL", &Selected_Apply::BALL)
        .field("Character", &Selected_Apply::Character)
        .field("Random_Character", &Selected_Apply::Random_Character)
        .field("All_Object", &Selected_Apply::All_Object)
        .field("Char_Anim_Obj_Script", &Selected_Apply::Char_Anim_Obj_Script);
}

void Random_Dance_Anim::OnEnable() {
    Animation* anim = gameObject().getComponent<Animation>();
    const int draw = Random::Range(0, 3);
    if (!anim) return;
    // Draw 0 plays dance_win1; any other draw plays dance_win2.
    anim->Play(std::string(draw == 0 ? clips::dance_win1 : clips::dance_win2));
}

void Random_Dance_Anim::describe(Fields<Random_Dance_Anim>&) {}

}  // namespace bl
