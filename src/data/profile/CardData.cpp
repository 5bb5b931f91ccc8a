/*
 * Registers decks, owned cards and chest card drops with reflection, which reads and writes them
 * by these names.
 */
#include "data/profile/CardData.h"

#include "engine/reflect/TypeBuilder.h"

namespace VT::DataContainers {

VT_DESCRIBE(CardSetData) {
    VT_FIELD(GUID);
    VT_FIELD(Cards);
    VT_FIELD(Name);
    VT_FIELD(Locked);
}

VT_DESCRIBE(CardData) {
    VT_FIELD(GUID);
    VT_FIELD(Id);
    VT_FIELD(RandomCardsDropped);
    VT_FIELD(Count);
    VT_FIELD(Level);
    VT_FIELD(IsNew);
    // The stored key is lower case here, while a deck's Name has no such override.
    VT_FIELD(Name).JsonName("name").ConvertibleIgnore();
}

VT_DESCRIBE(CardItemData) {
    VT_FIELD(Id);
    VT_FIELD(Count);
    VT_FIELD(ContainsRare);
}

} // namespace VT::DataContainers
