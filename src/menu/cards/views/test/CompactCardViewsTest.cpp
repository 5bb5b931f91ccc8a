/*
 * Checks the small card views from the outside: a case fills in the references a view needs, gives
 * it a card, a place or an announcement, and reads back texts, sprites and active flags. The
 * profile card and the upgrade title have fixtures that assemble them on an inactive object and
 * run one frame; the other cases build their objects themselves. Input reaches the views by direct
 * calls, by button clicks, through neighbouring components on the same tile, or through an updated
 * profile. Cases that depend on time run frames on the manual clock.
 */
#include "menu/cards/views/CompactCardViews.h"
#include "menu/cards/views/CardCountViews.h"
#include "menu/cards/views/test/CardViewsTesting.h"

#include "data/records/CardServerData.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shell/WarningWindow.h"
#include "profile/model/CardModels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::CardViewsTesting {
namespace {

using namespace MainMenuClasses::View::BaseItemClasses;
using MainMenuClasses::View::CardViewClasses::CardManaSetter;
using MainMenuClasses::View::CardViewClasses::CardView;

Engine::Text* NewText(const std::string& name, Engine::Transform* parent = nullptr) {
    return Engine::CreateUIObject(name, parent).AddComponent<Engine::Text>();
}

struct ProfileCardViewTest : CardViewsFixture {
    Engine::GameObject& slot = Engine::CreateUIObject("Slot");
    ProfileCardView* card = nullptr;
    std::shared_ptr<Engine::Material> gold = std::make_shared<Engine::Material>("Default", "gold");

