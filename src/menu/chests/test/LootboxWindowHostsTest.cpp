/*
 * Exercises the objects that stand between the chest menu and its windows. A harvest goes from the
 * host to the opening window and into a recorded SetOpeningChestId operation, while an information
 * request goes through a presenter to a window and, after a delay, to a pointer. The first, third
 * and last tests use the menu built by the fixture. The other two assemble one object by hand,
 * where small doubles show what was injected or called. Chests are put into the profile first and
 * then fetched by id for the call under test.
 */
#include "menu/chests/LootboxWindowHosts.h"

#include "menu/chests/test/ChestsTesting.h"

#include "data/meta/ChestServerData.h"
#include "engine/di/Inject.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "menu/chests/ChestHarvestWindow.h"
#include "menu/chests/ChestInfoWindow.h"
#include "menu/chests/LootboxRewards.h"
#include "profile/operations/ChestOperations.h"

#include <string>
#include <vector>

namespace VT::MainMenu::Lootbox::Testing {
namespace {

using DataContainers::ChestType;

// The information test never hands this double to the view or the presenter. It only sits on the
// same object, so an entry in Opened shows that the host found its window there.
struct InfoWindowDouble final : Engine::MonoBehaviour, IChestInfoWindow {
    std::vector<ChestPtr> Opened;
    void OpenWindow(ChestPtr chest) override { Opened.push_back(std::move(chest)); }
};

struct PointerDouble final : IPointerTarget {
    // One ordered list for both calls, so a single comparison checks their order and that neither
    // came twice.
    std::vector<std::string> Calls;
    void Prepare() override { Calls.emplace_back("prepare"); }
    void Activate() override { Calls.emplace_back("activate"); }
};

// Asks the container for what the opening host's installer binds.
class HarvestHostUser final : public Engine::MonoBehaviour, public Engine::IInjectable {
    VT_INJECTABLE(HarvestHostUser);

public:
    // Both stay null until the container calls Construct, so a missed injection shows up as a
    // failed comparison.
    ILootboxHarvestWindowPresenter* Presenter = nullptr;
    ILootboxHarvestWindowModel* Model = nullptr;
    void Construct(ILootboxHarvestWindowPresenter& presenter, ILootboxHarvestWindowModel& model) {
        Presenter = &presenter;
        Model = &model;
    }
};

TEST_F(ChestsFixture, EachHarvestThroughTheOpeningHostOpensTheWindowOnceWithThatCallsChestAndType) {
    Engine::GameObject& unit = Menu();
    Engine::Transform* object = unit.transform().Find("LootboxHarvestWindow");
    ASSERT_NE(object, nullptr) << "the host sits in the chests unit";
    auto* host = object->gameObject().GetComponent<LootboxHarvestWindowPresenter>();
    ASSERT_NE(host, nullptr);
    ChestHarvestWindow* window = ChestHarvestWindow::Instance();
    AddSlotChest(Chest("kill", 0, 5, {}, "400002"));
    host->Harvest(ProfileChest("kill"), ChestType::Kill);
    Settle(1);
    ASSERT_TRUE(window->IsOpen());
    EXPECT_EQ(window->ChestObservation().Value()->GUID, "kill");
    EXPECT_EQ(window->ChestType(), ChestType::Kill);
    auto recorded = Executed<Requests::SetOpeningChestId>();
    // The exact count catches a second request for the same harvest, and stopping here keeps
    // recorded[0] from reading an empty list.
    ASSERT_EQ(recorded.size(), 1U);
    EXPECT_EQ(recorded[0]->NewChestGUID, "kill");
    EXPECT_EQ(recorded[0]->NewChestType, ChestType::Kill);
}

TEST_F(ChestsFixture, TheOpeningHostsObjectIsJoinedByItsInstallerSoASiblingReachesTheHostAndItsModel) {
    Engine::GameObject& object = Engine::GameObject::Create("Host");
    // The user joins the object before the host is added, so it is already there when the host's
    // installer does its work.
    auto* user = object.AddComponent<HarvestHostUser>();
    LootboxHarvestWindowPresenter& host = AddLootboxHarvestWindowHost(object);
    // The host is cast to the interface first, because the interface part of an object can have
    // another address than the object itself.
    EXPECT_EQ(user->Presenter, static_cast<ILootboxHarvestWindowPresenter*>(&host));
    ASSERT_EQ(user->Model, static_cast<ILootboxHarvestWindowModel*>(object.GetComponent<LootboxHarvestWindowModel>()));
    AddSlotChest(Chest("kill", 0, 5, {}, "400002"));
    host.Harvest(ProfileChest("kill"), ChestType::Kill);
    ASSERT_NE(user->Model->GetData(), nullptr) << "the presenter writes into the model it was given";
    EXPECT_EQ(user->Model->GetData()->GUID, "kill");
    EXPECT_EQ(user->Model->GetChestType(), ChestType::Kill);
}

TEST_F(ChestsFixture, AHarvestWithNoOpeningWindowIsLoggedAndOpensNothing) {
    Engine::GameObject& unit = Menu();
    auto* host =
        unit.transform().Find("LootboxHarvestWindow")->gameObject().GetComponent<LootboxHarvestWindowPresenter>();
    ASSERT_NE(host, nullptr);
    // The removal has to be immediate, because the next line expects no instance within the same
    // frame. The host was fetched beforehand and is still called afterwards.
    Engine::Object::DestroyImmediate(&ChestHarvestWindow::Instance()->gameObject());
    ASSERT_EQ(ChestHarvestWindow::Instance(), nullptr);
    AddSlotChest(Chest("kill", 0, 5, {}, "400002"));
    host->Harvest(ProfileChest("kill"), ChestType::Kill);
    Settle(1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no chest opening window to open kill"));
    // The harvest stops before the profile is told of an opening, so no chest is left marked as
    // opening without a window.
    EXPECT_TRUE(Executed<Requests::SetOpeningChestId>().empty());
}

TEST_F(ChestsFixture, TheInformationHostOpensItsWindowAndPointsHalfASecondAfterItIsAsked) {
    Engine::GameObject& object = Engine::CreateUIObject("ChestInfoWindow");
    auto* info = object.AddComponent<InfoWindowDouble>();
    PointerDouble pointer;
    auto* view = object.AddComponent<LootboxInfoWindowView>();
    // Wired by hand from the inside out: the pointer goes to the view, then the view to the
    // presenter. No container takes part.
    view->Construct(&pointer);
    auto* presenter = object.AddComponent<LootboxInfoWindowPresenter>();
    presenter->Construct(*view);
    AddSlotChest(Chest("c1", 0, 5, {}));
    presenter->OpenWindow(ProfileChest("c1"));
    ASSERT_EQ(info->Opened.size(), 1U);
    EXPECT_EQ(info->Opened[0]->GUID, "c1");
    presenter->ShowPointer();
    // The two steps bracket the half second: 0.48 stays below it, and 0.48 + 0.04 = 0.52 passes
    // it.
    Seconds(0.48);
    EXPECT_TRUE(pointer.Calls.empty()) << "before half a second";
    Seconds(0.04);
    EXPECT_EQ(pointer.Calls, (std::vector<std::string>{"prepare", "activate"}));
}

TEST_F(ChestsFixture, TheInformationWindowsObjectDrawsAChestKindsApproximateRewardsIntoItsRewardsView) {
    Menu();
    ChestInfoWindow* window = ChestInfoWindow::Instance();
    ASSERT_NE(window, nullptr);
    auto* presenter = window->gameObject().GetComponentInChildren<IApproximateLootboxRewardsPresenter>(true);
    ASSERT_NE(presenter, nullptr) << "the approximate rewards sit beside the exact ones";
    auto* view = window->gameObject().GetComponentInChildren<LootboxRewardsView>(true);
    auto kind = std::make_shared<DataContainers::ChestServerData>();
    kind->SoftCurrencyAmountPerLevel = {100, 200};
    kind->SoftCurrencyAmountDeviationPercentage = 0.2F;
    kind->SoftCurrencyAmountDeviationCount = 5;
    DataContainers::CardsAcquiringParameters level;
    level.PackedRarityProbabilityDistibution = {3.4F, 1.0F, 0.3F, 0.125F};
    // The optional list does not exist until emplace creates it; the single row is then moved in.
    kind->CardsAquiringParametersPerLevel.emplace().push_back(std::move(level));
    // The 5 lies beyond both per-level lists, which hold two amounts and one row of chances, and
    // the view is still expected to be filled.
    presenter->SetData(kind, 5);
    EXPECT_EQ(view->_goldText.Get()->text(), "245");
    EXPECT_EQ(view->_cards[0].Text.Get()->text(), "3");
    EXPECT_EQ(view->_cards[1].Text.Get()->text(), "1");
    EXPECT_EQ(view->_cards[2].Text.Get()->text(), "0");
    // The third card shows 0 for its 0.3 and is half faded. The fourth has a smaller value, 0.125,
    // and keeps full alpha, so a small value alone does not fade a card.
    EXPECT_FLOAT_EQ(view->_cards[2].CanvasGroup.Get()->alpha(), 0.5F);
    EXPECT_FLOAT_EQ(view->_cards[3].CanvasGroup.Get()->alpha(), 1.0F) << "the legendary chance, shown";
}

} // namespace
} // namespace VT::MainMenu::Lootbox::Testing
