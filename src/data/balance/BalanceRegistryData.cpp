/*
 * Lays a backend balance document over the loaded records and answers questions about the document
 * applied last. SetDynamic takes JSON or a ready GameServerData; Overlay has the Planner turn each
 * part of it into merge steps, and BalanceOverlay::Apply then runs them all or none. The last
 * commit action stores the document in a registry slot, from which the Current values are read,
 * while the record accessors return the built-in records that were merged in place. Records must
 * be loaded before planning, and the document's JSON must stay alive until Apply returns.
 */
#include "data/balance/BalanceRegistryData.h"

#include "core/util/KLogger.h"
#include "data/balance/BalanceRecords.h"
#include "data/balance/GameServerData.h"
#include "data/balance/ServicesData.h"
#include "data/json/JsonSerializationExtension.h"
#include "data/meta/BattleRewardData.h"
#include "data/meta/ChangeNameBalance.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/CurrencyServerData.h"
#include "data/meta/DailyOfferServerData.h"
#include "data/meta/FriendGiftBalanceData.h"
#include "data/meta/LoginRewardServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/ProfileDataCreator.h"
#include "data/meta/SpecialOfferServerData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/meta/TutorialStepServerData.h"
#include "data/profile/StoreBundleData.h"
#include "data/records/ArenaRecords.h"
#include "data/records/BotRecords.h"
#include "data/records/CardServerData.h"
#include "data/records/CardUpgradeServerData.h"
#include "data/records/ModifierServerData.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/registry/RegistryData.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace VT {

using namespace DataContainers;

namespace {

// The slot's key, made once: the match server's telemetry and its scoring read the slot during its frames. A
// function-local static is ready whatever the order of the other files' static set-up.
const std::pair<std::type_index, std::string>& CurrentGameServerDataKey() {
    static const std::pair<std::type_index, std::string> key{std::type_index(typeid(GameServerData)),
                                                             "CurrentGameServerData"};
    return key;
}

// Indexing makes the slot when it is absent, so this is for the commit action that stores a
// document; readers go through FindCurrentSlot. The slot is untyped, and the casts back rely on
// nothing but a GameServerData being stored under this key.
std::shared_ptr<void>& CurrentSlot() {
    return RegistryData::Holder().Slots[CurrentGameServerDataKey()];
}

// The document applied last, or null: a read that leaves the slots as they are (an absent slot is made only when a
// document is applied).
const std::shared_ptr<void>* FindCurrentSlot() {
    // The result points into the registry's own map. Null means that there is no slot, which is
    // different from a slot holding a null pointer; a caller that dereferences the document has to
    // test both.
    const auto& slots = RegistryData::Holder().Slots;
    const auto found = slots.find(CurrentGameServerDataKey());
    return found != slots.end() ? &found->second : nullptr;
}

// Builds the overlay of one document, step by step in the documented order.
class Planner {
public:
    // Keeps a reference and a plain pointer, so the overlay and the JSON must outlive the planner.
    // The JSON must also outlive Apply, since the steps point at nodes inside it.
    Planner(BalanceOverlay& overlay, const Engine::JsonNode* document) : _overlay(overlay), _document(document) {}

    // The document's record over the built-in record of its accessor.
    template <class T, class Accessor>
    void Single(const std::shared_ptr<T>& fromDocument, Accessor builtIn, std::string_view member) {
        // The accessor is called only when the document has the record, so an absent one loads
        // nothing. If the accessor returns null, Add drops the step and the rest of the document
        // still applies.
        if (fromDocument) {
            _overlay.Add(builtIn(), fromDocument, MemberNode(member));
        }
    }

    // Each document record over the first record of the list with its identifier; no match, no step.
    template <class T, class List>
    void ById(const GameServerData::Records<T>& fromDocument, const List& records, std::string_view member) {
        // The return inside the inner loop leaves only the lambda: it ends the search for this
        // record, and ForEach goes on with the next one.
        ForEach(fromDocument, member, [&](const std::shared_ptr<T>& record, const Engine::JsonNode* node) {
            for (const auto& candidate : records) {
                if (candidate && candidate->Id == record->Id) {
                    _overlay.Add(std::static_pointer_cast<T>(candidate), record, node);
                    return;
                }
            }
        });
    }

