/*
 * Builds the end-of-match screens in code, creating named UI objects, adding their components and
 * filling the components' fields. BuildSequence is the widest entry point: it makes the canvas,
 * builds the rewards, results, place and duel windows under a safe panel, then hands them and the
 * HUD's pieces to the conducting window. Repeated parts such as player bars and cards are
 * registered as named templates, and the windows keep only those names. Animation values come from
 * JSON, and unreadable data still yields complete windows. Several objects are switched off before
 * their component is added, so that it wakes with its fields set.
 */
#include "match/results/GameOverWindows.h"

#include "app/TweenController.h"
#include "core/scene/RegisteringWindowGameplay.h"
#include "core/util/KLogger.h"
#include "data/meta/CurrencyServerData.h"
#include "data/records/PlayerServerData.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "match/flow/Counters.h"
#include "match/flow/InfoPanel.h"
#include "match/flow/InterfaceSwitching.h"
#include "match/flow/ScreenParts.h"
#include "match/flow/chat/ChatPanel.h"
#include "match/flow/spectator/Spectator.h"
#include "match/hud/bars/PlayerBars.h"
#include "match/hud/controls/ControlsHud.h"
#include "match/hud/controls/JoystickGroup.h"
#include "match/results/ResultsMenuHooks.h"
#include "match/results/gameover/DuelGameOverPlaceWindow.h"
#include "match/results/gameover/GameOverPlaceRibbon.h"
#include "match/results/gameover/GameOverPlaceWindow.h"
#include "match/results/gameover/GameOverWindow.h"
#include "match/results/rewards/GameOverNewRewardsAnimation.h"
#include "match/results/rewards/GameOverNewRewardsAudio.h"
#include "match/results/rewards/GameOverNewRewardsWindow.h"
#include "match/results/rewards/RewardBanners.h"
#include "match/results/views/GameOverResultWindow.h"
#include "match/results/views/GameOverTipView.h"
#include "match/results/views/ResultDataViews.h"
#include "match/results/views/ResultDeckViews.h"

#include <nlohmann/json.hpp>

#include <string>

namespace VT::GameOverWindows {

namespace {

constexpr std::string_view SkinCardViewResourcesPath = "DataContainers/Server/Store/SkinCardViewResources";
constexpr std::string_view LoadingViewDataPath = "DataContainers/Application/View/LoadingViewData";

using Json = nlohmann::json;

constexpr const char* ColorSettingsPath = "DataContainers/Application/Player/PlayerColorSettings";
// The deck slots of a bar: a deck holds at most this many cards.
constexpr int DeckSlots = 8;
constexpr int SuperSpellSlots = 4;
// The number of shard images made on the league emblem, named Shard0 to Shard2.
constexpr int Stages = 3;

// The helpers below all create their objects through this one, so a new object is a named UI child
// in its parent's tree. The returned reference stays valid only as long as that tree does.
Engine::GameObject& Child(Engine::GameObject& parent, const std::string& name) {
    return Engine::CreateUIObject(name, &parent.transform());
}

Engine::Text* AddText(Engine::GameObject& parent, const std::string& name) {
    return Child(parent, name).AddComponent<Engine::Text>();
}

Engine::Image* AddImage(Engine::GameObject& parent, const std::string& name) {
    return Child(parent, name).AddComponent<Engine::Image>();
}

// An alpha of 0 makes the group invisible while its object stays active. Parts that fade in start
// this way, and parts that are switched on use SetActive(false) instead.
Engine::CanvasGroup* AddGroup(Engine::GameObject& parent, const std::string& name, float alpha = 1) {
    auto* group = Child(parent, name).AddComponent<Engine::CanvasGroup>();
    group->setAlpha(alpha);
    return group;
}

// Declared ahead because LoadedData uses it before its definition.
Json Parse(std::string_view text);

// A missing asset is logged and replaced by an empty object. The windows are then still built,
// with no animation parameters and with tweens whose values are all 0.
Json LoadedData() {
    auto asset = Engine::Resources::Load<Engine::TextAsset>(WindowsData);
    if (!asset) {
        KLogger::LogError("[GameOverWindows] The windows' data \"" + std::string(WindowsData) + "\" is missing");
        return Json::object();
    }
    return Parse(asset->text());
}

Json Parse(std::string_view text) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value. A
    // valid document whose root is an array or a number is refused too, because the readers look
    // values up by key.
    Json data = Json::parse(text, nullptr, false);
    if (data.is_discarded() || !data.is_object()) {
        KLogger::LogError("[GameOverWindows] The windows' data \"" + std::string(WindowsData) +
                          "\" is not a JSON object");
        return Json::object();
    }
    return data;
}

// Copies the entries of "AnimationParams" into the animation's list. A missing section counts as
// empty, and one that is not an object is passed over without a message.
void FillParameters(GameOverNewRewardsAnimation& animation, const Json& data) {
    const Json params = data.value("AnimationParams", Json::object());
    if (!params.is_object()) {
        return;
    }
    for (const auto& [key, value] : params.items()) {
        // An entry must be an array of exactly three numbers: [0, 1, 0.5] becomes initial 0,
        // target 1 and duration 0.5. The size is checked first, so the three index reads that
        // follow stay in range.
        if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
            !value[2].is_number()) {
            KLogger::LogError("[GameOverWindows] The animation parameter \"" + key +
                              "\" is not [initial, target, duration]");
            // One bad entry is logged and dropped, and the remaining ones are still read.
            continue;
        }
        animation._animationParams.push_back(
            {key, {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()}});
    }
}

