/*
 * Registers the shop panel, the two behaviours that pick a model or dance on enable, and the
 * preview picture, under their class names.
 */
#include "game/shop/register_shop.h"

#include "game/shop/purchase_script.h"
#include "game/shop/selected_apply.h"
#include "game/shop/shop_preview.h"
#include "platform/reflection.h"

namespace bl {

void registerShopTypes() {
    registerType<Purchase_Script>("Purchase_Script");
    registerType<Selected_Apply>("Selected_Apply");
    registerType<Random_Dance_Anim>("Random_Dance_Anim");
    registerType<Shop_Preview>("Shop_Preview");
}

}  // namespace bl
