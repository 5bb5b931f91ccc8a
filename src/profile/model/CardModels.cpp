/*
 * Copies card, deck and chest-entry records into the menu's models, and works out from game data
 * whether an owned card has the copies for its next level. Each UpdateFrom overwrites all the
 * fields its record supplies, so nothing of the previous record remains. Plain fields are assigned
 * directly, while the observed ones go through Value.
 */
#include "profile/model/CardModels.h"

#include "core/util/KLogger.h"
#include "data/records/CardServerData.h"
#include "data/records/CardUpgradeServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/registry/RegistryData.h"
#include "engine/reflect/TypeBuilder.h"

namespace VT::Models {

VT_DESCRIBE(CardItemModel) {
    VT_FIELD(Id);
    VT_FIELD(Count);
    VT_FIELD(ContainsRare);
}

void CardItemModel::UpdateFrom(const DataContainers::ICardItemData& data) {
    Id = data.GetId();
    Count = data.GetCount();
    ContainsRare = data.GetContainsRare();
}

VT_DESCRIBE(CardModel) {
    VT_FIELD(Id);
    VT_FIELD(GUID);
    VT_FIELD(RandomCardsDropped);
    VT_OBSERVED(Count, _count);
    VT_OBSERVED(Level, _level);
    VT_OBSERVED(IsNew, _isNew);
}

void CardModel::UpdateFrom(const DataContainers::ICardData& data) {
    Id = data.GetId();
    GUID = data.GetGUID();
    RandomCardsDropped = data.GetRandomCardsDropped();
    // The plain fields are already new when a listener runs, but a Count listener still sees the
    // old Level and IsNew.
    _count.Value(data.GetCount());
    _level.Value(data.GetLevel());
    _isNew.Value(data.GetIsNew());
}

bool CardModel::CanUpgrade() const {
    auto card = RegistryData::GetDataById<DataContainers::CardServerData>(Id);
    if (!card) {
        KLogger::LogErrorFormat("[CardModel] card \"{0}\" has no game data", Id);
        return false;
    }
    auto balance = RecordsRegistryData::CardUpgradeBalance();
    if (!balance) {
        KLogger::LogError("[CardModel] there is no card upgrade balance");
        return false;
    }
    // The requirement is looked up for the next level: a card at level 3 needs the count listed
    // for level 4, and holding exactly that many is enough.
    return _count.Value() >= balance->GetCardCountToUpgrade(card->Rarity(), _level.Value() + 1);
}

VT_DESCRIBE(CardSetModel) {
    VT_FIELD(GUID);
    VT_FIELD(Cards);
    VT_FIELD(Name);
    VT_FIELD(Locked);
}

void CardSetModel::UpdateFrom(const DataContainers::ICardSetData& data) {
    GUID = data.GetGUID();
    Cards = data.GetCards();
    Name = data.GetName();
    Locked = data.GetLocked();
}

} // namespace VT::Models