// The configured tweens: the rays' fade and the return-to-menu text's dots.
void FillTweens(TweenControllerClasses::TweenController& controller, GameOverNewRewardsAnimation& animation,
                Engine::CanvasGroup& rays, const Json& data) {
    const Json tweens = data.value("Tweens", Json::object());
    const Json raysData = tweens.value(GameOverNewRewardsAnimation::RaysFade, Json::object());
    // This tween is filled completely before the next Add, so its reference is not used again once
    // the controller has taken another one.
    auto& raysFade = controller.Add(GameOverNewRewardsAnimation::RaysFade);
    raysFade.m_Type = TweenControllerClasses::TweenAnimationType::CanvasGroupFade;
    raysFade.m_CanvasGroupTarget = &rays;
    // A missing value falls back to 0. Without any data for the rays, the tween runs from 0 to 0
    // in 0 s and leaves them invisible.
    raysFade.m_FloatInitValue = raysData.value("From", 0.0F);
    raysFade.m_FloatTargetValue = raysData.value("To", 0.0F);
    raysFade.m_DurationValue = raysData.value("Duration", 0.0F);
    const Json textData = tweens.value(GameOverNewRewardsAnimation::TeleportingToBackText, Json::object());
    auto& dots = controller.Add(GameOverNewRewardsAnimation::TeleportingToBackText);
    dots.m_Type = TweenControllerClasses::TweenAnimationType::FloatChanging;
    dots.m_FloatInitValue = textData.value("From", 0.0F);
    dots.m_FloatTargetValue = textData.value("To", 0.0F);
    dots.m_DurationValue = textData.value("Duration", 0.0F);
    // This tween has no target object of its own. It only changes a number and passes it to the
    // animation, which turns it into the text's dots.
    dots.m_FloatEvent.AddListener({&animation, &GameOverNewRewardsAnimation::AnimateTeleportText});
}

// Fills the four parts that the coins, keys and amulets banners share. Banner must have these four
// fields, and whatever a banner has beyond them is added by the caller from the returned
// reference.
template <class Banner> Banner& AddBanner(Engine::GameObject& parent, const std::string& name) {
    Engine::GameObject& object = Child(parent, name);
    auto* banner = object.AddComponent<Banner>();
    banner->_icon = AddImage(object, "Icon");
    banner->_title = AddText(object, "Title");
    banner->_acquired = AddText(object, "Acquired");
    banner->_total = AddText(object, "Total");
    return *banner;
}

// The views of one player's result on an object that carries its holder.
void AddPlayerViews(Engine::GameObject& object, bool withDeck) {
    // The holder comes before the views on the same object. Callers fetch it afterwards with
    // GetComponent and hand it to their window or bar.
    object.AddComponent<PlayerResultDataView>();
    // The view components sit together on the player's object, while the texts and images they
    // write to are its children. The pattern repeats for the lines below.
    object.AddComponent<PlaceView>()->_placeText = AddText(object, "Place");
    object.AddComponent<PlayerAvatarView>()->_avatarImage = AddImage(object, "Avatar");
    auto* frame = object.AddComponent<PlayerAvatarFrameView>();
    frame->_avatarFrameImage = AddImage(object, "AvatarFrame");
    frame->_crownImage = AddImage(object, "Crown");
    frame->_levelImage = AddImage(object, "LevelFrame");
    frame->_playerColorSettings = Engine::Resources::Load<DataContainers::PlayerColorSettings>(ColorSettingsPath);
    object.AddComponent<PlayerNicknameView>()->_nicknameText = AddText(object, "Nickname");
    object.AddComponent<PlayerLevelView>()->_levelText = AddText(object, "Level");
    object.AddComponent<PlayerRatingView>()->_ratingText = AddText(object, "Rating");
    Engine::GameObject& emblem = Child(object, "League");
    object.AddComponent<PlayerLeagueView>()->_leagueIcon = emblem.AddComponent<LeagueEmblemView>();
    object.AddComponent<PlayerDamageView>()->_valueText = AddText(object, "Damage");
    object.AddComponent<PlayerHealView>()->_valueText = AddText(object, "Heal");
    object.AddComponent<PlayerKillsView>()->_valueText = AddText(object, "Kills");
    object.AddComponent<ResultBackgroundView>()->_backgroundImage = AddImage(object, "Background");
    auto* runes = object.AddComponent<RuneIconsView>();
    // Only the template's name is stored. RegisterTemplates has to have registered it by the time
    // the icons are created under the "Runes" child.
    runes->_runeIconTemplate = std::string(RuneIconTemplate);
    runes->_runesHolder = &Child(object, "Runes").transform();
    // The rewards window stops here, as it shows the player's result without cards. Player bars
    // and the results window go on to get the deck and its copy pop-up.
    if (!withDeck) {
        return;
    }
    Engine::GameObject& deckObject = Child(object, "Deck");
    auto* deck = object.AddComponent<BattleDeckView>();
    for (int i = 0; i < DeckSlots; ++i) {
        deck->_cards.emplace_back(Child(deckObject, "Card" + std::to_string(i)).AddComponent<ResultCardView>());
    }
    auto* copy = object.AddComponent<DeckCopyView>();
    Engine::GameObject& popup = Child(object, "CopyPopup");
    // The pop-up starts switched off, and the copy button's image lies inside it, so both appear
    // together.
    popup.SetActive(false);
    copy->_copyContent = &popup;
    copy->_copyContentHolder = &object.transform();
    copy->_copyButtonImage = AddImage(popup, "CopyButton");
}

