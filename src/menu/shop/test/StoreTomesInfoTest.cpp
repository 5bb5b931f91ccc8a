/*
 * Checks the tome details text that StoreTomesInfoModel builds and the dialog that shows it. An
 * in-memory registry answers the model's lookups, the fixture loads the strings and constructs the
 * model on that registry, and the tests put tomes in before they ask for the text. The last test
 * also adds the view and the presenter to the same object, presses the button and looks for the
 * resulting dialog among the live objects.
 */
#include "menu/shop/store/StoreTomesInfo.h"
#include "testing/MetaFixture.h"

#include "app/DialogWindowSystem.h"
#include "data/adapter/RegistryDataAdapter.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"
#include "menu/shell/MenuShellInstaller.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VT::Shop {
namespace {

// Tomes by id and leagues by number, each league named "League<n>".
struct TomesRegistry final : RegistryDataAdapter {
    // The transparent comparator lets find take a string_view without building a string first.
    std::map<std::string, std::shared_ptr<Identified>, std::less<>> records;
    // The record kind is ignored: the id alone decides, and an unknown id gives null.
    std::shared_ptr<Identified> GetDataById(std::string_view id, RecordKind) override {
        const auto found = records.find(id);
        return found == records.end() ? nullptr : found->second;
    }
    // A league is made up afresh for whatever number is asked for. Number 0 gets the GUID
    // "league0", which the lookup below hands back as NameId, and its line ends up with the string
    // under UI_LEAGUE_LEAGUE_TXT_LEAGUE0, Bronze.
    std::shared_ptr<DataContainers::TrophyRoad::NewLeagueServerData> GetLeagueServerData(std::int32_t i) override {
        auto league = std::make_shared<DataContainers::TrophyRoad::NewLeagueServerData>();
        league->GUID = "league" + std::to_string(i);
        league->Number = i;
        return league;
    }
    std::shared_ptr<DataContainers::TrophyRoad::LeagueMetaData> GetLeagueMetaDataById(std::string_view id) override {
        auto meta = std::make_shared<DataContainers::TrophyRoad::LeagueMetaData>();
        meta->NameId = std::string(id);
        return meta;
    }
};

// The members are built in the order they are declared, so the runtime has its clock and the
// registry exists before the unit and its model are created.
struct StoreTomesInfoTest : MetaTest::MetaFixture {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    TomesRegistry registry;
    Engine::GameObject& unit = Engine::GameObject::Create("Store");
    StoreTomesInfoModel* model = unit.AddComponent<StoreTomesInfoModel>();

    StoreTomesInfoTest() {
        // TOME_A has a translation while TOME_B and TOME_C have none, which lets the tests see
        // both a translated name and a bare key used as the heading.
        Localize(
            "\"UI_CHEST_DETAILS_TXT_TOTAL_CARDS\": \"Cards\", \"UI_CHEST_DETAILS_TXT_CHANCE_FOR\": "
            "\"{0}: {1}%; \", \"UI_LEAGUE_LEAGUE_TXT_LEAGUE0\": \"Bronze\", \"UI_LEAGUE_LEAGUE_TXT_LEAGUE1\": "
            "\"Silver\", \"UI_LEAGUE_LEAGUE_TXT_LEAGUE2\": \"Gold\", \"UI_LEAGUE_LEAGUE_TXT_LEAGUE3\": \"Crystal\", "
            "\"UI_CARDS_INFO_TXT_COMMON\": \"Common\", \"UI_CARDS_INFO_TXT_RARE\": \"Rare\", "
            "\"UI_CARDS_INFO_TXT_EPIC\": \"Epic\", \"UI_CARDS_INFO_TXT_LEGENDARY\": \"Legendary\", \"TOME_A\": \"Tome "
            "A\", \"UI_CHEST_DETAILS_TXT_HEADER\": "
            "\"Tome details\", \"UI_BATTLE_BTN_OK\": \"OK\"");
        model->Construct(registry);
    }
    // The body runs before the members are destroyed, so the model goes while the registry and the
    // runtime it was built on still exist.
    ~StoreTomesInfoTest() override { Engine::Object::DestroyImmediate(&unit); }

    // A tome with `levels` per-level entries, entry i holding 10 + i cards of the distribution.
    void Tome(const std::string& id, const std::string& name, std::size_t levels,
              const std::vector<float>& distribution = {1.0F}) {
        auto chest = std::make_shared<DataContainers::ChestServerData>();
        chest->Id = id;
        chest->FriendlyName = name;
        std::vector<DataContainers::CardsAcquiringParameters> entries(levels);
        for (std::size_t i = 0; i < levels; ++i) {
            // The count tells which entry a line came from: 13 cards can only be entry 3.
            entries[i].Count = static_cast<std::int32_t>(10 + i);
            entries[i].PackedRarityProbabilityDistibution = distribution;
        }
        chest->CardsAquiringParametersPerLevel = entries;
        // A tome already stored under the id is replaced, so a loop can set up its next case over
        // the last one.
        registry.records[id] = chest;
    }
    static std::size_t Lines(const std::string& text, const std::string& mark) {
        std::size_t count = 0;
        // The search resumes one character after the last hit; without that step it would find the
        // same mark again and not end.
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
            ++count;
        }
        return count;
    }
};

