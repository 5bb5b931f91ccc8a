#pragma once

// Cards and decks: upgrading a card, adding and setting copies, the seen mark, the active deck and its cards,
// deck locks and names, the collection's sort mode, and the repair of the five decks.

#include "profile/operations/AUpdateProfileOperation.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace VT::Requests {

// Upgrades an owned card one level for its copies and gold, and grants the level's experience.
class PlayerUpgradeCardRequest : public AUpdateProfileOperation {
public:
    static constexpr const char* NeedDuplicate = "UI_CARDS_INFO_TXT_NEED_DUPLICATE";
    static constexpr const char* NeedMaxLevel = "UI_CARDS_INFO_TXT_NEED_MAXLEVEL";

    std::string CardId;
    // The localization key of why the card cannot be upgraded.
    std::function<void(const std::string&)> OnNeedDuplicate;
    // The price and the gold missing.
    std::function<void(std::int32_t, std::int32_t)> OnNeedGold;
    // The card id, its level before and the experience granted.
    std::function<void(const std::string&, std::int32_t, std::int32_t)> OnUpgradeStart;
    // The card id and its new level.
    std::function<void(const std::string&, std::int32_t)> OnUpgraded;

    // Reads the current profile model (the record the queue hands holds the same values), and the given record
    // while no profile is held. Tells the screen why not through the callbacks.
    bool CanExecute() const;
    bool CanExecute(const DataContainers::ProfileData& record) const;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
};

// Adds copies of a card (held within the int range); a count of 0 or less fails.
class PlayerAddManyCardsRequest : public AUpdateProfileOperation {
public:
    std::string CardId;
    std::int32_t Count = 0;

    std::optional<std::vector<std::string>> Fields() const override { return {{"CardsIds"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// Sets an owned card's copies; a card not owned fails.
class PlayerChangeCardCountRequest : public AUpdateProfileOperation {
public:
    std::string CardId;
    std::int32_t Count = 0;

    std::optional<std::vector<std::string>> Fields() const override { return {{"CardsIds"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// Takes a card down to MaxCount copies and pays the copies removed at the card's price, as one change: the
// copy count and the gold are its nested steps, and the gold is worked out from the copies the record holds
// when the change is applied. A card not owned or not above MaxCount fails, paying nothing.
class PlayerSellExcessCardsRequest : public AUpdateProfileOperation {
public:
    std::string CardId;
    std::int32_t MaxCount = 0;
    // The gold currency the copies are paid in.
    std::string CurrencyId;
    // The outcome and the gold paid.
    std::function<void(bool, std::int32_t)> OnResultAction;

    std::optional<std::vector<std::string>> Fields() const override { return {{"CardsIds", "Monet"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);

    std::int32_t _paid = 0;
};

class CollectionChangeCardStatusRequest : public AUpdateProfileOperation {
public:
    std::string CardId;
    bool IsNew = false;

    std::optional<std::vector<std::string>> Fields() const override { return {{"CardsIds"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// Puts ToId into the active deck in place of FromId; without FromId a deck of five or fewer grows by one.
class CollectionChangeActiveCardRequest : public AUpdateProfileOperation {
public:
    static constexpr const char* NewPlaceholder = "new";

    std::optional<std::string> FromId;
    std::string ToId;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

class CollectionChangeActiveCardSetRequest : public AUpdateProfileOperation {
public:
    std::int32_t Index = 0;
    std::function<void()> OnComplete;

    std::optional<std::vector<std::string>> Fields() const override { return {{"ActiveSetIndex", "ActiveCardsIds"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;
};

class CollectionChangeCardSetLockedRequest : public AUpdateProfileOperation {
public:
    std::int32_t Index = 0;
    bool Locked = false;
    std::function<void()> OnComplete;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;
};

class CollectionChangeCardSetNameRequest : public AUpdateProfileOperation {
public:
    std::int32_t Index = 0;
    std::string CardSetName;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

class CollectionChangeSortModeRequest : public AUpdateProfileOperation {
public:
    std::int32_t SortModeId = 0;

    std::optional<std::vector<std::string>> Fields() const override { return {{"CollectionSortModeId"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// Repairs the decks to five, each with six cards and a name (not during the hard tutorial).
class PlayerUpdateActiveCardsSet : public AUpdateProfileOperation {
public:
    static const std::vector<std::string> DEFAULT_CARDS;
    static constexpr std::int32_t DeckCount = 5;

    std::optional<std::string> SenderType() const override { return FullClassName(); }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

} // namespace VT::Requests