// The builder behind both player bar templates. The result views go on the root and stay visible,
// while the add-friend and stat buttons sit in "Content", which starts switched off.
void BuildPlayerBar(Engine::GameObject& root) {
    Engine::GameObject& content = Child(root, "Content");
    content.SetActive(false);
    AddPlayerViews(root, true);
    auto* bar = root.AddComponent<GameOverPlayerBar>();
    bar->_content = &content;
    bar->_dataView = root.GetComponent<PlayerResultDataView>();
    bar->_playerAddFriendHandler = Child(content, "AddFriend").AddComponent<ResultAddFriendButton>();
    // The text key doubles as the child's name, so each button can be told apart in the tree by
    // the text it explains.
    for (const char* key : {"HUD_RESULT_TXT_DAMAGE_INFO", "HUD_RESULT_TXT_HEAL_INFO", "HUD_RESULT_TXT_KILLS_INFO"}) {
        auto* button = Child(content, key).AddComponent<PlayerBarStatButton>();
        button->_playerBar = bar;
        button->_textKey = key;
    }
}

// The piece's canvas group, given one when it has none; null without the piece.
Engine::CanvasGroup* GroupOf(Engine::GameObject* piece) {
    if (!piece) {
        return nullptr;
    }
    // A group that is already there is reused, so the sequence fades the same one that other code
    // may hold.
    auto* group = piece->GetComponent<Engine::CanvasGroup>();
    return group ? group : piece->AddComponent<Engine::CanvasGroup>();
}

// Passes null through, so a lookup that finds nothing can be chained straight into GroupOf and
// ends as a null field.
template <class T> Engine::GameObject* ObjectOf(const T* component) {
    return component ? &component->gameObject() : nullptr;
}

// Null both for a missing root and for a path that leads nowhere, which lets LinkHud chain lookups
// without checks in between.
Engine::GameObject* ChildOf(Engine::GameObject* root, std::string_view path) {
    Engine::Transform* found = root ? root->transform().Find(path) : nullptr;
    return found ? &found->gameObject() : nullptr;
}

// The match HUD's pieces that the sequence fades and switches off, from the HUD and the controls and bars
// built beside it.
void LinkHud(GameOverWindow& window, Engine::GameObject& hud) {
    // The lookups from here on tolerate a missing piece: its field becomes null and the linking
    // goes on.
    window._playersPanel = GroupOf(ChildOf(&hud, "PlayersPanel"));
    window._timer = GroupOf(ObjectOf(hud.GetComponentInChildren<TimerOfGroundFall>(true)));
    window._errorTextPanel = GroupOf(ObjectOf(hud.GetComponentInChildren<InfoPanel>(true)));
    window._chatContainerPanel = GroupOf(ObjectOf(hud.GetComponentInChildren<ChatPanel>(true)));
    // The joysticks are not part of the HUD's tree, so the whole scene is searched, inactive
    // objects included.
    auto* abilities = Engine::Object::FindObjectOfType<Hud::JoystickGroup>(true);
    window._abilities = abilities;
    // Climbs from the joystick group to the root of its tree, because the movement stick is looked
    // up from there.
    Engine::GameObject* controls = abilities ? &abilities->transform().root().gameObject() : nullptr;
    window._movementZone = GroupOf(ChildOf(controls, Hud::MovementStickName));
    window._manaBar = GroupOf(ChildOf(Engine::GameObject::Find(Hud::PlayerBarsCanvasName), Hud::ManaBarName));
    // The HUD can hold several waiters. The first one marked TurnOffOnReconnect is taken, and with
    // none marked the field is not assigned.
    for (auto* waiter : hud.GetComponentsInChildren<GameSessionStateWaiter>(true)) {
        if (waiter->TurnOffOnReconnect) {
            window._reconnectWaiter = waiter;
            break;
        }
    }
    window._loadingViewData = Engine::Resources::Load<DataContainers::LoadingViewData>(LoadingViewDataPath);
    // The letterbox slides out when the sequence's window opens.
    if (auto* limiter = hud.GetComponentInChildren<ScreenLimitter>(true)) {
        limiter->_gameOverWindow = &window.gameObject();
    }
}

} // namespace

// Binds template names to the functions that build them, and has to run before anything is created
// from those names. Both Build overloads and BuildResultWindow call it, so within one Build it
// runs twice with the same names. BuildRewardsWindow does not call it, so whoever uses that alone
// registers the templates first.
void RegisterTemplates() {
    Engine::ObjectTemplates::Register(std::string(PlayerBarTemplate), BuildPlayerBar);
    // Free-for-all and team bars have separate names but the same builder, so a change to
    // BuildPlayerBar shows in both modes.
    Engine::ObjectTemplates::Register(std::string(TeamPlayerBarTemplate), BuildPlayerBar);
    Engine::ObjectTemplates::Register(std::string(RuneIconTemplate), [](Engine::GameObject& root) {
        auto* icon = root.AddComponent<RuneIconView>();
        icon->_iconImage = AddImage(root, "Icon");
    });
    Engine::ObjectTemplates::Register(std::string(SuperSpellsPanelTemplate), [](Engine::GameObject& root) {
        root.AddComponent<PlayerResultDataView>();
        auto* panel = root.AddComponent<SuperSpellsPanelView>();
        for (int i = 0; i < SuperSpellSlots; ++i) {
            Engine::Image* image = AddImage(root, "Spell" + std::to_string(i));
            // The four spell images start switched off, so a player with fewer super spells leaves
            // no empty frames.
            image->gameObject().SetActive(false);
            panel->_spellImages.emplace_back(image);
        }
        root.AddComponent<PlayerNicknameView>()->_nicknameText = AddText(root, "Nickname");
    });
    Engine::ObjectTemplates::Register(std::string(NewCardTemplate),
                                      [](Engine::GameObject& root) { root.AddComponent<ResultCardView>(); });
}

