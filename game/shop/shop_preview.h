// The shop's large picture of the browsed item. The shop switches one preview model on per tab
// and item; this picture follows whichever model is on, so the window shows what the shop
// shows without drawing the 3D previews inside the panel.
#pragma once

#include "platform/core/game_object.h"
#include "platform/reflection.h"
#include "platform/rendering.h"

namespace bl {

class Purchase_Script;

class Shop_Preview final : public Behaviour {
  public:
    BL_TYPE(Shop_Preview)

    void LateUpdate() override;
    static void describe(Fields<Shop_Preview>&) {}
};

// The picture of the item whose preview model is on in the shown tab, or null.
Texture* browsedPicture(const Purchase_Script& shop);

}  // namespace bl
