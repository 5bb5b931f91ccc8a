#pragma once

// The menu's models of the player's cards: an owned card, a deck, and a card entry of a chest.

#include "core/observables/ReadOnlyObservable.h"
#include "data/profile/CardData.h"
#include "engine/reflect/Reflect.h"
#include "profile/model/IModel.h"
#include "profile/model/ObservedMembers.h"

#include <cstdint>
#include <string>

namespace VT::Models {

// A card entry of a chest.
class CardItemModel : public IModel<DataContainers::ICardItemData> {
    VT_REFLECTABLE(CardItemModel);

public:
    std::string Id;
    std::int32_t Count = 0;
    bool ContainsRare = false;

    void UpdateFrom(const DataContainers::ICardItemData& data) override;
};

// An owned card. Its observables announce only real changes, Count before Level before IsNew.
class CardModel : public IModel<DataContainers::ICardData>, public ObservedMembers<CardModel> {
    VT_REFLECTABLE(CardModel);

public:
    std::string Id;
    std::string GUID;
    DataContainers::NullableList<std::int32_t> RandomCardsDropped;

    ReadOnlyObservable<std::int32_t>& Count() { return _count; }
    const ReadOnlyObservable<std::int32_t>& Count() const { return _count; }
    ReadOnlyObservable<std::int32_t>& Level() { return _level; }
    const ReadOnlyObservable<std::int32_t>& Level() const { return _level; }
    ReadOnlyObservable<bool>& IsNew() { return _isNew; }
    const ReadOnlyObservable<bool>& IsNew() const { return _isNew; }

    void UpdateFrom(const DataContainers::ICardData& data) override;

    // Whether the copies reach what the next level asks for the card's rarity. The upgrade balance clamps
    // the level to the levels it lists, and the maximum level is not consulted: a card at its maximum that
    // holds the copies listed there answers true (the profile model's IsCanCardUpgrade excludes it). False,
    // logged, for a card without a game-data record.
    bool CanUpgrade() const;

private:
    ObservedProperty<std::int32_t> _count{0};
    ObservedProperty<std::int32_t> _level{0};
    ObservedProperty<bool> _isNew{false};
};

// A deck.
class CardSetModel : public IModel<DataContainers::ICardSetData> {
    VT_REFLECTABLE(CardSetModel);

public:
    std::string GUID;
    // Card identifiers.
    DataContainers::NullableList<std::string> Cards;
    std::string Name;
    bool Locked = false;

    void UpdateFrom(const DataContainers::ICardSetData& data) override;
};

} // namespace VT::Models
