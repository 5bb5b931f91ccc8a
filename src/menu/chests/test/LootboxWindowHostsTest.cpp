#include "menu/chests/LootboxWindowHosts.h"

#include "menu/chests/test/ChestsTesting.h"
#include "profile/operations/ChestOperations.h"

#include <string>
#include <vector>

namespace VT::MainMenu::Lootbox::Testing {
namespace {

using DataContainers::ChestType;

struct InfoWindowDouble final : Engine::MonoBehaviour, IChestInfoWindow {
    std::vector<ChestPtr> Opened;
    void OpenWindow(ChestPtr chest) override { Opened.push_back(std::move(chest)); }
};

struct PointerDouble final : IPointerTarget {
    std::vector<std::string> Calls;
    void Prepare() override { Calls.emplace_back("prepare"); }
    void Activate() override { Calls.emplace_back("activate"); }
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
    ASSERT_EQ(recorded.size(), 1U);
    EXPECT_EQ(recorded[0]->NewChestGUID, "kill");
    EXPECT_EQ(recorded[0]->NewChestType, ChestType::Kill);
}

TEST_F(ChestsFixture, TheInformationHostOpensItsWindowAndPointsHalfASecondAfterItIsAsked) {
    Engine::GameObject& object = Engine::CreateUIObject("ChestInfoWindow");
    auto* info = object.AddComponent<InfoWindowDouble>();
    PointerDouble pointer;
    auto* view = object.AddComponent<LootboxInfoWindowView>();
    view->Construct(&pointer);
    auto* presenter = object.AddComponent<LootboxInfoWindowPresenter>();
    presenter->Construct(*view);
    AddSlotChest(Chest("c1", 0, 5, {}));
    presenter->OpenWindow(ProfileChest("c1"));
    ASSERT_EQ(info->Opened.size(), 1U);
    EXPECT_EQ(info->Opened[0]->GUID, "c1");
    presenter->ShowPointer();
    Seconds(0.48);
    EXPECT_TRUE(pointer.Calls.empty()) << "before half a second";
    Seconds(0.04);
    EXPECT_EQ(pointer.Calls, (std::vector<std::string>{"prepare", "activate"}));
}

} // namespace
} // namespace VT::MainMenu::Lootbox::Testing