static GameOverNewRewardsWindow& BuildRewardsWindowFrom(Engine::GameObject& parent, const Json& data) {
    Engine::GameObject& object = Child(parent, "GameOverNewRewardsWindow");
    // Switched off before the window component is added, so the component does not wake while its
    // fields are still empty.
    object.SetActive(false);
    Engine::GameObject& background = Child(object, "Background");
    background.SetActive(false);
    auto* window = object.AddComponent<GameOverNewRewardsWindow>();
    // The end-of-match windows count as open over the menu while they show.
    object.AddComponent<RegisteringWindowGameplay>();
    window->_background = background.AddComponent<Engine::Image>();
    window->_teleportingToBackCanvas = AddGroup(object, "TeleportingToBack", 0);
    Engine::GameObject& next = Child(object, "NextButton");
    window->_nextButton = next.AddComponent<Engine::CanvasGroup>();
    window->_nextButton->setAlpha(0);
    window->_nextButtonControl = next.AddComponent<Engine::Button>();
    window->_nextButtonText = AddText(next, "Caption");
    window->_skipper = &Child(object, "Skipper");
    // One text object serves two owners: the window here and the animation further down both point
    // to it.
    Engine::Text* info = AddText(object, "Info");
    info->gameObject().SetActive(false);
    window->_infoText = info;
    Engine::GameObject& mine = Child(object, "MyResult");
    AddPlayerViews(mine, false);
    window->_playerResultDataView = mine.GetComponent<PlayerResultDataView>();

    Engine::GameObject& body = Child(object, "Animation");
    auto* animation = body.AddComponent<GameOverNewRewardsAnimation>();
    window->_rewardsAnimation = animation;
    FillParameters(*animation, data);
    animation->_nextButton = window->_nextButton;
    // The transform of a UI object is a RectTransform, and the cast gives the typed access the
    // animation needs. Were it another kind, the field would be null.
    animation->_teleportingSpin = dynamic_cast<Engine::RectTransform*>(&AddImage(object, "TeleportSpin")->transform());
    animation->_teleportingToBackText = AddText(window->_teleportingToBackCanvas->gameObject(), "Text");
    animation->_infoText = info;
    animation->_placeText = AddText(body, "PlaceText");
    animation->_shine = AddImage(body, "Shine");
    // Old and new emblem are a pair, the old one visible and the new one at alpha 0, so that one
    // can replace the other on a league change. The league names below are paired the same way.
    Engine::CanvasGroup* emblemGroup = AddGroup(body, "Emblem");
    Engine::CanvasGroup* newEmblemGroup = AddGroup(body, "NewEmblem", 0);
    animation->_emblemCanvasGroup = emblemGroup;
    animation->_newEmblemCanvasGroup = newEmblemGroup;
    animation->_emblem = emblemGroup->gameObject().AddComponent<LeagueEmblemView>();
    animation->_newEmblem = newEmblemGroup->gameObject().AddComponent<LeagueEmblemView>();
    // The shards are children of the old emblem's group, so they fade together with it and not
    // with the new emblem.
    for (int i = 0; i < Stages; ++i) {
        animation->_shards.emplace_back(AddImage(emblemGroup->gameObject(), "Shard" + std::to_string(i)));
    }
    animation->_spinEffect = AddImage(body, "Spin");
    animation->_lightEffect = AddImage(body, "Light");
    Engine::CanvasGroup* leagueName = AddGroup(body, "LeagueName");
    Engine::CanvasGroup* newLeagueName = AddGroup(body, "NewLeagueName", 0);
    animation->_leagueNameCanvasGroup = leagueName;
    animation->_newLeagueNameCanvasGroup = newLeagueName;
    animation->_leagueName = AddText(leagueName->gameObject(), "Text");
    animation->_newLeagueName = AddText(newLeagueName->gameObject(), "Text");
    // Both rank messages are built and invisible, since the direction of the change is not known
    // yet.
    Engine::CanvasGroup* rankUp = AddGroup(body, "RankUp", 0);
    Engine::CanvasGroup* rankDown = AddGroup(body, "RankDown", 0);
    animation->_rankUpCanvasGroup = rankUp;
    animation->_rankDownCanvasGroup = rankDown;
    animation->_rankUpText = AddText(rankUp->gameObject(), "Text");
    animation->_rankDownText = AddText(rankDown->gameObject(), "Text");
    animation->_trophiesText = AddText(body, "Trophies");
    animation->_progressUpFill = AddImage(body, "ProgressUp");
    animation->_progressDownFill = AddImage(body, "ProgressDown");
    animation->_progressCircle = AddImage(body, "ProgressCircle");
    // The star is a child of the progress circle and therefore moves along with it.
    animation->_progressStar = AddImage(animation->_progressCircle->gameObject(), "Star");
    // The banner, its content and its stats are three groups, all starting at 0, so they can be
    // brought in separately. The content and the stats are children of the banner, so the banner's
    // own group covers them both.
    animation->_mainBanner = AddGroup(body, "MainBanner", 0);
    animation->_mainBannerCanvas = AddGroup(animation->_mainBanner->gameObject(), "Content", 0);
    animation->_mainStatsCanvas = AddGroup(animation->_mainBanner->gameObject(), "Stats", 0);
    Engine::CanvasGroup* others = AddGroup(body, "OtherBanners", 0);
    animation->_otherBannersCanvas = others;
    Engine::GameObject& mainContent = animation->_mainBannerCanvas->gameObject();
    Engine::GameObject& rating = Child(mainContent, "Rating");
    rating.SetActive(false);
    // Filled by hand and not through AddBanner, because it gets no "Total" text and has an arrow
    // of its own. The arrow starts switched off.
    auto* ratingBanner = rating.AddComponent<RatingRewardBanner>();
    ratingBanner->_title = AddText(rating, "Title");
    ratingBanner->_acquired = AddText(rating, "Acquired");
    ratingBanner->_icon = AddImage(rating, "Icon");
    Engine::Image* arrow = AddImage(rating, "Arrow");
    arrow->gameObject().SetActive(false);
    ratingBanner->_arrow = arrow;
    animation->_ratingBannerContent = ratingBanner;
    Engine::GameObject& stats = Child(animation->_mainStatsCanvas->gameObject(), "SmallStats");
    stats.SetActive(false);
    animation->_statsSmallBannerContent = &stats;
    // Despite its name, this is the "OtherBanners" object, and it is the parent of the coins, keys
    // and amulets banners.
    Engine::GameObject& coinsObject = others->gameObject();
    auto& coins = AddBanner<CoinsRewardBanner>(coinsObject, "Coins");
    coins._blockCanvas = AddGroup(coins.gameObject(), "Block", 0);
    coins._coinsCountText = AddText(coins.gameObject(), "Count");
    coins._coinsRatioText = AddText(coins.gameObject(), "Ratio");
    // Only the text component is disabled here. Its object stays active, so enabling the component
    // is enough to show the ratio.
    coins._coinsRatioText->setEnabled(false);
    Engine::CanvasGroup* doublers = AddGroup(coins.gameObject(), "Doublers");
    coins._coinsDescCanvasGroup = doublers;
    coins._coinsDescText = AddText(doublers->gameObject(), "Text");
    animation->_coinsBannerContent = &coins;
    auto& keys = AddBanner<BlockableRewardBanner>(coinsObject, "Keys");
    keys._blockCanvas = AddGroup(keys.gameObject(), "Block", 0);
    animation->_keysBannerContent = &keys;
    animation->_amuletsBannerContent = &AddBanner<RewardBanner>(coinsObject, "Amulets");
    // The order sets the indices in the list: coins at 0, keys at 1 and amulets at 2.
    for (const char* name : {"CoinsBanner", "KeysBanner", "AmuletsBanner"}) {
        animation->_banners.emplace_back(AddGroup(coinsObject, name, 0));
    }
    animation->_newCardsCanvasGroup = AddGroup(body, "NewCards", 0);
    // The new cards' group is also the holder the cards are laid out in, so fading the group takes
    // the cards with it.
    animation->_cardsHolderRectTr = dynamic_cast<Engine::RectTransform*>(&animation->_newCardsCanvasGroup->transform());
    animation->_cardTemplate = std::string(NewCardTemplate);
    // A reward's pop-up over the new cards. Its background sweeps open from the right edge and the reward sits
    // in the content, so nothing of it shows before the window brings it in.
    Engine::GameObject& popUp = Child(animation->_newCardsCanvasGroup->gameObject(), "RewardPopUp");
    auto* popUpAnimation = popUp.AddComponent<RewardAnimationController>();
    auto* sweep = dynamic_cast<Engine::RectTransform*>(&Child(popUp, "Background").transform());
    // Both anchors have x = 1, so the background starts with no anchored width at the right edge,
    // while y from 0 to 1 spans the full height.
    sweep->setAnchorMin({1, 0});
    sweep->setAnchorMax({1, 1});
    popUpAnimation->_background = sweep;
    popUpAnimation->_contentCanvasGroup = AddGroup(popUp, "Content", 0);
    Engine::CanvasGroup* reward = AddGroup(popUpAnimation->_contentCanvasGroup->gameObject(), "Reward");
    popUpAnimation->_rewardCanvasGroup = reward;
    popUpAnimation->_rewardRectTransform = dynamic_cast<Engine::RectTransform*>(&reward->transform());
    Engine::Image* flash = AddImage(popUp, "Flash");
    // Only the alpha is set to 0. The image's own colour is kept, so raising the alpha later
    // brings the flash up in that colour.
    Engine::Color clear = flash->color();
    clear.a = 0;
    flash->setColor(clear);
    popUpAnimation->_whiteImage = flash;
    window->_rewardPopUp = popUpAnimation;
    // The next button closes the window: the reward leaves first, and the window goes once it has left, so
    // the leaving is seen.
    window->_nextButtonControl->onClick().AddListener([popUp = Engine::Ref<RewardAnimationController>(popUpAnimation)] {
        // The listener holds a Ref and not a bare pointer, so a click that comes after the pop-up
        // is gone does nothing.
        if (RewardAnimationController* live = popUp.Get()) {
            live->Hide(0);
        }
    });
    // Completes the chain behind the next button: the click hides the pop-up, the pop-up raises
    // OnHide, and that hides the window. Without this subscription the click would only take the
    // reward away.
    popUpAnimation->OnHide.Subscribe({window, &GameOverNewRewardsWindow::Hide});
    // The rays' group has to exist before FillTweens, which stores its address as the target of
    // the fade.
    Engine::CanvasGroup* rays = AddGroup(body, "Rays", 0);
    auto* controller = body.AddComponent<TweenControllerClasses::TweenController>();
    FillTweens(*controller, *animation, *rays, data);
    animation->_tweenController = controller;
    auto* audio = body.AddComponent<GameOverNewRewardsAudio>();
    audio->_rewardsAnimation = animation;
    return *window;
}