    // Each document record over the first loaded keyed record of its type and identifier.
    template <class T> void Keyed(const GameServerData::Records<T>& fromDocument, std::string_view member) {
        ForEach(fromDocument, member, [&](const std::shared_ptr<T>& record, const Engine::JsonNode* node) {
            // A null lookup result is dropped by Add, so a document can change keyed records but
            // cannot add new ones.
            _overlay.Add(RegistryData::GetDataById<T>(record->Id), record, node);
        });
    }

    // Each document buff over the built-in buff of its identifier: a loaded buff record, else one of the buffs
    // the loaded modifiers hold (ForEachBuff).
    void Buffs(const GameServerData::Records<BuffData>& fromDocument) {
        // Gathered once up front, so that each document buff is looked up in one flat list instead
        // of walking the modifiers again.
        std::vector<std::shared_ptr<BuffData>> held;
        for (const auto& modifier : RegistryData::GetDataList<ModifierServerData>()) {
            ForEachBuff(*modifier, [&](const std::shared_ptr<BuffData>& buff) { held.push_back(buff); });
        }
        ForEach(fromDocument, "BuffData", [&](const std::shared_ptr<BuffData>& record, const Engine::JsonNode* node) {
            // Without this test, a buff with no identifier would match the first held buff that
            // has none either.
            if (record->Id.empty()) {
                return;
            }
            std::shared_ptr<BuffData> target = RegistryData::GetDataById<BuffData>(record->Id);
            // The test on target does two jobs: it skips the search when a loaded record was
            // found, and it stops at the first held buff that matches.
            for (auto it = held.begin(); !target && it != held.end(); ++it) {
                if ((*it)->Id == record->Id) {
                    target = *it;
                }
            }
            _overlay.Add(target, record, node);
        });
    }

    // Steps over the first living step with the identifier; a step without one is added to the list.
    void TutorialSteps(const GameServerData::Records<TutorialStepServerDataNew>& fromDocument) {
        // This is the living list, so planning only reads it. New steps wait in the local list
        // until the commit, and a failed overlay leaves the living list at its old length.
        auto& steps = MetaRegistryData::TutorialStepServerData();
        std::vector<std::shared_ptr<TutorialStepServerDataNew>> added;
        ForEach(fromDocument, "TutorialStepServerDatas",
                [&](const std::shared_ptr<TutorialStepServerDataNew>& record, const Engine::JsonNode* node) {
                    // The new steps are searched too. If the document carries the same unknown
                    // identifier twice, the first record goes into the added list and the second
                    // is merged over it, so one step is appended and not two.
                    for (const auto* list : {&steps, &added}) {
                        for (const auto& step : *list) {
                            if (Engine::IsAlive(step) && step->Id == record->Id) {
                                _overlay.Add(step, record, node);
                                return;
                            }
                        }
                    }
                    added.push_back(record);
                });
        if (!added.empty()) {
            // Captured by copy because Apply runs after this method has returned and its local
            // list is gone.
            _overlay.Then([added] {
                auto& list = MetaRegistryData::TutorialStepServerData();
                list.insert(list.end(), added.begin(), added.end());
            });
        }
    }

private:
    // Looks the member up by its C++ name and lets CarriedValue apply the JSON names. A name that
    // is not a member of GameServerData gives null without a message, and the step then runs as if
    // the JSON were unknown, so constructor defaults are no longer held back. Keep the strings in
    // Overlay in step with the members.
    const Engine::JsonNode* MemberNode(std::string_view member) const {
        const Engine::MemberInfo* info = Engine::TypeOf<GameServerData>().FindOwnMember(member);
        return _document && info ? BalanceOverlay::CarriedValue(*_document, *info) : nullptr;
    }

