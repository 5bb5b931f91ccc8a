#pragma once

// Owned cards and decks of the profile document, and a card drop inside a chest.

#include "data/profile/RecordView.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VT::DataContainers {

class ICardSetData {
public:
    virtual ~ICardSetData() = default;
    VT_VIEW(const std::string&, GUID);
    VT_VIEW(const NullableList<std::string>&, Cards);
    VT_VIEW(const std::string&, Name);
    VT_VIEW(bool, Locked);
};

// One deck.
class CardSetData : public ICardSetData {
    VT_REFLECTABLE(CardSetData);

public:
    std::string GUID;
    // Card identifiers.
    NullableList<std::string> Cards;
    std::string Name;
    bool Locked = false;

    VT_VIEW_OF(GUID)
    VT_VIEW_OF(Cards)
    VT_VIEW_OF(Name)
    VT_VIEW_OF(Locked)
};

class ICardData {
public:
    virtual ~ICardData() = default;
    VT_VIEW(const std::string&, Id);
    VT_VIEW(const std::string&, GUID);
    VT_VIEW(const NullableList<std::int32_t>&, RandomCardsDropped);
    VT_VIEW(std::int32_t, Count);
    VT_VIEW(std::int32_t, Level);
    VT_VIEW(bool, IsNew);
};

// One owned card.
class CardData : public ICardData {
    VT_REFLECTABLE(CardData);

public:
    std::string GUID;
    // A card record's identifier.
    std::string Id;
    // Indexed by a chest's identifier number: copies of this card that random drops of such chests gave.
    NullableList<std::int32_t> RandomCardsDropped;
    std::int32_t Count = 0;
    std::int32_t Level = 0;
    bool IsNew = false;
    // Set to the card identifier when the card is first added; not in the view, skipped by the profile conversion.
    std::string Name;

    VT_VIEW_OF(Id)
    VT_VIEW_OF(GUID)
    VT_VIEW_OF(RandomCardsDropped)
    VT_VIEW_OF(Count)
    VT_VIEW_OF(Level)
    VT_VIEW_OF(IsNew)
};

class ICardItemData {
public:
    virtual ~ICardItemData() = default;
    VT_VIEW(const std::string&, Id);
    VT_VIEW(std::int32_t, Count);
    VT_VIEW(bool, ContainsRare);
};

// A card drop inside a chest.
class CardItemData : public ICardItemData {
    VT_REFLECTABLE(CardItemData);

public:
    std::string Id;
    std::int32_t Count = 0;
    bool ContainsRare = false;

    VT_VIEW_OF(Id)
    VT_VIEW_OF(Count)
    VT_VIEW_OF(ContainsRare)
};

} // namespace VT::DataContainers