// For building the rewards window alone: it reads the data from the resources itself, whereas the
// Build overloads hand their parsed data to the shared builder.
GameOverNewRewardsWindow& BuildRewardsWindow(Engine::GameObject& parent) {
    return BuildRewardsWindowFrom(parent, LoadedData());
}

GameOverResultWindow& BuildResultWindow(Engine::GameObject& parent) {
    // Registered here as well, because this window can be built without Build and stores the names
    // of the bar and panel templates.
    RegisterTemplates();
    Engine::GameObject& object = Child(parent, "GameOverResultWindow");
    object.SetActive(false);
    // The holders before the component: it takes them over when it wakes.
    auto* matchView = object.AddComponent<MatchResultDataView>();
    object.AddComponent<MatchModeView>()->_modeText = AddText(object, "Mode");
    object.AddComponent<MatchMapNameView>()->_nameText = AddText(object, "Map");
    auto* window = object.AddComponent<GameOverResultWindow>();
    object.AddComponent<RegisteringWindowGameplay>();
    window->_matchResultDataView = matchView;
    window->_background = AddImage(object, "Background");
    window->_contentCanvasGroup = AddGroup(object, "Content", 0);
    Engine::GameObject& content = window->_contentCanvasGroup->gameObject();
    Engine::GameObject& mine = Child(content, "MyResult");
    AddPlayerViews(mine, true);
    window->_playerResultDataView = mine.GetComponent<PlayerResultDataView>();
    Engine::GameObject& spells = Child(content, "SuperSpells");
    auto* superSpells = spells.AddComponent<SuperSpellsView>();
    superSpells->_panelTemplate = std::string(SuperSpellsPanelTemplate);
    // The container is the whole super spell block, including the tip. The panels themselves go
    // under the separate "Panels" child, so clearing or filling them need not touch the tip.
    superSpells->_container = &spells;
    superSpells->_holder = &Child(spells, "Panels").transform();
    window->_superSpellsView = superSpells;
    // A tap on the super spells explains the empowering they carry, in the menu's buff panel.
    Engine::GameObject& tip = Child(spells, "Tip");
    auto* tipView = tip.AddComponent<GameOverTipView>();
    tipView->_tip = std::string(SuperSpellTip);
    tip.AddComponent<Engine::Button>()->onClick().AddListener({tipView, &GameOverTipView::OnTap});
    // The contents for both modes are built and switched off, because the mode is not known here.
    // Each has its own bars holder beneath it, so hiding a mode's content hides its bars too.
    Engine::GameObject& ffa = Child(content, "FreeForAll");
    ffa.SetActive(false);
    Engine::GameObject& team = Child(content, "TeamBattle");
    team.SetActive(false);
    window->_freeForAllContent = &ffa;
    window->_teamBattleContent = &team;
    window->_ffaPlayerBar = std::string(PlayerBarTemplate);
    window->_teamPlayerBar = std::string(TeamPlayerBarTemplate);
    window->_ffaPlayerBarsHolder = &Child(ffa, "Bars").transform();
    window->_teamPlayerBarsHolder = &Child(team, "Bars").transform();
    window->_buttonGroup = AddGroup(content, "Buttons");
    window->_playAgainButton = &Child(window->_buttonGroup->gameObject(), "PlayAgain");
    Engine::GameObject& info = Child(content, "StatInfo");
    auto* infoView = info.AddComponent<GameOverTextInfoView>();
    infoView->_canvasGroup = info.AddComponent<Engine::CanvasGroup>();
    // The info panel is active but invisible until a stat is tapped. Its viewport is the window's
    // content rectangle, set below.
    infoView->_canvasGroup->setAlpha(0);
    infoView->_infoText = AddText(info, "Text");
    infoView->_panelRectTransform = dynamic_cast<Engine::RectTransform*>(&Child(info, "Panel").transform());
    infoView->_arrow = dynamic_cast<Engine::RectTransform*>(&Child(info, "Arrow").transform());
    infoView->_viewport = dynamic_cast<Engine::RectTransform*>(&content.transform());
    window->_textInfoView = infoView;
    // The menu supplies this hook, and it may be empty. In that case the tip's panel is not
    // assigned and the rest of the window is built as usual.
    if (const auto& addPanel = ResultsMenuHooks::Current().AddBuffInfoPanel) {
        tipView->_tipPanel = addPanel(content);
    }
    return *window;
}