TEST_F(StoreTomesInfoTest, EachLeagueLineIsTheFirstOfItsThreeEntriesWithGuaranteedCardsAndChances) {
    Tome("400011", "TOME_A", 4, {2.0F, 0.25F, 1.0F, 0.999F});
    // Without entries the tome keeps its heading and has no league lines.
    Tome("400012", "TOME_B", 0);
    // A distribution of one value names one rarity, and a zero is still printed, as 0%.
    Tome("400013", "TOME_C", 1, {0.0F});
    registry.records["400099"] = registry.records["400011"]; // not one of the three
    EXPECT_EQ(model->GetInfo(), "\n<b>Tome A</b>\n"
                                "<b>Bronze:</b> Cards 10. Common: 2; Rare: 25%; Epic: 1; "
                                "Legendary: 99.9%; \n"
                                "<b>Silver:</b> Cards 13. Common: 2; Rare: 25%; Epic: 1; "
                                "Legendary: 99.9%; \n"
                                "\n<b>TOME_B</b>\n"
                                "\n<b>TOME_C</b>\n"
                                "<b>Bronze:</b> Cards 10. Common: 0%; \n");
}

// Lines come from entries 0, 3, 6 and so on. Nine entries end at index 8 and give three lines; the
// tenth brings in entry 9, the fourth line; an eleventh adds nothing.
TEST_F(StoreTomesInfoTest, EveryThirdEntryBelowTheListsLengthMakesALeagueLine) {
    const std::vector<std::pair<std::size_t, std::size_t>> cases = {{9, 3}, {10, 4}, {11, 4}};
    for (const auto& [levels, lines] : cases) {
        Tome("400011", "TOME_A", levels);
        Tome("400012", "TOME_B", 0);
        Tome("400013", "TOME_C", 0);
        const std::string info = model->GetInfo();
        EXPECT_EQ(Lines(info, " Cards "), lines) << levels << " entries: " << info;
        EXPECT_EQ(Lines(info, "Crystal"), lines == 4 ? 1U : 0U) << "entry 9 is the fourth league's";
    }
}

TEST_F(StoreTomesInfoTest, TheInformationButtonShowsTheTextInAChestDetailsDialogThatOnlyCloses) {
    Shell::RegisterDialogTemplates();
    Engine::GameObject& layer = Engine::GameObject::Create("DialogWindows");
    Shell::AddDialogLayer(layer);
    Tome("400011", "TOME_A", 1);
    Tome("400012", "TOME_B", 0);
    Tome("400013", "TOME_C", 0);
    auto* view = unit.AddComponent<StoreTomesInfoView>();
    unit.AddComponent<StoreTomesInfoPresenter>()->Construct(*model, *view);
    view->TomesInfoButtonPressed();
    runtime.RunFrames(2, 0.02);

    std::vector<DialogWindow*> dialogs;
    for (DialogWindow* dialog : Engine::Object::FindObjectsOfType<DialogWindow>(true)) {
        if (dialog->Type == "ChestDetails") {
            dialogs.push_back(dialog);
        }
    }
    // The check must stop the test here, because the next line reads the first element.
    ASSERT_EQ(dialogs.size(), 1U);
    DialogWindow& dialog = *dialogs[0];
    EXPECT_EQ(dialog.Caption, "Tome details");
    ASSERT_EQ(dialog.Content.size(), 1U);
    // Asserted before std::get, which throws when the variant holds another type.
    ASSERT_TRUE(std::holds_alternative<ScrollingText>(dialog.Content[0]));
    EXPECT_EQ(std::get<ScrollingText>(dialog.Content[0]).Text, model->GetInfo());
    EXPECT_TRUE(dialog.HasClose);
    ASSERT_EQ(dialog.Buttons.size(), 1U);
    EXPECT_EQ(dialog.Buttons[0].Caption, "OK");
    EXPECT_EQ(dialog.Buttons[0].Type, DialogWindowButtonType::Green);
    EXPECT_TRUE(dialog.Buttons[0].ForceClose);
    EXPECT_TRUE(dialog.Opened());
    // Closing shows at once: no frame runs between the press and the check.
    dialog.Press(0);
    EXPECT_FALSE(dialog.Opened());
    // The fixture's destructor destroys only the store unit, so the layer created in this test is
    // removed here.
    Engine::Object::DestroyImmediate(&layer);
}

} // namespace
} // namespace VT::Shop
