/*
 * Drives the window where a player asks the clan for a card, from the list of owned cards through
 * the selection and the request to the cooldown on the profile. SetUp writes a small set of game
 * data to a temporary directory and points the texts and the registry at it, and TearDown points
 * them back. Tests choose cards and league with Own, open the window, tap a slot and press the
 * request button. They then read the requests the backend recorded and the cooldown updates
 * waiting in the queue, which reach the profile record only when SettleCooldown runs them.
 */
#include "menu/squads/clans/ClanHelpRequestMenu.h"

#include "backend/push/PushServices.h"
#include "core/util/TimeUtils.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/services/ClanOperations.h"
#include "menu/services/ClanService.h"
#include "menu/shell/widgets/Button3DTouch.h"
#include "menu/squads/clans/ClanWindowParts.h"
#include "menu/squads/test/SquadsFixture.h"
#include "profile/operations/test/OperationTesting.h"
#include "testbackend/ClanRoutes.h"
#include "testing/SoftReset.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using MainMenu::Clans::CardButton;
using MainMenu::Clans::ClanHelpRequestMenuWindow;
using MainMenuClasses::View::BaseItemClasses::ItemDataView;

// Unix seconds, served as the backend's time, so the end of a cooldown can be worked out exactly
// and does not depend on the machine's clock.
constexpr std::int64_t ServedTime = 1'800'000'000;
// Written into the donation data and used again by CooldownEnd, so that the data and the expected
// value cannot drift apart.
constexpr std::int32_t RequestDelayMinutes = 480;

// The request menu as the menu's canvas holds it, for "me", a member of a clan on the test backend's clan routes,
// over game data of its own: Common "a1" and "B2" (culture order puts "a1" first, code points "B2"), Rare "r",
// Epic "e", Legendary "l"; request capacities for stages 0..2 only; one stage per league, so the league number
// is the global stage. Profile operations wait in a recording queue.
struct ClanHelpRequestMenuTest : Testing::SquadsFixture {
    Engine::Testing::TempDir root;
    // The resource root in force before SetUp moves it, kept so that TearDown can put it back.
    std::string before;
    Requests::Testing::RecordingQueue queue;
    std::unique_ptr<ClanRoutes> clanRoutes;
    Engine::GameObject* canvas = nullptr;
    ClanHelpRequestMenuWindow* window = nullptr;
    // The profile as the test keeps it. Own copies it into the live model, while the cooldown
    // updates are run on this record, so their result is read here.
    DataContainers::ProfileData record;
    std::string clanId;