// Takes the windows' data as text in place of the stored asset. Bad text does not stop the build,
// because Parse logs it and returns an empty object.
Windows Build(Engine::GameObject& parent, std::string_view text) {
    RegisterTemplates();
    const Json data = Parse(text);
    Windows windows;
    windows.Rewards = &BuildRewardsWindowFrom(parent, data);
    windows.Results = &BuildResultWindow(parent);
    return windows;
}

// Same result as the overload above, but with the data from the resources. The rewards window is
// the only one of the two that reads it.
Windows Build(Engine::GameObject& parent) {
    RegisterTemplates();
    Windows windows;
    windows.Rewards = &BuildRewardsWindowFrom(parent, LoadedData());
    windows.Results = &BuildResultWindow(parent);
    return windows;
}

// Builds the ribbon in its two forms, a full one and a small one, each with a footer that has its
// own canvas group. The footers can thus fade apart from the ribbons they belong to.
GameOverPlaceRibbon& BuildPlaceRibbon(Engine::GameObject& parent) {
    Engine::GameObject& object = Child(parent, "PlaceRibbon");
    // The whole ribbon starts invisible, though its object is active.
    object.AddComponent<Engine::CanvasGroup>()->setAlpha(0);
    Engine::GameObject& full = Child(object, "Full");
    Engine::GameObject& small = Child(object, "Min");
    auto* ribbon = object.AddComponent<GameOverPlaceRibbon>();
    ribbon->_fullUI = &full;
    ribbon->_fullRibbonUI = AddImage(full, "Ribbon");
    ribbon->_fullAvatarUI = AddImage(full, "Avatar");
    ribbon->_fullBadgeUI = AddImage(full, "Badge");
    ribbon->_fullPlaceUI = AddText(full, "Title");
    ribbon->_fullPlayerNameUI = AddText(full, "PlayerName");
    ribbon->_fullGuildNameUI = AddText(full, "GuildName");
    Engine::GameObject& fullFooter = Child(full, "Footer");
    ribbon->_fullFooterCanvasGroup = fullFooter.AddComponent<Engine::CanvasGroup>();
    ribbon->_fullKillTitleUI = AddText(fullFooter, "KillTitle");
    ribbon->_fullKillCountUI = AddText(fullFooter, "KillCount");
    ribbon->_minUI = &small;
    ribbon->_minRibbonUI = AddImage(small, "Ribbon");
    ribbon->_minBadgeUI = AddImage(small, "Badge");
    ribbon->_minPlaceUI = AddText(small, "Place");
    Engine::GameObject& smallFooter = Child(small, "Footer");
    ribbon->_minFooterCanvasGroup = smallFooter.AddComponent<Engine::CanvasGroup>();
    ribbon->_minAvatarUI = AddImage(smallFooter, "Avatar");
    ribbon->_minProfileFrameUI = AddImage(smallFooter, "ProfileFrame");
    ribbon->_minPlayerNameUI = AddText(smallFooter, "PlayerName");
    ribbon->_minGuildNameUI = AddText(smallFooter, "GuildName");
    // The spell's icon and frame share one parent, so they can be shown or hidden as a unit next
    // to the melee image.
    Engine::GameObject& spell = Child(smallFooter, "Spell");
    ribbon->_minAbilitySpriteUI = AddImage(spell, "Icon");
    ribbon->_minAbilityFrameUI = AddImage(spell, "Frame");
    ribbon->_minMeleeSpriteUI = AddImage(smallFooter, "Melee");
    ribbon->_minKilledWithUI = AddText(smallFooter, "KilledWith");
    ribbon->_minVoidtideUI = &Child(smallFooter, "Voidtide");
    // The ribbon's named animation values.
    ribbon->_animationParams = {
        {"FadeInFooter", {0.0F, 1.0F, 0.5F}},      {"FooterAppearDelay", {0.0F, 0.0F, 0.3F}},
        {"KillCountInterval", {0.0F, 0.0F, 0.1F}}, {"MoveXMinRibbon", {0.0F, -200.0F, 0.5F}},
        {"FadeOutMinRibbon", {1.0F, 0.0F, 0.5F}},  {"FadeOutFullRibbon", {1.0F, 0.0F, 0.5F}},
    };
    // Has to follow the table above, since it works on the values just assigned. The component was
    // added to an active object and so cannot have met them when it woke.
    ribbon->PrepareParams();
    return *ribbon;
}