    // Pairs record i with JSON element i. Null records are skipped but still counted, so for [a,
    // null, c] the step sees a with node 0 and c with node 2.
    template <class T, class F>
    void ForEach(const GameServerData::Records<T>& records, std::string_view member, F step) const {
        if (!records) {
            return;
        }
        const Engine::JsonNode* list = MemberNode(member);
        for (std::size_t i = 0; i < records->size(); ++i) {
            if ((*records)[i]) {
                // Indexing a constant JSON array past its end is undefined, and the node may not
                // be an array at all; in both cases the record is passed on without its JSON.
                const bool known = list && list->is_array() && i < list->size();
                step((*records)[i], known ? &(*list)[i] : nullptr);
            }
        }
    }

    BalanceOverlay& _overlay;
    const Engine::JsonNode* _document;
};

// The document must not be null; both SetDynamic forms see to that. A null json means that the
// document came as an object and its JSON is not known.
OverlayResult Overlay(const std::shared_ptr<GameServerData>& document, const Engine::JsonNode* json) {
    // Has to come before any planning: Keyed and Buffs search the loaded records, and a record
    // that is not found gets no step.
    RegistryData::GetDataList<Identified>(); // the bulk load, when it has not run
    BalanceOverlay overlay;
    Planner plan(overlay, json);
    const GameServerData& d = *document;
    // The string names the member of GameServerData, not the accessor. The two can differ, as with
    // PrisonData, which goes over ProtectivePrisonData.
    plan.Single(d.BattleRewardData, &MetaRegistryData::BattleRewardData, "BattleRewardData");
    plan.Single(d.BotNicknames, &RecordsRegistryData::BotNicknames, "BotNicknames");
    plan.Single(d.CardDonationData, &BalanceRegistryData::CardDonationData, "CardDonationData");
    plan.Single(d.ChestControllerData, &MetaRegistryData::ChestControllerData, "ChestControllerData");
    plan.Single(d.TrophyRoadServerData, &MetaRegistryData::TrophyRoadServerData, "TrophyRoadServerData");
    plan.Single(d.VoidtideServerData, &RecordsRegistryData::VoidtideServerData, "VoidtideServerData");
    plan.Single(d.ManaRegenTime, &RecordsRegistryData::ManaRegenTime, "ManaRegenTime");
    plan.Single(d.PlayerServerData, &RecordsRegistryData::PlayerServerData, "PlayerServerData");
    plan.Single(d.PrisonData, &RecordsRegistryData::ProtectivePrisonData, "PrisonData");
    plan.Single(d.RatingServerData, &MetaRegistryData::RatingServerData, "RatingServerData");
    plan.Single(d.RootTrapData, &RecordsRegistryData::ProtectiveRootTrapData, "RootTrapData");
    plan.Single(d.SunRayData, &RecordsRegistryData::SunRayData, "SunRayData");
    plan.Single(d.CardUpgradeServerData, &RecordsRegistryData::CardUpgradeBalance, "CardUpgradeServerData");
    plan.Single(d.DailyOfferServerData, &MetaRegistryData::DailyOfferServerData, "DailyOfferServerData");
    plan.Single(d.SocialNetworksData, &BalanceRegistryData::SocialNetworksData, "SocialNetworksData");
    plan.Single(d.GameReviewsWindowData, &BalanceRegistryData::GameReviewsWindowData, "GameReviewsWindowData");
    plan.Single(d.StartMatchData, &BalanceRegistryData::StartMatchData, "StartMatchData");
    plan.Single(d.ChangeNameBalance, &MetaRegistryData::ChangeNameBalance, "ChangeNameBalance");
    plan.Single(d.TutorialUIServerData, &MetaRegistryData::TutorialUIServerData, "TutorialUIServerData");
    plan.Single(d.TutorialGPServerData, &MetaRegistryData::TutorialGPServerData, "TutorialGPServerData");
    plan.Single(d.GiftForFriendData, &MetaRegistryData::FriendGiftData, "GiftForFriendData");
    plan.Single(d.WeakDevicesServerData, &BalanceRegistryData::WeakDevicesServerData, "WeakDevicesServerData");
    plan.Single(d.AirdropData, &RecordsRegistryData::AirdropData, "AirdropData");
    plan.Single(d.AirdropDataLocA, &RecordsRegistryData::AirdropDataLocA, "AirdropDataLocA");
    plan.Single(d.GameServerRegions, &BalanceRegistryData::GameServerRegions, "GameServerRegions");
    plan.Single(d.AnalyticParams, &BalanceRegistryData::AnalyticParams, "AnalyticParams");
    plan.Single(d.ProfileGenerationData, &MetaRegistryData::ProfileGenerationData, "ProfileGenerationData");
    plan.Single(d.TeamRatingServerData, &MetaRegistryData::TeamRatingServerData, "TeamRatingServerData");
    plan.Single(d.LoginRewardServerData, &MetaRegistryData::LoginRewardServerData, "LoginRewardServerData");
    plan.ById(d.SpecialOfferServerData, MetaRegistryData::SpecialOfferServerData(), "SpecialOfferServerData");
    plan.ById(d.SpecialOfferItemServerDatas, MetaRegistryData::SpecialOfferBundleDatas(),
              "SpecialOfferItemServerDatas");
    plan.Keyed(d.CardsData, "CardsData");
    plan.Keyed(d.ModifierData, "ModifierData");
    plan.Buffs(d.BuffData);
    plan.Keyed(d.ChestsData, "ChestsData");
    plan.Keyed(d.currencyServerDatas, "currencyServerDatas");
    plan.Keyed(d.StoreItemServerDatas, "StoreItemServerDatas");
    plan.Keyed(d.StoreBundleBonusDataList, "StoreBundleBonusDataList");
    plan.Keyed(d.StoreBundleProfitDataList, "StoreBundleProfitDataList");
    plan.Keyed(d.SpecialOfferProfitDataList, "SpecialOfferProfitDataList");
    plan.ById(d.CardsMetaData, RecordsRegistryData::CardMetaData(), "CardsMetaData");
    plan.TutorialSteps(d.TutorialStepServerDatas);
    // Registered after the commit of TutorialSteps, so it runs last. As commits run only when
    // every step succeeded, a failed document leaves the previous one in the slot and the Current
    // values unchanged. The capture keeps the document alive until then.
    overlay.Then([document] { CurrentSlot() = document; });

    OverlayResult result = overlay.Apply();
    if (!result) {
        KLogger::LogError("[RegistryData] the balance document was not applied: " + result.Error);
    }
    return result;
}

} // namespace