    // The members are pasted in as raw JSON without outer braces and must not be empty, because a
    // comma stands before them. For example, the members "Id": "r", "Rarity": 1 follow directly
    // after the "$type" entry.
    void Asset(const std::string& path, const std::string& type, const std::string& members) const {
        root.Write(path + ".json", R"({"$type": ")" + type + R"(, VT.DataContainer", )" + members + "}");
    }
    void SetUp() override {
        SquadsFixture::SetUp();
        root.Write("Localization/English.json",
                   R"({"Culture": "en-US", "UI_SOCIAL_REQUEST_TXT_CAPACITY": "{0} common, {1} rare"})");
        for (const auto& [id, rarity] : std::vector<std::pair<std::string, int>>{
                 {"B2", 0}, {"a1", 0}, {"r", 1}, {"e", 2}, {"l", 3}}) {
            Asset("DataContainers/Server/Cards/" + id, "VT.DataContainers.WeaponCardServerData",
                  R"("Id": ")" + id + R"(", "Rarity": )" + std::to_string(rarity));
        }
        // The place in each capacity list is the global stage, so stage 1 allows 11 of a Common
        // card and 2 of a Rare one.
        Asset("DataContainers/Server/CardDonationData", "VT.CardDonationData",
              R"("GUID": "card_donation", "RequestDelay": )" + std::to_string(RequestDelayMinutes) +
                  R"(, "CommonMaxRequest": [10, 11, 12], "RareMaxRequest": [1, 2, 3])");
        Asset("DataContainers/Server/TrophyRoad/Leagues/L0", "VT.DataContainers.TrophyRoad.NewLeagueServerData",
              R"("GUID": "L0", "Number": 0, "Stages": [{"X1": 0, "X2": 99}])");
        Asset("DataContainers/Server/TrophyRoad/TrophyRoadServerData",
              "VT.DataContainers.TrophyRoad.TrophyRoadServerData",
              R"("StandartLeagues": [{"$ref": "DataContainers/Server/TrophyRoad/Leagues/L0"}])");
        // The root has to be read before the next line replaces it.
        before = Engine::Resources::Root();
        Testing::LanguageTexts::Reload(root.Path().string());
        // The registry is reset only after the root has moved, so that what it loads next comes
        // from the files written above.
        VT::Testing::SimulateSoftReset(&Engine::TypeOf<RegistryData>());

        InstallPushServiceFactories();
        backend.Route("GET", "/profile/v1/time",
                      [](const BackendRequest&) { return JsonReply(200, std::to_string(ServedTime)); });
        clanRoutes = std::make_unique<ClanRoutes>(backend, *sockets, *chats);
        canvas = &Engine::CreateUIObject("MenuCanvas");
        window = &MainMenu::Clans::AddClanHelpRequestMenuWindow(*canvas);
        runtime.RunFrames(1, Testing::Dt);
        ASSERT_NO_FATAL_FAILURE(SignIn("me"));
        auto founded = MainMenu::Clans::LiveClans()->CreateClan("Wolves", "NL", "motto", nullptr);
        ASSERT_TRUE(Idle());
        ASSERT_TRUE(founded->Data());
        clanId = founded->Data()->Info.GUID;
        record.UserId = "me";
        record.ClanId = clanId;
        // The order is mixed on purpose: it follows neither rarity nor id, so a list shown in
        // collection order would fail.
        Own({"l", "B2", "r", "e", "a1"}, 0);
    }
    void TearDown() override {
        Engine::Object::DestroyImmediate(canvas);
        SquadsFixture::TearDown();
        // Root first and registry second, as in SetUp; otherwise a later test could still find
        // these five cards.
        Testing::LanguageTexts::Reload(before);
        VT::Testing::SimulateSoftReset(&Engine::TypeOf<RegistryData>());
    }
    // The profile owns these cards, in this collection order, at that league.
    void Own(const std::vector<std::string>& ids, std::int32_t league) {
        // Each card is owned once. The cards and the league replace the earlier ones in the
        // record, and UpdateFrom passes the record to the live profile. Call it before opening the
        // window, which takes its list and capacity from the profile at that time.
        std::vector<DataContainers::CardData> cards;
        for (const std::string& id : ids) {
            DataContainers::CardData card;
            card.Id = id;
            card.Count = 1;
            cards.push_back(card);
        }
        record.CardsIds = cards;
        DataContainers::LeagueData data;
        data.Number = league;
        record.LeagueData = data;
        me->UpdateFrom(record);
    }
    std::vector<std::string> Listed() const {
        std::vector<std::string> ids;
        for (const auto& view : window->CardViews()) {
            const auto item = view.Get() ? view.Get()->ItemData() : nullptr;
            // A view that is gone or has no data is listed as "?", so it shows up as a mismatch
            // instead of a crash.
            ids.push_back(item ? item->Id : "?");
        }
        return ids;
    }
    bool Shown() const { return window->transform().Find("Content")->gameObject().activeSelf(); }
    std::string Capacity() const {
        return window->transform().Find("Content/Capacity")->gameObject().GetComponent<Engine::Text>()->text();
    }
    // The index is the place in the shown list, and at() throws if there is no such slot.
    CardButton& Slot(std::size_t index) const { return *window->CardButtons().at(index).Get(); }
    // A tap on a slot, as its touch button reports it.
    void Tap(std::size_t index) {
        Slot(index)._button.Get()->OnClick.Invoke();
        runtime.RunFrames(1, Testing::Dt);
    }
    void PressRequest() {
        window->transform().Find("Content/Request")->gameObject().GetComponent<Engine::Button>()->onClick().Invoke();
        // Idle lets the request be answered, and the frames after it let the window act on the
        // answer.
        ASSERT_TRUE(Idle());
        runtime.RunFrames(2, Testing::Dt);
    }
    std::vector<std::string> HelpRequestsSent() const {
        std::vector<std::string> sent;
        for (const BackendRequest& request : backend.Requests()) {
            if (request.Method == "POST" && request.Path == "/clan/v1/" + clanId + "/help/request") {
                // Card id and amount are joined by an "x", so a request for 11 of "a1" reads
                // "a1x11". A missing parameter leaves its side blank and fails the comparison.
                sent.push_back(request.QueryParameter("type").value_or("") + "x" +
                               request.QueryParameter("grant").value_or(""));
            }
        }
        return sent;
    }
    std::size_t CooldownUpdates() const {
        std::size_t count = 0;
        for (const auto& entry : queue.Entries) {
            // The cast picks out the cooldown updates, so other queued operations do not count.
            // Only entries still waiting are seen: settling or clearing the queue starts the count
            // at zero again.
            count += std::dynamic_pointer_cast<Requests::PlayerNextClanHelpTimeUpdateRequest>(entry.Operation) ? 1 : 0;
        }
        return count;
    }
    // Runs the queued cooldown updates on the record, as the profile queue would.
    void SettleCooldown() {
        // The queue is emptied before the loop, so an operation queued while another settles
        // neither disturbs the iteration nor gets lost; it waits for the next call.
        for (auto& entry : std::exchange(queue.Entries, {})) {
            Requests::Testing::SettleEntry(entry, record, runtime.Tasks(), [this] {
                Idle();
                runtime.RunFrames(1, Testing::Dt);
            }, nullptr);
        }
    }
    static std::string CooldownEnd() {
        // The delay of 480 minutes is 28,800 seconds, so the cooldown ends at Unix time
        // 1,800,028,800, written in the text form the profile stores.
        const DateTime served = DateTime::UnixEpoch() + TimeSpan::FromSeconds(static_cast<double>(ServedTime));
        return TimeUtils::UtcToInnerTime(served.Add(TimeSpan::FromMinutes(RequestDelayMinutes)));
    }
};

