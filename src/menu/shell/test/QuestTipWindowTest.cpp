#include "menu/shell/home/QuestTipWindow.h"
#include "menu/shell/home/MenuUnits.h"
#include "menu/shell/test/MenuFixture.h"

#include "data/localization/Localization.h"
#include "data/meta/DailyQuestServerData.h"
#include "data/profile/ProfileData.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/resources/Resources.h"
#include "profile/model/DailyQuestModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "testing/TempDir.h"

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace VT::Shell {
namespace {

// The quest tip window as the home screen builds it, its face the quests unit's stand-in.
struct QuestTipWindowTest : Testing::MenuFixture {
    QuestTipWindowTest() { LoadMenu(); }

    static IQuestTipWindowPresenter& Window() { return *Engine::Object::FindObjectOfType<QuestTipWindowPresenter>(); }
    // Reading is destructive: the whole list is cleared, other windows' requests included, so keep
    // the result if it is needed twice. A match must start the string, and its 9-character prefix
    // is cut off: "QuestTip.Show" becomes "Show".
    static std::vector<std::string> Requests() {
        std::vector<std::string> tips;
        for (const std::string& request : UnbuiltMenuWindows::Instance()->Requests) {
            if (request.rfind("QuestTip.", 0) == 0) {
                tips.push_back(request.substr(9));
            }
        }
        UnbuiltMenuWindows::Instance()->Requests.clear();
        return tips;
    }
    // Keeps the order of the requests, so comparing the result also checks the order in which the
    // cards were added: "AddCard c7" gives "c7".
    static std::vector<std::string> Cards(const std::vector<std::string>& requests) {
        std::vector<std::string> cards;
        for (const std::string& request : requests) {
            if (request.rfind("AddCard ", 0) == 0) {
                cards.push_back(request.substr(8));
            }
        }
        return cards;
    }
    static bool Has(const std::vector<std::string>& requests, const std::string& request) {
        return std::find(requests.begin(), requests.end(), request) != requests.end();
    }
    // Only the id is filled in. The window gets the name and the suggested cards from the registry
    // record with that id.
    static std::shared_ptr<Models::DailyQuestModel> Quest(const std::string& id) {
        auto quest = std::make_shared<Models::DailyQuestModel>();
        quest->Id = id;
        return quest;
    }
};

// Eight suggested cards, "c3" not owned, and an id without data.
struct QuestTipDataTest : QuestTipWindowTest {
    Engine::Testing::TempDir records;
    Profile* profile = Engine::GameObject::Create("Profile").AddComponent<Profile>();

    // The base constructor has already loaded the menu at this point. The records are written
    // first, then loaded into the registry, and the profile comes last.
    QuestTipDataTest() {
        // id, rarity, name key (a key without text reads as itself)
        const std::tuple<const char*, int, const char*> cards[] = {
            {"c1", 2, "CARD_ZETA"},  {"c2", 0, "CARD_KAPPA"}, {"c3", 0, "CARD_ALPHA"}, {"c4", 3, "CARD_OMEGA"},
            {"c5", 1, "CARD_SIGMA"}, {"c6", 2, "CARD_BETA"},  {"c7", 0, "CARD_DELTA"}, {"c8", 1, "CARD_GAMMA"}};
        // Each card gets a file named after its id. The names are not in the order of the ids, so
        // a list left in id order would not pass for a sorted one.
        for (const auto& [id, rarity, name] : cards) {
            records.Write(
                std::string("DataContainers/Server/Cards/") + id + ".json",
                std::string(R"({"$type": "VT.DataContainers.WeaponCardServerData, VT.DataContainer", "Id": ")") + id +
                    R"(", "NameId": ")" + name + R"(", "Rarity": )" + std::to_string(rarity) + "}");
        }
        records.Write("DataContainers/Server/DailyQuests/Quests/many.json",
                      R"({"$type": "VT.DataContainers.DailyQuestServerData, VT.DataContainer", "Id": "many",
                          "Name": "QUEST_MANY", "Description": "Win {0} battles", "Easy": [5],
                          "SpellTips": ["c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "no-such-card"]})");
        records.Write("DataContainers/Server/DailyQuests/Quests/few.json",
                      R"({"$type": "VT.DataContainers.DailyQuestServerData, VT.DataContainer", "Id": "few",
                          "Name": "QUEST_FEW", "Description": "Win {0} battles", "Easy": [5],
                          "SpellTips": ["c2", "c3"]})");
        // The root points at the temporary directory just for the load and then returns to the
        // real resources. Restoring it before the load would leave the test's records unread.
        Engine::Resources::SetRoot(records.Path().string());
        RegistryData::LoadOnlyMenuObjects();
        Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
        DataContainers::ProfileData record;
        record.Tutorial_Big_State = 3;
        // The field has to hold a list, even an empty one, before the loop can push into it
        // through the arrow.
        record.CardsIds = std::vector<DataContainers::CardData>{};
        for (const char* id : {"c1", "c2", "c4", "c5", "c6", "c7", "c8"}) {
            DataContainers::CardData card;
            card.Id = id;
            // A card at level 1 without spare copies counts as owned.
            card.Level = 1;
            record.CardsIds->push_back(card);
        }
        auto model = std::make_shared<ProfileModel>();
        model->UpdateFrom(record);
        profile->CurrentProfile(model);
    }
};

TEST_F(QuestTipDataTest, OwnedSuggestedCardsAreListedByRarityThenNameAndPagedPastSix) {
    Window().Show(Quest("many"));
    const std::vector<std::string> shown = Requests();
    EXPECT_EQ(shown.front(), "SetName QUEST_MANY");
    // Rarity 0 gives DELTA (c7) and KAPPA (c2), rarity 1 GAMMA (c8) and SIGMA (c5), rarity 2 BETA
    // (c6) and ZETA (c1), rarity 3 OMEGA (c4). If c3 counted as owned, its name ALPHA would put it
    // first.
    EXPECT_EQ(Cards(shown), (std::vector<std::string>{"c7", "c2", "c8", "c5", "c6", "c1", "c4"}))
        << "Common, Rare, Epic, Legendary; by name within a rarity; c3 not owned, no-such-card without data";
    // Seven cards are more than the six that fit, so the row starts at the left, with an arrow
    // only towards the hidden rest.
    EXPECT_TRUE(Has(shown, "AttachCardsToLeft"));
    EXPECT_TRUE(Has(shown, "HideLeftArrow"));
    EXPECT_TRUE(Has(shown, "ShowRightArrow"));
    EXPECT_EQ(shown.back(), "Show");

    auto& view = UnbuiltMenuWindows::Instance()->QuestTipWindowView;
    // The index runs from 0 down to the lowest value, passed second. At -1 of -2 there are cards
    // on both sides; at -2 of -2 the end is reached and the right arrow goes.
    view.ScrollIndexChanged.Invoke(-1, -2);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"ShowLeftArrow", "ShowRightArrow"}));
    view.ScrollIndexChanged.Invoke(-2, -2);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"ShowLeftArrow", "HideRightArrow"}));
    view.CloseButtonClicked.Invoke();
    EXPECT_EQ(Requests(), (std::vector<std::string>{"Hide", "ClearCards"}));

    // Another quest: only its own cards, centred, and paging changes nothing.
    Window().Show(Quest("few"));
    const std::vector<std::string> few = Requests();
    EXPECT_EQ(Cards(few), (std::vector<std::string>{"c2"}));
    EXPECT_TRUE(Has(few, "AttachCardsToCenter"));
    EXPECT_TRUE(Has(few, "HideRightArrow"));
    // The list was emptied when "few" was read, so an empty result means that this event sent
    // nothing at all.
    view.ScrollIndexChanged.Invoke(1, 2);
    EXPECT_TRUE(Requests().empty());
}

} // namespace
} // namespace VT::Shell