GameOverPlaceWindow& BuildPlaceWindow(Engine::GameObject& parent) {
    Engine::GameObject& object = Child(parent, "GameOverPlaceWindow");
    // Awake at once: its scene-load hide is subscribed before the conductor's, so a scene load that finds
    // the window up still moves the chain on to the rewards window.
    auto* group = object.AddComponent<Engine::CanvasGroup>();
    // The window is switched on at the end of this function, so it is this alpha that keeps it out
    // of sight until it opens.
    group->setAlpha(0);
    Engine::GameObject& tap = Child(object, "BackgroundButton");
    auto* tapGroup = tap.AddComponent<Engine::CanvasGroup>();
    auto* tapButton = tap.AddComponent<Engine::Button>();
    Engine::GameObject& backdrop = Child(object, "ButtonBackground");
    auto* backdropGroup = backdrop.AddComponent<Engine::CanvasGroup>();
    Engine::GameObject& leave = Child(object, "LeaveButton");
    auto* leaveGroup = leave.AddComponent<Engine::CanvasGroup>();
    auto* leaveButton = leave.AddComponent<Engine::Button>();
    AddText(leave, "Caption")->setText("HUD_ENDGAME_BTN_QUIT");
    Engine::Text* place = AddText(object, "PlaceText");
    // White at alpha 0: the text is in place but invisible until its alpha is raised.
    place->setColor({1.0F, 1.0F, 1.0F, 0.0F});
    GameOverPlaceRibbon& ribbon = BuildPlaceRibbon(object);
    // Switched off just for adding the window component. Its fields and both listeners are set
    // while it sleeps, and SetActive(true) below then wakes it complete.
    object.SetActive(false);
    auto* window = object.AddComponent<GameOverPlaceWindow>();
    window->_placeRibbon = &ribbon;
    window->_canvasGroup = group;
    window->_backgroundButton = tapGroup;
    window->_buttonBackground = backdropGroup;
    window->_leaveButton = leaveGroup;
    window->_placeText = place;
    // Two ways to act on the window: a tap on the background goes to Tap, while the leave button
    // hides the window directly.
    tapButton->onClick().AddListener({window, &GameOverPlaceWindow::Tap});
    leaveButton->onClick().AddListener({window, &GameOverPlaceWindow::Hide});
    object.SetActive(true);
    return *window;
}