TEST_F(ClanHelpRequestMenuTest, ListsTheOwnCommonCardsBeforeTheRareOnesAndTheCapacityOfTheLeagueStage) {
    struct Case {
        std::int32_t league;
        const char* capacity;
    };
    // Stage 3 is past the lists' end: their last entries hold.
    for (const Case& c : {Case{0, "10 common, 1 rare"}, Case{1, "11 common, 2 rare"}, Case{2, "12 common, 3 rare"},
                          Case{3, "12 common, 3 rare"}}) {
        Own({"l", "B2", "r", "e", "a1"}, c.league);
        window->Open();
        runtime.RunFrames(1, Testing::Dt);
        EXPECT_TRUE(Shown());
        EXPECT_EQ(Capacity(), c.capacity) << "league " << c.league;
        // Epic "e" and Legendary "l" are left out, the Commons come before "r", and "a1" comes
        // before "B2", although the profile owns them as l, B2, r, e, a1.
        EXPECT_EQ(Listed(), (std::vector<std::string>{"a1", "B2", "r"})) << "league " << c.league;
        EXPECT_EQ(window->CardButtons().size(), 3u);
        window->HideWindow();
        // A frame passes before the slots are looked for, so destruction put off to the end of a
        // frame counts too.
        runtime.RunFrames(1, Testing::Dt);
        EXPECT_FALSE(Shown());
        EXPECT_TRUE(window->CardViews().empty());
        EXPECT_TRUE(window->transform().Find("Content/CardsScroll/Cards")->GetComponentsInChildren<CardButton>().empty())
            << "closing destroys the slots";
    }

    // Opened again, the list is the current profile's; one without a Common or Rare card lists none.
    Own({"e", "l"}, 1);
    window->Open();
    runtime.RunFrames(1, Testing::Dt);
    EXPECT_TRUE(Listed().empty());
    // The capacity is still shown for league 1 when there is no card to ask for.
    EXPECT_EQ(Capacity(), "11 common, 2 rare");
    window->HideWindow();

    Own({"r"}, 0);
    window->Open();
    // No frame has run since Open, so Open itself has to fill the list.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"r"})) << "a single card";
    window->HideWindow();

    Own({"r", "gone"}, 0);
    window->Open();
    // "r" is known and comes first, yet it is not listed either: one unknown card empties the
    // whole list, and the log names its id.
    EXPECT_TRUE(Listed().empty()) << "a card the game data lacks stops the list";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "gone"));
}

TEST_F(ClanHelpRequestMenuTest, CardsGoByRarityThenByIdInTheCulturesTextOrder) {
    struct Case {
        const char* x;
        const char* y;
        int sign;
    };
    const MainMenu::Clans::CardRarityCompare compare;
    // The pair "e" and "r" shows that rarity goes first, since by id alone "e" would come before
    // "r". The pair "a1" and "B2" shows the culture's order, since by code points the capital "B"
    // would come first.
    for (const Case& c : {Case{"B2", "r", -1}, Case{"r", "a1", 1}, Case{"e", "r", 1}, Case{"l", "e", 1},
                          Case{"a1", "B2", -1}, Case{"B2", "a1", 1}, Case{"r", "r", 0}}) {
        const auto x = RegistryData::GetDataById<DataContainers::CardServerData>(c.x);
        const auto y = RegistryData::GetDataById<DataContainers::CardServerData>(c.y);
        ASSERT_TRUE(x && y);
        const int result = compare.Compare(*x, *y);
        // Only the sign of the result is part of the contract, so it is reduced to -1, 0 or 1: a
        // result of -7 becomes 0 - 1 = -1.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.x << " " << c.y;
    }
}