// Passing the JSON along lets the merge tell a member that was left out from one set to its
// default. If the document's CardDonationData is {"RequestDelay": 60} and the built-in record has
// CommonExpReward 5, the result has a delay of 60 and still a reward of 5.
OverlayResult BalanceRegistryData::SetDynamic(const Engine::JsonValue& gameServerData) {
    if (!gameServerData.IsObject()) {
        // Applied is true by default, so a refusal has to set it to false explicitly.
        OverlayResult refused{false, "the balance document is not a JSON object"};
        KLogger::LogError("[RegistryData] " + refused.Error);
        return refused;
    }
    // The JSON is read into a fresh object, so a read that fails halfway has touched neither the
    // loaded records nor the slot.
    auto document = std::make_shared<GameServerData>();
    Engine::JsonStatus read = Engine::Json::ReadInto(gameServerData, document.get(), Engine::TypeOf<GameServerData>(),
                                                     JsonSerializationExtension::ReaderSettings());
    if (!read) {
        OverlayResult refused{false, "the balance document cannot be read: " + read.Error()};
        KLogger::LogError("[RegistryData] " + refused.Error);
        return refused;
    }
    // The node belongs to the caller's value, which outlives this call; Overlay finishes with it
    // before returning.
    return Overlay(document, &gameServerData.Node());
}

// Without JSON, members still at their constructor defaults are merged as well: a CardDonationData
// with only RequestDelay set to 60 also sets CommonExpReward to 0. The object itself is kept in
// the slot, not a copy, so later changes made through the caller's pointer show in the Current
// values.
OverlayResult BalanceRegistryData::SetDynamic(std::shared_ptr<GameServerData> gameServerData) {
    if (!gameServerData) {
        OverlayResult refused{false, "no balance document"};
        KLogger::LogError("[RegistryData] " + refused.Error);
        return refused;
    }
    return Overlay(gameServerData, nullptr);
}

