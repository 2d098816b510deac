/*
 * Copies the picture of the active preview model onto this object's RawImage each frame. The
 * active flags of the shop's objects are its only input, so the shop need not announce a change.
 */
#include "game/shop/shop_preview.h"

#include "game/shop/purchase_script.h"
#include "platform/ui.h"

namespace bl {

Texture* browsedPicture(const Purchase_Script& shop) {
    const std::vector<Ref<GameObject>>* models[] = {&shop.AllBAT_Model, &shop.AllBall_Model,
                                                    &shop.AllCharacter_Model};
    const std::vector<Texture*>* pictures[] = {&shop.All_Bat_Img, &shop.All_Ball_Img,
                                               &shop.All_Skin_Img};
    for (std::size_t tab = 0; tab < 3 && tab < shop.Model_Main_Obj.size(); ++tab) {
        const Ref<GameObject>& root = shop.Model_Main_Obj[tab];
        if (!root || !root->activeSelf()) continue;
        // The first active model decides. Its index also selects the picture, so both lists must
        // keep the same order; a picture list that is too short gives null.
        for (std::size_t i = 0; i < models[tab]->size(); ++i) {
            const Ref<GameObject>& m = (*models[tab])[i];
            if (m && m->activeSelf())
                return i < pictures[tab]->size() ? (*pictures[tab])[i] : nullptr;
        }
    }
    return nullptr;
}

void Shop_Preview::LateUpdate() {
    RawImage* raw = gameObject().getComponent<RawImage>();
    if (!raw || !Purchase_Script::instance) return;
    // On null the last picture stays.
    if (Texture* t = browsedPicture(*Purchase_Script::instance)) raw->texture = t;
}

}  // namespace bl