TEST_F(ClanHelpRequestMenuTest, ATapSelectsACardAndAPressAnywhereElseLetsItGo) {
    int clicked = 0;
    window->_onCardClickedEvent += [&clicked] { ++clicked; };
    window->Open();
    runtime.RunFrames(1, Testing::Dt);
    auto* buttons = window->_buttons.Get();
    ASSERT_NE(buttons, nullptr);
    // The panel stays hidden until a card is selected.
    EXPECT_FALSE(buttons->gameObject().activeSelf());

    Engine::PointerEventData press;
    // Collects for each slot, in list order, whether it catches presses. It is read afresh at each
    // call, as the state changes with each tap and release.
    const auto blocking = [this] {
        std::vector<bool> blocks;
        for (const auto& slot : window->CardButtons()) {
            blocks.push_back(slot.Get()->_canvasGroup.Get()->blocksRaycasts());
        }
        return blocks;
    };
    struct Release {
        const char* how;
        std::function<void()> act;
    };
    // Both ways of letting go start from a new tap on slot 1, which is why two clicks are counted
    // after the loop.
    for (const Release& release : std::vector<Release>{
             {"a press on a slot", [&] { Slot(2).OnPointerDown(press); }},
             {"a press on the window", [&] { window->OnPointerDown(press); }}}) {
        Tap(1);
        ItemDataView* selected = window->Selected();
        ASSERT_NE(selected, nullptr) << release.how;
        EXPECT_EQ(selected, window->CardViews().at(1).Get());
        EXPECT_EQ(selected->ItemData()->Id, "B2");
        EXPECT_TRUE(buttons->gameObject().activeSelf());
        EXPECT_EQ(blocking(), (std::vector<bool>{true, false, true})) << "the tapped slot lets presses through";
        // Among siblings the later ones are drawn over the earlier ones, so the last child lies on
        // top and the one before it just beneath.
        const Engine::Transform& views = *selected->transform().parent();
        EXPECT_EQ(views.GetChild(views.childCount() - 1), &buttons->transform()) << "the panel is drawn on top";
        EXPECT_EQ(views.GetChild(views.childCount() - 2), &selected->transform()) << "then the selected card";

        release.act();
        // No frame runs between the press and these checks, so the selection has to end within the
        // handler itself.
        EXPECT_EQ(window->Selected(), nullptr) << release.how;
        EXPECT_FALSE(buttons->gameObject().activeSelf()) << release.how;
        EXPECT_EQ(blocking(), (std::vector<bool>{true, true, true})) << release.how;
    }
    EXPECT_EQ(clicked, 2);

    // The panel's own rules: a use it cannot offer hides the ask button until the panel goes; the upgrade
    // button stands in for the info button on an upgradable card.
    buttons->SetActive(true);
    EXPECT_TRUE(buttons->CanUse());
    buttons->CannotUsing();
    EXPECT_FALSE(buttons->CanUse());
    buttons->SetState(true, 5);
    EXPECT_TRUE(buttons->_upgradeButton.Get()->activeSelf());
    EXPECT_FALSE(buttons->_infoButton.Get()->activeSelf());
    buttons->SetState(false, 0);
    EXPECT_FALSE(buttons->_upgradeButton.Get()->activeSelf());
    EXPECT_TRUE(buttons->_infoButton.Get()->activeSelf());
    // The use is refused once more so that the refusal is surely in force when the panel is
    // hidden; being usable afterwards then comes from hiding it.
    buttons->CannotUsing();
    buttons->SetActive(false);
    EXPECT_TRUE(buttons->CanUse());

    // Nothing selected: the request button leaves the window open and asks nothing.
    PressRequest();
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(HelpRequestsSent().empty());
    EXPECT_EQ(CooldownUpdates(), 0u);
}

