#include "tutorial/menu/TutorialActions.h"

#include "core/util/CommonExtensions.h"
#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/TutorialStepServerData.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Text.h"
#include "profile/operations/SeasonOperations.h"
#include "profile/operations/TutorialOperations.h"
#include "tutorial/menu/TutorialPresentation.h"

#include <algorithm>

namespace VT::MainMenu::Tutorial {

namespace {

void Fire(const std::vector<std::function<void()>>& callbacks) {
    for (const auto& callback : callbacks) {
        if (callback) {
            callback();
        }
    }
}

bool Holds(const TomeCards& cards, const std::string& id) {
    return std::ranges::any_of(cards, [&id](const auto& entry) { return entry.first == id; });
}

} // namespace

int TutorialAddTomeAction::Draw(int min, int maxExclusive) {
    return _draw ? _draw(min, maxExclusive) : Engine::Random::Range(min, maxExclusive);
}

std::string TutorialAddTomeAction::Pick(const std::vector<std::string>& ids) {
    return ids[static_cast<std::size_t>(Draw(0, static_cast<int>(ids.size())))];
}

void TutorialAddTomeAction::AddTome_1() {
    auto keys = std::make_shared<Requests::TutorialAddChestKeyRequest>();
    keys->KeyCount = TomeKeys;
    if (_tutorialSystem) {
        _tutorialSystem->AddRequest(std::move(keys));
    }
    StartCoroutine(SendTomeAddedLater());
}

Engine::Task<> TutorialAddTomeAction::SendTomeAddedLater() {
    co_await Engine::WaitForSeconds(TomeAddedDelay);
    SendTomeAddedTrigger();
}

void TutorialAddTomeAction::AddTome_2() {
    AddTomeRequest({{"200005", 1}, {"200013", 1}, {"200003", 1}}, SoftCurrency, true, TutorialTome2);
}

void TutorialAddTomeAction::AddTome_3() {
    AddTomeRequest(ThirdTomeCards(), SoftCurrency, false, {});
}

void TutorialAddTomeAction::AddTome_4() {
    AddTomeRequest(FourthTomeCards(), SoftCurrency, false, TutorialTome2);
}

void TutorialAddTomeAction::AddTome_5() {
    auto request = std::make_shared<Requests::TutorialAddTomeRequest>();
    request->ChestType = DataContainers::ChestType::Common;
    request->ChestData = _chestServerData;
    const Engine::Ref<TutorialAddTomeAction> self(this);
    request->OnComplete = [self](std::int32_t slot) {
        if (TutorialAddTomeAction* live = self.Get()) {
            live->ChestAdded(slot);
        }
    };
    request->Execute();
    SendTomeAddedTrigger();
}

void TutorialAddTomeAction::StartTestTome_1() {
    auto keys = std::make_shared<Requests::TutorialAddChestKeyRequest>();
    keys->KeyCount = TomeKeys;
    keys->Execute();
}

void TutorialAddTomeAction::SendTomeAddedTrigger() {
    Fire(_onTomeAddedEvent);
}

void TutorialAddTomeAction::ChestAdded(std::int32_t slot) {
    for (const auto& callback : _chestAdded) {
        if (callback) {
            callback(slot);
        }
    }
}

void TutorialAddTomeAction::AddTomeRequest(TomeCards cards, std::int32_t softCurrency, bool withClear,
                                           std::string_view chestId) {
    auto request = std::make_shared<Requests::TutorialNewTomeStepRequest>();
    request->SoftCurrencyCount = softCurrency;
    request->ChestId = chestId.empty() ? std::string(TutorialTome) : std::string(chestId);
    request->Cards = std::move(cards);
    request->WithClear = withClear;
    const Engine::Ref<TutorialAddTomeAction> self(this);
    request->OnComplete = [self](std::int32_t slot) {
        if (TutorialAddTomeAction* live = self.Get()) {
            live->ChestAdded(slot);
        }
    };
    if (_tutorialSystem) {
        _tutorialSystem->AddRequest(std::move(request));
    }
    SendTomeAddedTrigger();
}

void TutorialAddTomeAction::AddExtraCard(TomeCards& cards, const std::vector<std::string>& pool,
                                         std::string_view chest) {
    // An empty pool keeps the main card alone rather than drawing from nothing.
    if (pool.empty()) {
        KLogger::LogWarning("GAME_LOG: Tutorial: no card to add beside " + cards.front().first + " to the " +
                            std::string(chest) + " chest");
        return;
    }
    if (std::string extra = Pick(pool); !Holds(cards, extra)) {
        cards.emplace_back(std::move(extra), 1);
    }
}

TomeCards TutorialAddTomeAction::ThirdTomeCards() {
    const std::string main = Pick({"200002", "200003", "200005"});
    TomeCards cards{{main, 2}};
    std::vector<std::string> common;
    std::vector<std::string> rare;
    for (const auto& card : RegistryData::GetDataList<DataContainers::CardServerData>()) {
        if (!card || !card->IsTutorialCard()) {
            continue;
        }
        if (card->Rarity() == DataContainers::CardRarity::Common && card->Id != FireballTutorial && card->Id != main) {
            common.push_back(card->Id);
        } else if (card->Rarity() == DataContainers::CardRarity::Rare) {
            rare.push_back(card->Id);
        }
    }
    AddExtraCard(cards, Draw(0, 101) < RareChance ? rare : common, "third");
    return cards;
}

TomeCards TutorialAddTomeAction::FourthTomeCards() {
    const std::string main = Pick({"200002", "200003", "200010"});
    TomeCards cards{{main, 2}};
    std::vector<std::string> epic;
    for (const auto& card : RegistryData::GetDataList<DataContainers::CardServerData>()) {
        if (card && card->UnlockedInLeague() == 0 && card->Rarity() == DataContainers::CardRarity::Epic &&
            !card->IsComingSoon() && !card->Hide()) {
            epic.push_back(card->Id);
        }
    }
    AddExtraCard(cards, epic, "fourth");
    return cards;
}

void TutorialGetRandomAvatarAction::SetRandomAvatar() {
    auto balance = MetaRegistryData::TutorialUIServerData();
    if (!balance || !balance->AvatarIds || balance->AvatarIds->empty()) {
        KLogger::LogWarning("GAME_LOG: Tutorial: the tutorial balance lists no avatar to start with");
        return;
    }
    auto request = std::make_shared<Requests::PlayerChangeAvatarRequest>();
    request->AvatarId = CommonExtensions::RandomElement(*balance->AvatarIds);
    const Engine::Ref<TutorialGetRandomAvatarAction> self(this);
    request->OnSuccess = [self](std::int32_t) {
        if (TutorialGetRandomAvatarAction* live = self.Get()) {
            Fire(live->_onAvatarChanged);
        }
    };
    if (_tutorialSystem) {
        _tutorialSystem->AddRequest(std::move(request));
    }
}

void TutorialChangeNicknameAction::UpdateTutorialNickname() {
    if (Engine::Text* label = _nicknameText.Get()) {
        label->setText(Localization::GetText(NicknameKey));
    }
}

void TutorialLeagueViewAction::SetActiveTutorialLeagueObjects(bool value) {
    SwitchObjects(_tutorialLeagueObjects, _leagueViewObjects, value);
}

} // namespace VT::MainMenu::Tutorial