    ProfileCardViewTest() {
        Localize("\"UI_PROFILE_PROFILE_TXT_LVL\": \"LVL {0}\", \"NAME_ice\": \"Frost\", "
                 "\"UI_CARDS_COLLECTION_TXT_UNLOCKS\": \"Unlocks in\", \"UI_POPUP_LOCKED_TXT_\": \"a later league\"");
        resources->SmallRareBorder = Sprite("small rare");
        resources->RareCardFrameColor = {0, 0, 1, 1};
        // The slot is off while the references are filled in, so the component wakes at
        // SetActive(true) with all of them in place. On an active object it would wake inside
        // AddComponent, with the fields still empty.
        slot.SetActive(false);
        card = slot.AddComponent<ProfileCardView>();
        card->_resources = resources;
        card->_button = slot.AddComponent<Engine::Button>();
        card->_border = Engine::CreateUIObject("Border", &slot.transform()).AddComponent<Engine::Image>();
        card->_manaText = NewText("Mana", &slot.transform());
        card->_nameText = NewText("Name", &slot.transform());
        card->_levelText = NewText("Level", &slot.transform());
        card->_highLevelMaterial = gold;
        slot.SetActive(true);
        Frames(1);
    }
};

// The stored level is zero-based, so 3 is shown as 4. The format "LVL {0}" has a space before the
// placeholder, and that space gives way to a size tag: "LVL<size=26>4". The rare maximum is 4, so
// levels 4 and 5 take the gold material and 3 does not.
TEST_F(ProfileCardViewTest, TheLevelTextCountsFromOneAndTakesTheHighMaterialFromTheMaximum) {
    // Rare cards top out at level 4.
    for (auto [level, text, high] : {std::tuple{3, "LVL<size=26>4", false}, std::tuple{4, "LVL<size=26>5", true},
                                     std::tuple{5, "LVL<size=26>6", true}}) {
        // Cleared in each round, or the gold left by level 4 would let level 5 pass without being
        // set.
        card->_levelText->setFontSharedMaterial(nullptr);
        card->SetData(Card("ice"), level);
        EXPECT_EQ(card->_levelText->text(), text);
        EXPECT_EQ(card->_levelText->fontSharedMaterial() == gold, high) << level;
    }
    EXPECT_EQ(card->_manaText->text(), "2");
    EXPECT_EQ(card->_nameText->text(), "Frost");
    EXPECT_EQ(card->_border->sprite()->name(), "small rare");

    Localize("\"UI_PROFILE_PROFILE_TXT_LVL\": \"LVL{0}\"");
    card->SetData(Card("ice"), 0);
    EXPECT_EQ(card->_levelText->text(), "LVL1") << "no space before the placeholder: the format as it is";

    card->_useFrameColors = true;
    card->_border->setSprite(nullptr);
    card->SetData(Card("ice"));
    EXPECT_EQ(card->_border->color(), (Engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(card->_border->sprite(), nullptr) << "tinted instead of given a border";
}

// SetData takes an int as the level and a bool as the locked flag, so the literal true matters
// here: 1 would ask for level 1. A locked tap raises no OnCardClick; its toast joins two localised
// strings with a space.
TEST_F(ProfileCardViewTest, ALockedCardAnswersATapWithTheUnlockToastInsteadOfAClick) {
    Shell::RegisterWarningTemplates();
    auto* warnings = Engine::GameObject::Create("Warnings").AddComponent<Shell::WarningWindow>();
    std::vector<std::string> clicks;
    card->OnCardClick += [&](ProfileCardView*, const ProfileCardView::Card& shown) { clicks.push_back(shown->Id); };
    card->SetData(Card("ice"), true);
    card->_button->onClick().Invoke();
    Frames(1);
    EXPECT_TRUE(clicks.empty());
    ASSERT_NE(warnings->Notification(), nullptr);
    EXPECT_EQ(warnings->Notification()->NotificationText(), "Unlocks in a later league");

    card->SetData(Card("ice"), false);
    card->_button->onClick().Invoke();
    EXPECT_EQ(clicks, (std::vector<std::string>{"ice"}));
}

// fire costs 4 mana and ice 2, so the text tells which card was drawn. The setter wakes after
// Init(ice) and still draws the fire held in _card, giving 4; a later Init reaches it and gives 2.
TEST_F(CardViewsFixture, ASetterDrawsTheEditorsCardAtOnceAndEachCardGivenLater) {
    Engine::GameObject& object = Engine::CreateUIObject("League card");
    auto* view = object.AddComponent<CardView>();
    view->_card = Card("fire");
    view->Init(Card("ice"));
    object.SetActive(false);
    auto* mana = object.AddComponent<CardManaSetter>();
    mana->_manaText = NewText("Mana");
    object.SetActive(true);
    EXPECT_EQ(mana->_manaText->text(), "4") << "the stored card, not the one given before";
    view->Init(Card("ice"));
    EXPECT_EQ(mana->_manaText->text(), "2");
    view->Init(nullptr);
    EXPECT_EQ(mana->_manaText->text(), "2");
}

// Place 3 is the last win and 4 the first loss. The self flag swaps in the background for the
// player's own deck and hides the copy button.
TEST_F(CardViewsFixture, TheDeckStripWinsUpToThirdPlaceAndOffersACopyOfOthersDecks) {
    Engine::GameObject& strip = Engine::CreateUIObject("Strip");
    auto* field = strip.AddComponent<View::CardsField>();
    field->_cardsGroup =
        static_cast<Engine::RectTransform*>(&Engine::CreateUIObject("Cards", &strip.transform()).transform());
    // One slot more than the deck holds: it keeps what it showed.
    for (int i = 0; i < 3; ++i) {
        Engine::GameObject& cell = Engine::CreateUIObject("Slot", field->_cardsGroup.Get());
        Engine::CreateUIObject("Rarity", &cell.transform());
        NewText("ManaText", &cell.transform());
        Engine::CreateUIObject("Icon", &cell.transform()).AddComponent<Engine::Image>();
    }
    field->_background = strip.AddComponent<Engine::Image>();
    field->_copyButton = Engine::CreateUIObject("Copy", &strip.transform()).AddComponent<Engine::Button>();
    field->_win = Sprite("win");
    field->_winSelf = Sprite("win self");
    field->_lose = Sprite("lose");
    field->_loseSelf = Sprite("lose self");
    int copies = 0;
    struct Case {
        int place;
        bool self;
        std::string background;
    };
    for (const Case& c : {Case{3, false, "win"}, Case{4, false, "lose"}, Case{5, false, "lose"},
                          Case{3, true, "win self"}, Case{4, true, "lose self"}}) {
        // Each round passes another handler to the same button. With the call after the loop that
        // makes six fills, yet one click must add only 1 to copies.
        field->Init({"fire", "ice"}, "Ann", c.place, c.self, [&] { ++copies; });
        EXPECT_EQ(field->_background->sprite()->name(), c.background) << c.place << c.self;
        EXPECT_EQ(field->_copyButton->gameObject().activeSelf(), !c.self);
    }
    field->Init({"fire", "ice"}, "Ann", 1, false, [&] { ++copies; });
    field->_copyButton->onClick().Invoke();
    EXPECT_EQ(copies, 1) << "one handler however often it was filled";
    // Children follow the order of the ids: the second shows ice with 2 mana. The third has no
    // card, and its text stays as empty as it was created.
    const Engine::Transform* second = field->_cardsGroup->GetChild(1);
    EXPECT_EQ(second->Find("ManaText")->GetComponent<Engine::Text>()->text(), "2");
    EXPECT_EQ(field->_cardsGroup->GetChild(2)->Find("ManaText")->GetComponent<Engine::Text>()->text(), "");
    EXPECT_EQ(field->OwnerNickname(), "Ann");
}

// A count view the case announces from.
class Announcer final : public ACardCountView {
public:
    void CanReadyForUpgrade() override {}
    void Ready() { ReadyForUpgrade(); }
    void NotReady() { NonReadyForUpgrade(); }
};

// The title is given no reference to the count or selection view; it has to find them on the tile
// they share, so both are added before it wakes. Content and counter are separate objects whose
// own active flags show which of the two the title has chosen.
struct UpgradableTitleTest : CardViewsFixture {
    Engine::GameObject& tile = Engine::CreateUIObject("Tile");
    Announcer* count = tile.AddComponent<Announcer>();
    CardSelectedView* selected = tile.AddComponent<CardSelectedView>();
    CardUpgradableTitleView* title = nullptr;
    Engine::GameObject& content = Engine::CreateUIObject("Content");
    Engine::Text* counter = NewText("Counter");

    UpgradableTitleTest() {
        tile.SetActive(false);
        title = tile.AddComponent<CardUpgradableTitleView>();
        title->_content = &content;
        title->_upgradeArrow = static_cast<Engine::RectTransform*>(&Engine::CreateUIObject("Arrow").transform());
        title->_countText = counter;
        title->_upgradeArrowOffset = 10.0F;
        tile.SetActive(true);
        Frames(1);
    }
};

// Select before any announcement starts nothing, and Ready then shows the arrow although the tile
// is still selected. A selection made while the arrow plays hides it, and Unselected brings it
// back.
TEST_F(UpgradableTitleTest, SelectionHidesTheArrowOnlyWhileItPlays) {
    selected->Select();
    EXPECT_FALSE(title->IsPlaying());
    count->Ready();
    EXPECT_TRUE(content.activeSelf()) << "ready after a selection: the arrow shows";
    EXPECT_FALSE(counter->gameObject().activeSelf());
    selected->Select();
    EXPECT_FALSE(content.activeSelf());
    selected->Unselected();
    EXPECT_TRUE(content.activeSelf());

    Frames(10, 0.05);
    const float y = title->_upgradeArrow->anchoredPosition().y;
    EXPECT_GE(y, 0.0F);
    EXPECT_LE(y, 10.0F) << "bobbing within the offset";

    count->NotReady();
    EXPECT_FALSE(content.activeSelf());
    EXPECT_TRUE(counter->gameObject().activeSelf());
    title->SetBlocked(true);
    EXPECT_FALSE(counter->gameObject().activeSelf());
}

TEST_F(UpgradableTitleTest, WithoutAnArrowItLogsAndChangesNothing) {
    // Taken away only after the title has woken, so the null check has to happen when the
    // announcement arrives.
    title->_upgradeArrow = nullptr;
    count->Ready();
    EXPECT_FALSE(title->IsPlaying());
    EXPECT_TRUE(log.Contains("GAME_LOG: Upgrade arrow reference is null"));
}

// The card stays fire with a count of 1 throughout; only IsNew changes. Label and badge both
// follow it through the profile update, with no new SetData on the view.
TEST_F(CardViewsFixture, TheNewLabelFollowsTheOwnedCardAndItsCollectionBadge) {
    auto* badges = Engine::GameObject::Create("Badges").AddComponent<Shell::MenuNotificationSystem>();
    Own({{"fire", 1, 0}});
    Engine::GameObject& tile = Engine::CreateUIObject("Tile");
    auto* view = tile.AddComponent<ItemDataView>();
    tile.AddComponent<CardBinder>();
    auto* label = tile.AddComponent<CardNewLabelView>();
    label->_labelBackground = &Engine::CreateUIObject("Background");
    label->_labelBackground->SetActive(false);
    Frames(1);
    view->SetData(Card("fire"));
    EXPECT_FALSE(label->_labelBackground->activeSelf());
    EXPECT_EQ(badges->Count(), 0U);

    DataContainers::CardData fresh;
    fresh.Id = "fire";
    fresh.Count = 1;
    fresh.IsNew = true;
    data.CardsIds = std::vector{fresh};
    profile->UpdateFrom(data);
    EXPECT_TRUE(label->_labelBackground->activeSelf());
    EXPECT_EQ(badges->Count(), 1U);
    // Own builds its records without IsNew, so the same card returns as one already seen.
    Own({{"fire", 1, 0}});
    EXPECT_FALSE(label->_labelBackground->activeSelf());
    EXPECT_EQ(badges->Count(), 0U);
}

// The glow's minimum anchor starts at 0.5 and moves out by the range for the card: fire is in the
// deck, 0.5 - 0.1 = 0.4, and ice is not, 0.5 - 0.2 = 0.3. The second round comes after the first
// has moved the anchor, so 0.3 also shows that the shifts do not add up, which would give 0.2.
TEST_F(CardViewsFixture, ASelectedTileGlowsWiderOutsideTheDeckAndFadesToTheSelectedAlpha) {
    auto settings = std::make_shared<DataContainers::CardViewSettings>();
    settings->SelectedAlpha = 1.0F;
    settings->UnselectedAlpha = 0.4F;
    settings->SetAlphaDuration = 0.2F;
    settings->CardBackgroundAnchorMinRange_Middle = {0.1F, 0.1F};
    settings->CardBackgroundAnchorMinRange_Large = {0.2F, 0.2F};
    resources->CommonBorderGlow = Sprite("common glow");
    resources->RareBorderGlow = Sprite("rare glow");
    // Set before Own, which sends the whole record: fire arrives both owned and in the deck, while
    // ice is neither.
    data.ActiveCardsIds = std::vector<std::string>{"fire"};
    Own({{"fire", 1, 0}});

    Engine::GameObject& tile = Engine::CreateUIObject("Tile");
    auto* view = tile.AddComponent<ItemDataView>();
    auto* selected = tile.AddComponent<CardSelectedView>();
    selected->_settings = settings;
    selected->_resources = resources;
    selected->_canvasGroup = tile.AddComponent<Engine::CanvasGroup>();
    selected->_glow = Engine::CreateUIObject("Glow", &tile.transform()).AddComponent<Engine::Image>();
    selected->_glow->rectTransform()->setAnchorMin({0.5F, 0.5F});
    Engine::GameObject& mark = Engine::CreateUIObject("Mark");
    mark.SetActive(false);
    selected->_selectedObjects.emplace_back(&mark);
    std::vector<std::string> sounds;
    selected->_onUnlockedSelected.AddListener([&] { sounds.push_back("unlocked"); });
    selected->_onLockedSelected.AddListener([&] { sounds.push_back("locked"); });
    Frames(1);

    struct Case {
        std::string card;
        float anchor;
        std::string sound, glow;
    };
    for (const Case& c : {Case{"fire", 0.4F, "unlocked", "common glow"}, Case{"ice", 0.3F, "locked", "rare glow"}}) {
        view->SetData(Card(c.card));
        // Puts back 0.4, since the round before left the alpha at 1 and the fade would have no
        // distance to cover.
        selected->SetAlpha(0.4F);
        sounds.clear();
        selected->PlaySelectSound();
        selected->Select();
        EXPECT_TRUE(mark.activeSelf());
        EXPECT_FLOAT_EQ(selected->_glow->rectTransform()->anchorMin().x, c.anchor) << c.card;
        EXPECT_EQ(selected->_glow->sprite()->name(), c.glow);
        // Five steps of 0.05 make 0.25, past the fade's 0.2, so it has ended by the time the alpha
        // is read.
        Frames(5);
        EXPECT_FLOAT_EQ(selected->_canvasGroup->alpha(), 1.0F) << c.card;
        EXPECT_FALSE(selected->IsFading()) << "the finished fade is forgotten";
        EXPECT_EQ(sounds, (std::vector<std::string>{c.sound}));
        selected->Unselected();
        EXPECT_FALSE(mark.activeSelf());
        EXPECT_FLOAT_EQ(selected->_canvasGroup->alpha(), 1.0F) << "unselecting leaves the alpha";
    }
}

} // namespace
} // namespace VT::CardViewsTesting