TEST_F(ClanHelpRequestMenuTest, TheRequestAsksTheClanForTheSelectedCardAndStartsTheCooldown) {
    // Each case asks as though the last one's cooldown were over.
    clanRoutes->HoldHelpRequestsFor(std::chrono::seconds(0));
    int sent = 0;
    window->_onSendHelpRequest += [&sent] { ++sent; };
    struct Case {
        std::int32_t league;
        std::size_t slot;
        const char* request;
    };
    // The amount comes from the card's rarity and the stage. "a1" is Common, and entry 1 of its
    // list is 11; "r" is Rare, and entry 2 of its list is 3. League 7 is past the end of the three
    // entries, so the last one, 3, holds again.
    const std::vector<Case> cases = {{1, 0, "a1x11"}, {2, 2, "rx3"}, {7, 2, "rx3"}};
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        Own({"l", "B2", "r", "e", "a1"}, c.league);
        window->Open();
        runtime.RunFrames(1, Testing::Dt);
        Tap(c.slot);
        PressRequest();
        // The backend keeps its record over the rounds, so the expected list grows by one request
        // a round.
        expected.push_back(c.request);
        EXPECT_EQ(HelpRequestsSent(), expected);
        EXPECT_FALSE(Shown()) << "the request closes the window";
        EXPECT_TRUE(window->CardViews().empty());
        EXPECT_EQ(window->Selected(), nullptr);
        // Once as it goes, once more for the backend's yes.
        EXPECT_EQ(CooldownUpdates(), 2u) << c.request;
        // The served time never moves, so each round ends in the same value. Without the clearing,
        // the value left from the round before would pass the check even if nothing had been
        // written.
        record.NextHelpRequestDateTime.clear();
        SettleCooldown();
        EXPECT_EQ(record.NextHelpRequestDateTime, CooldownEnd()) << c.request;
    }
    EXPECT_EQ(sent, static_cast<int>(cases.size()));
    EXPECT_EQ(clanRoutes->Members(clanId), (std::vector<std::string>{"me"}));
}

TEST_F(ClanHelpRequestMenuTest, ARefusedRequestKeepsTheCooldownStartedAsItWent) {
    // The backend holds a second request within the delay of the first, and refuses another of a failure.
    const auto ask = [this] {
        window->Open();
        runtime.RunFrames(1, Testing::Dt);
        Tap(0);
        PressRequest();
    };
    // The first request is accepted and sets the measure: one update as it goes and one for the
    // yes.
    ask();
    ASSERT_EQ(CooldownUpdates(), 2u);
    // Cleared without being run, so the count below is of the second request alone and the record
    // holds nothing from the first.
    queue.Entries.clear();
    ask();
    EXPECT_EQ(HelpRequestsSent().size(), 2u);
    EXPECT_EQ(CooldownUpdates(), 1u) << "no second update for a refusal";
    SettleCooldown();
    // The single update made as the request went is enough to set the full cooldown, even though
    // the answer was a refusal.
    EXPECT_EQ(record.NextHelpRequestDateTime, CooldownEnd());

    // The delay is lifted so that the third request fails through the injected fault and not
    // through the hold. SettleCooldown has emptied the queue, so one update is again expected.
    clanRoutes->HoldHelpRequestsFor(std::chrono::seconds(0));
    backend.InjectFault("POST", "/clan/v1/" + clanId + "/help/request", BackendFault{0, 500, {}, false, 0});
    ask();
    EXPECT_EQ(CooldownUpdates(), 1u);
}

TEST_F(ClanHelpRequestMenuTest, OnlyCommonAndRareCardsAreAskedFor) {
    int sent = 0;
    window->_onSendHelpRequest += [&sent] { ++sent; };
    for (const char* id : {"e", "l", "gone"}) {
        // The call goes past the list, which would not offer these cards, so the rule has to hold
        // in SendHelpRequest as well. "gone" stands for an id without game data.
        window->SendHelpRequest(id);
        ASSERT_TRUE(Idle());
        EXPECT_TRUE(HelpRequestsSent().empty()) << id;
        EXPECT_EQ(CooldownUpdates(), 0u) << id;
    }
    EXPECT_EQ(sent, 0);
}

TEST_F(ClanHelpRequestMenuTest, ASecondWindowLeavesTheFirstRegistered) {
    ClanHelpRequestMenuWindow& second = MainMenu::Clans::AddClanHelpRequestMenuWindow(*canvas);
    // The first window stays the instance when a second one appears, and also when that second one
    // is destroyed.
    EXPECT_EQ(ClanHelpRequestMenuWindow::Instance(), window);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Duplicate instance of ClanHelpRequestMenuWindow singleton!"));
    Engine::Object::DestroyImmediate(&second.gameObject());
    EXPECT_EQ(ClanHelpRequestMenuWindow::Instance(), window);
    Engine::Object::DestroyImmediate(&window->gameObject());
    // Destroying the registered window clears the instance. The window pointer is dead from here
    // on; TearDown uses only the canvas.
    EXPECT_EQ(ClanHelpRequestMenuWindow::Instance(), nullptr);
}

} // namespace
} // namespace VT
