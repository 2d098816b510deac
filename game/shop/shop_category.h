// What differs between the shop's three tabs, gathered in one place so the panel refresh, the
// purchase and the random unlock read a tab the same way.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "game/common/keys.h"
#include "game/shop/purchase_script.h"

namespace bl::shop {

inline constexpr int kBatTab = 1;
inline constexpr int kBallTab = 2;
inline constexpr int kSkinTab = 3;

struct Category {
    keys::ItemKind kind;
    std::string_view selectionKey;
    std::string_view slotKey;
    const std::vector<Texture*>* pictures;
    const std::vector<Ref<GameObject>>* models;
    const std::vector<int>* prices;
};

inline std::optional<Category> categoryOf(const Purchase_Script& s, int tab) {
    switch (tab) {
        case kBatTab:
            return Category{keys::ItemKind::Bat, keys::PLAYER_SELECTED_BAT, keys::BAT_BUY_SLOT,
                            &s.All_Bat_Img,      &s.AllBAT_Model,           &s.BuyPrice_Value_BAT};
        case kBallTab:
            return Category{keys::ItemKind::Ball, keys::PLAYER_SELECTED_BALL,
                            keys::BALL_BUY_SLOT,  &s.All_Ball_Img,
                            &s.AllBall_Model,     &s.BuyPrice_Value_BALL};
        case kSkinTab:
            return Category{keys::ItemKind::Skin,  keys::PLAYER_SELECTED_SKIN,
                            keys::SKIN_BUY_SLOT,   &s.All_Skin_Img,
                            &s.AllCharacter_Model, &s.BuyPrice_Value_SKIN};
        default:
            return std::nullopt;
    }
}

// The entry at `index`, or null past either end: scene arrays shorter than the item count
// leave a cell or a model out instead of reading beyond the array.
template <class T>
const T* entry(const std::vector<T>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

inline void setAllActive(const std::vector<Ref<GameObject>>& objects, bool on) {
    for (const auto& o : objects)
        if (o) o->setActive(on);
}

inline void setActiveAt(const std::vector<Ref<GameObject>>& objects, int index, bool on) {
    if (const Ref<GameObject>* o = entry(objects, index); o && *o) (*o)->setActive(on);
}

inline int itemCount(const Category& c) {
    return static_cast<int>(c.pictures->size());
}

}  // namespace bl::shop
