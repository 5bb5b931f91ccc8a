/*
 * Builds in code the objects behind a watcher's game over: plain named children, with the views'
 * fields pointed at them. RegisterTemplates hands builder functions to ObjectTemplates under fixed
 * names, and the window and bars keep those names as strings to instantiate from later. Build is
 * the entry point: it registers the templates, then puts the hidden banner and the sequence under
 * the given root. What starts switched off or transparent here is turned on by the Init and Show
 * methods of the statistics views, so the two sides must agree on the starting state.
 */
#include "match/flow/spectator/SpectatorGameOverParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "match/flow/spectator/ObserverControl.h"
#include "match/flow/spectator/SpectatorGameOver.h"
#include "match/flow/spectator/SpectatorStatistics.h"

#include <string>

namespace VT::SpectatorGameOverParts {

namespace {

// The other helpers here go through this one, so a part is a named UI child of the object it is
// given.
Engine::GameObject& StatisticPart(Engine::GameObject& parent, const std::string& name) {
    return Engine::CreateUIObject(name, &parent.transform());
}

Engine::Text* StatisticLabel(Engine::GameObject& parent, const std::string& name) {
    return StatisticPart(parent, name).AddComponent<Engine::Text>();
}

Engine::Image* StatisticPicture(Engine::GameObject& parent, const std::string& name) {
    return StatisticPart(parent, name).AddComponent<Engine::Image>();
}

// Used by the player bars and by the super spell panels alike, so a change here shows in both.
SpectatorAvatarStatistic* AddAvatarStatistic(Engine::GameObject& parent) {
    Engine::GameObject& object = StatisticPart(parent, "Avatar");
    auto* avatar = object.AddComponent<SpectatorAvatarStatistic>();
    avatar->_avatarImage = StatisticPicture(object, "Icon");
    avatar->_avatarFrameImage = StatisticPicture(object, "Frame");
    avatar->_crownImage = StatisticPicture(object, "Crown");
    avatar->_levelImage = StatisticPicture(object, "LevelBack");
    avatar->_levelText = StatisticLabel(object, "Level");
    return avatar;
}

// Without rating the _ratingText reference stays unset, and SpectatorPlaceStatistic::Init then
// skips the rating line.
SpectatorPlaceStatistic* AddPlaceStatistic(Engine::GameObject& parent, const std::string& name, bool rating) {
    Engine::GameObject& object = StatisticPart(parent, name);
    auto* place = object.AddComponent<SpectatorPlaceStatistic>();
    place->_placeText = StatisticLabel(object, "Place");
    if (rating) {
        place->_ratingText = StatisticLabel(object, "Rating");
    }
    return place;
}

// One player's bar; the team layout's bar has no place line.
void BuildBar(Engine::GameObject& root, bool withPlace) {
    auto* bar = root.AddComponent<SpectatorStatisticBar>();
    Engine::GameObject& content = StatisticPart(root, "Content");
    // SpectatorStatisticBar::Init switches the content on once the bar is filled. A bar that gets
    // no result therefore stays blank.
    content.SetActive(false);
    bar->_content = &content;
    bar->_avatarStatistic = AddAvatarStatistic(content);
    Engine::GameObject& nickname = StatisticPart(content, "Nickname");
    bar->_nicknameStatistic = nickname.AddComponent<SpectatorNicknameStatistic>();
    bar->_nicknameStatistic->_nicknameText = StatisticLabel(nickname, "Text");
    // The team bar leaves _placeStatistic unset; SpectatorStatisticBar::Init checks for that
    // before it writes a place.
    if (withPlace) {
        bar->_placeStatistic = AddPlaceStatistic(content, "PlaceLine", true);
    }
    Engine::GameObject& figures = StatisticPart(content, "Figures");
    auto* other = figures.AddComponent<SpectatorOtherStatistic>();
    other->_killsText = StatisticLabel(figures, "Kills");
    other->_damageText = StatisticLabel(figures, "Damage");
    other->_healText = StatisticLabel(figures, "Heal");
    bar->_otherStatistic = other;
    Engine::GameObject& deckObject = StatisticPart(content, "Deck");
    auto* deck = deckObject.AddComponent<SpectatorDeckStatistic>();
    // Slots are added in deck order, Card0 to Card7, because SpectatorDeckStatistic::Init matches
    // cards to slots by index.
    for (int slot = 0; slot < DeckSlots; ++slot) {
        Engine::GameObject& cardObject = StatisticPart(deckObject, "Card" + std::to_string(slot));
        auto* card = cardObject.AddComponent<SpectatorCardStatistic>();
        card->_spellImage = StatisticPicture(cardObject, "Spell");
        card->_frameImage = StatisticPicture(cardObject, "Frame");
        card->_levelText = StatisticLabel(cardObject, "Level");
        deck->_cards.emplace_back(card);
    }
    bar->_deckStatistic = deck;
    auto* runes = StatisticPart(content, "Runes").AddComponent<SpectatorAllRuneStatistic>();
    // No icons are made here: the view instantiates this template once for each collected rune
    // when it is filled.
    runes->_runeTemplate = std::string(RuneTemplate);
    bar->_allRunesHolder = runes;
}

void BuildStatisticWindow(Engine::GameObject& root) {
    // Opened by Show; it is its own canvas, for it outlives the match screen.
    root.SetActive(false);
    // The root is handed in, not made by StatisticPart, so its RectTransform and Canvas are added
    // here.
    root.AddComponent<Engine::RectTransform>();
    root.AddComponent<Engine::Canvas>();
    auto* window = root.AddComponent<SpectatorStatisticWindow>();
    Engine::GameObject& content = StatisticPart(root, "Content");
    window->_contentCanvasGroup = content.AddComponent<Engine::CanvasGroup>();
    // Starts transparent so that Show can fade it up to 1.
    window->_contentCanvasGroup->setAlpha(0);
    Engine::GameObject& header = StatisticPart(content, "Header");
    auto* headerView = header.AddComponent<SpectatorHeaderStatistic>();
    headerView->_modeText = StatisticLabel(header, "Mode");
    headerView->_nameText = StatisticLabel(header, "Map");
    window->_headerStatistic = headerView;
    window->_placeStatistic = AddPlaceStatistic(header, "Winner", true);
    // The window's winner line spells the place out, while the bars keep the default short number.
    window->_placeStatistic->_useShortText = false;
    Engine::GameObject& backgrounds = StatisticPart(content, "Backgrounds");
    auto* background = backgrounds.AddComponent<SpectatorBackgroundStatistic>();
    background->_winnersBackground = StatisticPicture(backgrounds, "Winners");
    background->_loserBackground = StatisticPicture(backgrounds, "Losers");
    window->_backgroundStatistic = background;
    Engine::GameObject& ffa = StatisticPart(content, "FreeForAll");
    // Both layouts start off and Show turns on just the one for the mode; a layout left on here
    // would appear beside the other.
    ffa.SetActive(false);
    Engine::GameObject& team = StatisticPart(content, "TeamBattle");
    team.SetActive(false);
    window->_freeForAllContent = &ffa;
    window->_teamBattleContent = &team;
    window->_ffaPlayerBarsHolder = &StatisticPart(ffa, "Bars").transform();
    window->_teamPlayerBarsHolder = &StatisticPart(team, "Bars").transform();
    // Init looks the bars up by these names, so they must be the ones RegisterTemplates uses.
    window->_ffaPlayerBar = std::string(FreeForAllBarTemplate);
    window->_teamPlayerBar = std::string(TeamBarTemplate);
    Engine::GameObject& spells = StatisticPart(content, "SuperSpells");
    // Init turns this section on only when at least one super spell panel was made.
    spells.SetActive(false);
    window->_superSpellContent = &spells;
    window->_superSpellsHolder = &StatisticPart(spells, "Panels").transform();
    window->_superSpellTemplate = std::string(SuperSpellTemplate);
    Engine::GameObject& stay = StatisticPart(content, "DontClose");
    // A click stops the window's countdown; the listener calls the window component of this same
    // object tree.
    stay.AddComponent<Engine::Button>()->onClick().AddListener({window, &SpectatorStatisticWindow::DontClose});
}

} // namespace

// The names tie the pieces together: the window's builder stores the bar and super spell names,
// and the bar's builder the rune name. They are looked up only when the window is filled, so the
// order of registration does not matter.
void RegisterTemplates() {
    Engine::ObjectTemplates::Register(std::string(StatisticWindowTemplate), BuildStatisticWindow);
    Engine::ObjectTemplates::Register(std::string(FreeForAllBarTemplate),
                                      [](Engine::GameObject& root) { BuildBar(root, true); });
    Engine::ObjectTemplates::Register(std::string(TeamBarTemplate),
                                      [](Engine::GameObject& root) { BuildBar(root, false); });
    Engine::ObjectTemplates::Register(std::string(RuneTemplate), [](Engine::GameObject& root) {
        root.AddComponent<SpectatorRuneStatistic>()->_iconImage = StatisticPicture(root, "Icon");
    });
    Engine::ObjectTemplates::Register(std::string(SuperSpellTemplate), [](Engine::GameObject& root) {
        auto* panel = root.AddComponent<SpectatorSuperSpellStatistic>();
        panel->_avatarStatistic = AddAvatarStatistic(root);
        // Pictures start hidden and Init shows those it fills: a player with two super spells
        // leaves Spell2 and Spell3 off.
        for (int i = 0; i < SuperSpellSlots; ++i) {
            Engine::Image* image = StatisticPicture(root, "Spell" + std::to_string(i));
            image->gameObject().SetActive(false);
            panel->_spellImages.emplace_back(image);
        }
    });
}

// The returned reference is to a component on root, so it is good only as long as root lives. The
// canvases pointer is just passed on to the sequence.
SpectatorGameOver& Build(Engine::GameObject& root, SpectatorCanvasesController* canvases) {
    RegisterTemplates();
    Engine::GameObject& bannerObject = StatisticPart(root, "SpectatorPlaceWindow");
    // The banner starts both inactive and transparent, so it takes no part in the screen until it
    // is shown.
    bannerObject.SetActive(false);
    bannerObject.AddComponent<Engine::CanvasGroup>()->setAlpha(0);
    auto* banner = bannerObject.AddComponent<SpectatorPlaceWindow>();
    banner->_winnerText = StatisticLabel(bannerObject, "Winner");
    auto* sequence = root.AddComponent<SpectatorGameOver>();
    sequence->_statisticWindowTemplate = std::string(StatisticWindowTemplate);
    sequence->_placeWindow = banner;
    sequence->_canvasesController = canvases;
    return *sequence;
}

} // namespace VT::SpectatorGameOverParts