// Shares ownership with the slot, so the result stays valid after another document is applied. It
// is null before the first one.
std::shared_ptr<GameServerData> BalanceRegistryData::CurrentGameServerData() {
    const std::shared_ptr<void>* slot = FindCurrentSlot();
    return slot != nullptr ? std::static_pointer_cast<GameServerData>(*slot) : nullptr;
}

namespace {
// The values before any document are those of an empty one.
const GameServerData& CurrentOrEmpty() {
    // The reference is good only until the slot's document is replaced, which is why the functions
    // below copy the value out at once.
    static const GameServerData empty;
    const std::shared_ptr<void>* slot = FindCurrentSlot();
    return slot != nullptr && *slot ? *static_cast<const GameServerData*>(slot->get()) : empty;
}
} // namespace

// This and the next functions read the last document itself, not a merged record. A field that
// document left out therefore gives the GameServerData default, not the value of the document
// before it.
std::int32_t BalanceRegistryData::CurrentSerializationVersion() {
    return CurrentOrEmpty().ActualSerializationVersion;
}
std::int32_t BalanceRegistryData::BotRatingChange() {
    return CurrentOrEmpty().BotRatingChange;
}
std::string BalanceRegistryData::CurrentBalanceVersion() {
    return CurrentOrEmpty().BalanceVersion;
}
std::string BalanceRegistryData::CurrentGamePlayBalanceVersion() {
    return CurrentOrEmpty().GameplayBalanceVersion;
}
bool BalanceRegistryData::TeamBattleRatingEnabled() {
    return CurrentOrEmpty().TeamBattleRatingEnabled;
}
// The return type stands before the qualified name and is looked up in the namespace, so it means
// the type although the method has the same name.
MainGameMode BalanceRegistryData::MainGameMode() {
    return CurrentOrEmpty().MainGameMode;
}

// The settings are applied again on each call, not only on the first load. When the record cannot
// be had, null is returned and nothing is applied.
std::shared_ptr<DataContainers::ServicesData> BalanceRegistryData::ServicesData() {
    auto services = RegistryData::GetOrLoad<DataContainers::ServicesData>("DataContainers/Application/ServicesData");
    if (services) {
        services->ApplySettings();
    }
    return services;
}

// Defines one accessor that takes its record from the registry by path. Overlay merges into these
// same records, so a pointer obtained earlier sees the new balance too.
#define VT_SINGLE_RECORD(Accessor, Type, Path)                                                                         \
    std::shared_ptr<Type> BalanceRegistryData::Accessor() {                                                            \
        return RegistryData::GetOrLoad<Type>(Path);                                                                    \
    }

// The types are qualified because inside the method body the bare name would find the accessor of
// the same name. The last two accessors are named differently from their types and need no
// qualifier.
VT_SINGLE_RECORD(StartMatchData, DataContainers::StartMatchData, "DataContainers/Server/StartMatchData")
VT_SINGLE_RECORD(CardDonationData, VT::CardDonationData, "DataContainers/Server/CardDonationData")
VT_SINGLE_RECORD(WeakDevicesServerData, DataContainers::WeakDevicesServerData,
                 "DataContainers/Server/WeakDevicesServerData")
VT_SINGLE_RECORD(SocialNetworksData, DataContainers::SocialNetworksData,
                 "DataContainers/Server/Social/SocialNetworksData")
VT_SINGLE_RECORD(GameReviewsWindowData, DataContainers::GameReviewsWindowData,
                 "DataContainers/Server/GameReviewsWindowData")
VT_SINGLE_RECORD(GameServerRegions, GameServerRegionsServerData, "DataContainers/Server/GameServerRegionsServerData")
VT_SINGLE_RECORD(AnalyticParams, AnalyticParamsData, "DataContainers/Server/AnalyticParamsData")

#undef VT_SINGLE_RECORD

} // namespace VT