DuelGameOverPlaceWindow& BuildDuelPlaceWindow(Engine::GameObject& parent) {
    // The name comes from the window class itself, so a lookup by that constant and the object
    // built here cannot drift apart.
    Engine::GameObject& object = Child(parent, std::string(DuelGameOverPlaceWindow::ObjectName));
    Engine::GameObject& backdrop = Child(object, "Background");
    backdrop.AddComponent<Engine::Image>();
    auto* backdropGroup = backdrop.AddComponent<Engine::CanvasGroup>();
    // The backdrop and the window body are hidden in different ways, the backdrop by alpha so it
    // can fade and the body by being switched off. The object that carries both stays active.
    backdropGroup->setAlpha(0);
    Engine::GameObject& window = Child(object, "Window");
    window.SetActive(false);
    // Both headers are built inside the body, each with its own comment text, and the window is
    // given both so it can show the one that fits the outcome.
    Engine::GameObject& victory = Child(window, "TopVictory");
    AddText(victory, "Header")->setText("HUD_ENDGAME_TXT_VICTORY");
    Engine::Text* winText = AddText(victory, "Comment");
    Engine::GameObject& defeat = Child(window, "TopDefeat");
    AddText(defeat, "Header")->setText("HUD_ENDGAME_TXT_LOSE");
    Engine::Text* defeatText = AddText(defeat, "Comment");
    const auto gems = Engine::Resources::Load<DataContainers::SkinCardViewResources>(SkinCardViewResourcesPath);
    // Only the naming of the gems needs the resource here. Without it the panels are still built
    // and receive the empty reference.
    if (gems) {
        gems->NameMissingGems();
    }
    // Builds the same layout for both players, so the two sides cannot differ in structure. They
    // share the one loaded set of card resources.
    const auto panel = [&](const std::string& name) {
        Engine::GameObject& root = Child(window, name);
        auto* container = root.AddComponent<DuelResultPlayerContainer>();
        container->_skin = AddImage(root, "Skin");
        container->_recolorName = AddText(root, "SkinName");
        container->_recolorRarityIcon = AddImage(root, "SkinRarity");
        container->_staff = AddImage(root, "Staff");
        container->_staffName = AddText(root, "StaffName");
        container->_staffRarityIcon = AddImage(root, "StaffRarity");
        container->_nickName = AddText(root, "Nickname");
        container->_amuletsCount = AddText(root, "Amulets");
        container->_skinCardViewResources = gems;
        return container;
    };
    DuelResultPlayerContainer* mine = panel("PlayerInfo");
    DuelResultPlayerContainer* theirs = panel("EnemyInfo");
    Engine::Image* addFriend = AddImage(window, "AddFriendButton");
    // The one add-friend button offers the opponent.
    theirs->_playerAddFriendHandler = addFriend->gameObject().AddComponent<ResultAddFriendButton>();
    Engine::Image* proceed = AddImage(window, "ProceedButton");
    auto* proceedButton = proceed->gameObject().AddComponent<Engine::Button>();
    AddText(proceed->gameObject(), "Caption")->setText("HUD_ENDGAME_BTN_QUIT");
    auto* duel = object.AddComponent<DuelGameOverPlaceWindow>();
    duel->_background = backdropGroup;
    duel->_window = &window;
    duel->_playerInfoContainer = mine;
    duel->_enemyInfoContainer = theirs;
    duel->_topUIVictory = &victory;
    duel->_topUIDefeat = &defeat;
    duel->_topUIWinText = winText;
    duel->_topUIDefeatText = defeatText;
    duel->_addFriendButton = addFriend;
    // The field takes a list of images, and the proceed button is its single entry.
    duel->_proceedButton = {Engine::Ref<Engine::Image>(proceed)};
    proceedButton->onClick().AddListener({duel, &DuelGameOverPlaceWindow::Hide});
    return *duel;
}

// Builds the whole sequence beside an existing HUD and returns the conducting window. The HUD,
// controls and bars should already stand, because their pieces are looked up once, during this
// call.
GameOverWindow& BuildSequence(Engine::GameObject& hud) {
    Engine::GameObject& root = Engine::CreateUIObject("GameOver");
    auto* canvas = root.AddComponent<Engine::Canvas>();
    // Draws above any canvas with a sorting order below 500.
    canvas->setSortingOrder(500);
    Engine::GameObject& safe = Child(root, "SafePanel");
    Engine::Image* background = AddImage(safe, "Background");
    background->gameObject().SetActive(false);
    const Windows windows = Build(safe);
    GameOverPlaceWindow& place = BuildPlaceWindow(safe);
    // The scene is built before its mode is known: the duel window waits beside the place window, and the
    // conductor takes it in duels.
    BuildDuelPlaceWindow(safe);
    // The conductor is a child of the root and a sibling of the safe panel, so switching it on or
    // off does not switch the windows it conducts.
    Engine::GameObject& object = Child(root, "GameOverWindow");
    object.SetActive(false);
    auto* window = object.AddComponent<GameOverWindow>();
    object.AddComponent<RegisteringWindowGameplay>();
    // The three template fields receive the windows just built, not the names of registered
    // templates.
    window->_placeWindowTemplate = &place;
    window->_rewardsWindowTemplate = windows.Rewards;
    window->_resultWindowTemplate = windows.Results;
    // Placed on the root, the group covers the safe panel and all the windows in it with a single
    // alpha.
    window->_canvasGroup = root.AddComponent<Engine::CanvasGroup>();
    window->_safePanel = &safe;
    window->_background = background;
    // The HUD's own group is reused when it has one, so fading the gameplay works on the same
    // group as before.
    auto* gameplay = hud.GetComponent<Engine::CanvasGroup>();
    window->_gamePlayCanvasGroup = gameplay ? gameplay : hud.AddComponent<Engine::CanvasGroup>();
    window->_spectator = Engine::Object::FindObjectOfType<Spectator>(true);
    LinkHud(*window, hud);
    // The subscriber sits on the root, which stays active, and not on the conductor's object,
    // which starts switched off. It can therefore be awake before the sequence opens.
    auto* subscriber = root.AddComponent<GameOverWindowSubscriber>();
    subscriber->_gameOverWindow = window;
    subscriber->_canvas = canvas;
    // Without it no touch reaches the windows' buttons.
    subscriber->_graphicRaycaster = root.AddComponent<Engine::GraphicRaycaster>();
    return *window;
}

} // namespace VT::GameOverWindows
