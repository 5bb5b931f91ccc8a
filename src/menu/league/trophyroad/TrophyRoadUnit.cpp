/*
 * Builds the object tree of the trophy road in code and connects it to the dependency container.
 * AddTrophyRoad registers the templates, creates the window, the main screen's button, the claim
 * windows and the season results, and stores the child objects in the fields of the views that use
 * them. The Build functions for cells and small items serve as template bodies, while the Add
 * functions put their objects straight into the tree. Last, the installer receives the presenters
 * just made and is given to the unit's context. Its bindings often look for a part on the asking
 * object or below it, so where a component sits in the tree decides who finds it.
 */
#include "menu/league/trophyroad/TrophyRoadUnit.h"

#include "app/audio/UISound.h"
#include "data/adapter/RegistryDataAdapter.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/di/Factory.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/cards/info/CardBuffs.h"
#include "menu/cards/info/CardInfoWindow.h"
#include "menu/cards/views/ItemBinders.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/chests/CheckContinueChestHarvest.h"
#include "menu/chests/LootboxRewards.h"
#include "menu/league/trophyroad/LeagueInfo.h"
#include "menu/league/trophyroad/SeasonResult.h"
#include "menu/league/trophyroad/TrophyClaim.h"
#include "menu/league/trophyroad/TrophyRoadButton.h"
#include "menu/league/trophyroad/TrophyRoadCells.h"
#include "menu/league/trophyroad/TrophyRoadFriends.h"
#include "menu/league/trophyroad/TrophyRoadHelper.h"
#include "menu/league/trophyroad/TrophyRoadScroll.h"
#include "menu/league/trophyroad/TrophyRoadWindow.h"
#include "menu/league/trophyroad/UILeagueIcon.h"
#include "menu/services/CustomizationHelper.h"
#include "menu/services/ServerTimeController.h"
#include "menu/shell/widgets/TimeViews.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <string>

namespace VT::MainMenu {

namespace {

namespace BaseItemClasses = MainMenuClasses::View::BaseItemClasses;

// Gives the text an object of its own, so several texts can hang under one parent and be placed
// separately.
Engine::Text* AddText(Engine::GameObject& parent, const std::string& name) {
    return Engine::CreateUIChild(parent, name).AddComponent<Engine::Text>();
}

template <class Target> void OnClick(Engine::GameObject& object, Target* target, void (Target::*handler)()) {
    // Gives the button a graphic for taps to land on. Since Image and Button are both added here,
    // an object that already has an Image needs its listener attached by hand, as the friend's
    // avatar does.
    object.AddComponent<Engine::Image>();
    // The listener holds a checked reference and no raw pointer, so a tap after the target is
    // destroyed does nothing. A caller that needs the button itself fetches it from the object
    // afterwards.
    object.AddComponent<Engine::Button>()->onClick().AddListener([ref = Engine::Ref<Target>(target), handler] {
        if (Target* live = ref.Get()) {
            (live->*handler)();
        }
    });
}

// A horizontal scroll over a viewport and its content.
Engine::ScrollRect& AddScroll(Engine::GameObject& object) {
    Engine::RectTransform* rect = &Engine::RectOf(object);
    // Anchors on opposite corners and no extra size make the scroll fill its parent and follow its
    // size; the viewport below gets the same treatment.
    rect->setAnchorMin({0.0F, 0.0F});
    rect->setAnchorMax({1.0F, 1.0F});
    rect->setSizeDelta({0.0F, 0.0F});
    auto* scroll = object.AddComponent<Engine::ScrollRect>();
    scroll->setHorizontal(true);
    scroll->setVertical(false);
    Engine::GameObject& viewport = Engine::CreateUIChild(object, "Viewport");
    Engine::RectTransform* area = &Engine::RectOf(viewport);
    area->setAnchorMin({0.0F, 0.0F});
    area->setAnchorMax({1.0F, 1.0F});
    area->setSizeDelta({0.0F, 0.0F});
    scroll->setViewport(area);
    // The content lies inside the viewport, which stays still while the content slides.
    // AddTrophyRoad reads the viewport back from the scroll, because the road measures its cells
    // in that space.
    scroll->setContent(&Engine::RectOf(Engine::CreateUIChild(viewport, "Content")));
    return *scroll;
}

// The card claim window's card face with its rarity border and level, its level line, buff labels with their
// explanation and the rarity's window frame.
void BuildCardClaimDetails(CardTrophyClaimWindowView& view) {
    // The window must already exist: it is used without a check, so this runs after AddClaimWindow
    // has set it.
    Engine::GameObject& window = *view._window.Get();
    Engine::GameObject& face = Engine::CreateUIChild(window, "CardView");
    // The data view and the binders below share the face object, each binder being given the one
    // picture or text it fills.
    view._cardView = face.AddComponent<BaseItemClasses::ItemDataView>();
    face.AddComponent<BaseItemClasses::CardBinder>();
    face.AddComponent<BaseItemClasses::CardIconView>()->_icon =
        Engine::CreateUIChild(face, "Icon").AddComponent<Engine::Image>();
    auto* border = face.AddComponent<BaseItemClasses::CardBorderView>();
    border->_border = Engine::CreateUIChild(face, "Border").AddComponent<Engine::Image>();
    // The claim window uses the big border; a reward inside a road cell uses the small one from
    // the same shared resources.
    border->_borderType = BaseItemClasses::CardBorderView::BorderType::Big;
    border->_resources = BaseItemClasses::SharedCardViewResources();
    face.AddComponent<BaseItemClasses::CardLevelView>()->_levelText = AddText(face, "Level");

    Engine::GameObject& levelObject = Engine::CreateUIChild(window, "Level");
    auto* level = levelObject.AddComponent<CardInfoWindowClasses::CardLevelView>();
    level->_levelObject = &levelObject;
    level->_cardLevel = AddText(levelObject, "CurrentLevel");
    level->_cardUpLevel = AddText(levelObject, "NextLevel");
    level->_levelUpObjects.emplace_back(&Engine::CreateUIChild(levelObject, "LevelUpArrow"));
    // The notice for the highest level is a sibling of the level line and not its child, so one
    // can be shown with the other hidden. It starts hidden.
    Engine::GameObject& maxLevel = Engine::CreateUIChild(window, "MaxLevel");
    maxLevel.SetActive(false);
    level->_maxLevelObject = &maxLevel;
    view._levelView = level;

    Engine::GameObject& buffs = Engine::CreateUIChild(window, "Buffs");
    auto* labels = buffs.AddComponent<CardBuffsViewController>();
    // The labels' container is the controller's own object, so nothing else should be placed under
    // it.
    labels->_statsContainer = &buffs.transform();
    Engine::GameObject& tip = Engine::CreateUIChild(window, "BuffInfoPanel");
    auto* panel = tip.AddComponent<BuffInfoPanelView>();
    panel->_canvasGroup = tip.AddComponent<Engine::CanvasGroup>();
    // Starts invisible through its alpha while the object stays active, so the panel can be faded
    // in later.
    panel->_canvasGroup->setAlpha(0);
    panel->_infoText = AddText(tip, "Info");
    labels->_infoPanel = panel;
    view._buffsViewController = labels;

    // The skin sits on the window itself and gets its background and both frames as children of
    // that window.
    auto* skin = window.AddComponent<CardInfoSkinView>();
    skin->_background = Engine::CreateUIChild(window, "Background").AddComponent<Engine::Image>();
    skin->_topFrame = Engine::CreateUIChild(window, "TopFrame").AddComponent<Engine::Image>();
    skin->_bottomFrame = Engine::CreateUIChild(window, "BottomFrame").AddComponent<Engine::Image>();
    view._backgroundView = skin;
}

// Called twice for each road cell, for the plain reward and for the league's reward. Model, view
// and presenter share the root because the container finds IRewardItemView and IRewardItemModel on
// the asking object.
void BuildRewardItem(Engine::GameObject& root) {
    root.AddComponent<RewardItemModel>();
    auto* view = root.AddComponent<RewardItemView>();
    root.AddComponent<RewardItemPresenter>();
    Engine::GameObject& item = Engine::CreateUIChild(root, "ItemView");
    view->_itemDataViewHolder = item.AddComponent<Engine::CanvasGroup>();
    // The reward's record is drawn by the item view's binders: a card's icon and border, a chest's or a
    // currency's picture, an avatar's icon.
    view->_itemDataView = item.AddComponent<BaseItemClasses::ItemDataView>();
    // Pictures only: a tap on the cell goes through them to its claim button.
    Engine::Image* picture = Engine::CreateUIChild(item, "Icon").AddComponent<Engine::Image>();
    picture->setRaycastTarget(false);
    // One picture serves all four icon views, so a card, chest, currency or avatar reward is drawn
    // in the same place.
    item.AddComponent<BaseItemClasses::CardIconView>()->_icon = picture;
    item.AddComponent<BaseItemClasses::ChestItemIconView>()->_icon = picture;
    item.AddComponent<BaseItemClasses::CurrencyItemIconView>()->_icon = picture;
    item.AddComponent<BaseItemClasses::AvatarIconView>()->_avatar = picture;
    auto* border = item.AddComponent<BaseItemClasses::CardBorderView>();
    Engine::Image* frame = Engine::CreateUIChild(item, "Border").AddComponent<Engine::Image>();
    frame->setRaycastTarget(false);
    border->_border = frame;
    border->_borderType = BaseItemClasses::CardBorderView::BorderType::Small;
    border->_resources = BaseItemClasses::SharedCardViewResources();
    // The skin has its own group beside the one for the item view, so either can be faded without
    // the other.
    view->_skinItemHolder = Engine::CreateUIChild(root, "SkinView").AddComponent<Engine::CanvasGroup>();
    view->_defaultContent = &Engine::CreateUIChild(root, "DefaultContent");
    view->_cardContent = &Engine::CreateUIChild(root, "CardContent");
    view->_avatarContent = &Engine::CreateUIChild(root, "AvatarContent");
    view->_rewardAmountText = AddText(root, "Amount");
    Engine::GameObject& claim = Engine::CreateUIChild(root, "Claim");
    OnClick(claim, view, &RewardItemView::ClaimRewardPressed);
    // OnClick has just added the button, so it is fetched from the object here instead of being
    // created again.
    view->_claimButton = claim.GetComponent<Engine::Button>();
    // A new cell cannot be claimed until something enables its button, so a press before the data
    // arrives has no effect.
    claim.GetComponent<Engine::Button>()->setInteractable(false);
}

void BuildCell(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>();
    root.AddComponent<TrophyRoadItemModel>();
    auto* view = root.AddComponent<TrophyRoadItemView>();
    // Has to be on the root: the road's OnBindRow and CheckBorder look for it on the row object
    // itself and skip a row without it.
    root.AddComponent<TrophyRoadItemPresenter>();
    root.AddComponent<TrophyRoadItemFriendsPresenter>();
    auto* friends = root.AddComponent<TrophyRoadItemFriendsView>();
    view->_placeImage = Engine::CreateUIChild(root, "Place").AddComponent<Engine::Image>();
    Engine::GameObject& bar = Engine::CreateUIChild(root, "ProgressBar");
    // The view takes lists of bar parts and of first item parts; the template puts one object in
    // each.
    view->_progressBarContent.emplace_back(&Engine::RectOf(bar));
    auto* fill = Engine::CreateUIChild(bar, "Fill").AddComponent<Engine::Image>();
    // A filled image draws only the share set as its fill amount, which lets the bar show progress
    // without being resized.
    fill->setType(Engine::Image::Type::Filled);
    view->_currentRatingFillImage = fill;
    view->_firstItemContent.emplace_back(&Engine::CreateUIChild(root, "FirstItemContent"));
    Engine::GameObject& rank = Engine::CreateUIChild(bar, "MyRank");
    // The rank marker is a child of the bar, so its position is measured along the bar and not
    // across the whole cell.
    view->_myRankHolder = &Engine::RectOf(rank);
    view->_myRankText = AddText(rank, "Rating");
    view->_itemPosText = AddText(root, "Number");

    // The reward content comes first: the cell's own reward item is the first one below it.
    Engine::GameObject& reward = Engine::CreateUIChild(root, "RewardItem");
    view->_rewardItemHolder = &reward;
    BuildRewardItem(reward);

    Engine::GameObject& mode = Engine::CreateUIChild(root, "GameModeItem");
    // Reward, game mode and league contents are all built into each cell and kept as separate
    // holders, so a recycled cell can change kind without creating objects.
    view->_gameModeItemHolder = &mode;
    mode.AddComponent<GameModeItemPresenter>();
    auto* modeView = mode.AddComponent<GameModeItemView>();
    modeView->_backgroundImage = Engine::CreateUIChild(mode, "Background").AddComponent<Engine::Image>();
    modeView->_iconImage = Engine::CreateUIChild(mode, "Icon").AddComponent<Engine::Image>();
    modeView->_nameText = AddText(mode, "Name");
    modeView->_descText = AddText(mode, "Description");

    Engine::GameObject& league = Engine::CreateUIChild(root, "LeagueItem");
    view->_leagueItemHolder = &league;
    league.AddComponent<LeagueItemModel>();
    auto* leagueView = league.AddComponent<LeagueItemView>();
    // Created before the emblem, whose click handler needs it as target.
    auto* leaguePresenter = league.AddComponent<LeagueItemPresenter>();
    Engine::GameObject& emblem = Engine::CreateUIChild(league, "Emblem");
    OnClick(emblem, leaguePresenter, &LeagueItemPresenter::Click);
    // The icon is added to the emblem that OnClick made a button, so the tap area and the league's
    // pictures move together.
    leagueView->_leagueIcon = AddLeagueIcon(emblem);
    leagueView->_tutorialLeagueIcon = &Engine::CreateUIChild(league, "TutorialIcon");
    leagueView->_leagueName = AddText(league, "Name");
    // This reward item must come after the cell's own. A search down from the cell's root should
    // meet the plain reward first, while a search from the league object meets this one.
    BuildRewardItem(Engine::CreateUIChild(league, "LeagueReward"));
    Engine::GameObject& spells = Engine::CreateUIChild(league, "Spells");
    spells.AddComponent<LeagueInfoSpellsPresenter>();
    // The spells are placed under the same object that carries their presenter and view, where the
    // bindings look for both.
    spells.AddComponent<LeagueInfoSpellsView>()->_container = &spells.transform();

    // The friends' presenter and view are on the cell's root, but the friends themselves go into
    // this child, apart from the reward contents.
    friends->_container = &Engine::RectOf(Engine::CreateUIChild(root, "Friends"));
}

// A template's root comes bare from the templates.
void AddRect(Engine::GameObject& root) {
    // A root that already has a rect keeps it with its settings; a second one is not added.
    if (!root.GetComponent<Engine::RectTransform>()) {
        root.AddComponent<Engine::RectTransform>();
    }
}

void BuildLeagueInfoRewardItem(Engine::GameObject& root) {
    AddRect(root);
    auto* presenter = root.AddComponent<LeagueInfoRewardItemPresenter>();
    auto* view = root.AddComponent<LeagueInfoRewardItemView>();
    // The whole item is the button: OnClick puts its graphic on the root, and the tome picture is
    // a child.
    OnClick(root, presenter, &LeagueInfoRewardItemPresenter::ClickHandler);
    view->_tomeImage = Engine::CreateUIChild(root, "Tome").AddComponent<Engine::Image>();
    view->_amountText = AddText(root, "Amount");
}

void BuildLeagueInfoSpellItem(Engine::GameObject& root) {
    AddRect(root);
    auto* presenter = root.AddComponent<LeagueInfoSpellItemPresenter>();
    auto* view = root.AddComponent<LeagueInfoSpellItemView>();
    // The presenter exists before this call because it is the click's target. Spell and border are
    // child pictures, as the root's own Image belongs to the button.
    OnClick(root, presenter, &LeagueInfoSpellItemPresenter::ClickHandler);
    view->_spellImage = Engine::CreateUIChild(root, "Spell").AddComponent<Engine::Image>();
    view->_borderImage = Engine::CreateUIChild(root, "Border").AddComponent<Engine::Image>();
}

void BuildLeagueRewardHint(Engine::GameObject& root) {
    AddRect(root);
    root.AddComponent<LeagueRewardHintPresenter>();
    auto* view = root.AddComponent<LeagueRewardHintView>();
    // Lets the hint be faded as a whole, with its picture, texts and rewards together.
    view->_canvasGroup = root.AddComponent<Engine::CanvasGroup>();
    view->_rectTransform = &Engine::RectOf(root);
    root.AddComponent<Engine::Image>();
    // The chest's item view and binders: its picture, its name and its approximate contents.
    view->_dataView = root.AddComponent<BaseItemClasses::ItemDataView>();
    auto* icon = root.AddComponent<BaseItemClasses::ChestItemIconView>();
    icon->_icon = Engine::CreateUIChild(root, "Chest").AddComponent<Engine::Image>();
    auto* title = root.AddComponent<BaseItemClasses::ItemTitleView>();
    title->_titleText = AddText(root, "Name");
    auto* contents = root.AddComponent<BaseItemClasses::ChestLeagueItemRewardsView>();
    // The link runs both ways: the chest's contents reach the hint's view here, and the view
    // reaches the contents on the next line. Both are needed.
    contents->_presenter = view;
    view->_chestView = contents;
    // The chest previews' own model, presenter and rewards view: absent rewards hide, the legendary chance is
    // a bare percentage.
    auto* model = root.AddComponent<Lootbox::ApproximateLootboxRewardsModel>();
    // Construct is called by hand for this model and the presenter below, which get their partners
    // here and not from the container. The order is fixed: the model needs the profile adapter,
    // and the presenter needs the finished model and rewards view.
    model->Construct(PlayerClientDataAdapter::Instance());
    auto* rewards = &Lootbox::AddStackedLootboxRewardsView(root, true);
    auto* presenter = root.AddComponent<Lootbox::ApproximateLootboxRewardsPresenter>();
    presenter->Construct(*model, *rewards);
    view->_rewardsView = rewards;
    view->_rewardsPresenter = presenter;
}

void BuildMapItem(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>();
    // The map scroll looks for this presenter on the row object, and the presenter looks for its
    // view there too, so both are put on the root.
    root.AddComponent<MapItemPresenter>();
    auto* view = root.AddComponent<MapItemView>();
    view->_background = Engine::CreateUIChild(root, "Background").AddComponent<Engine::Image>();
}

void BuildFriend(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>();
    auto* presenter = root.AddComponent<TrophyRoadFriendPresenter>();
    auto* view = root.AddComponent<TrophyRoadFriendView>();
    // The visible part hangs one level below the root, so it can be moved or faded while the root
    // keeps the place it was given.
    Engine::GameObject& content = Engine::CreateUIChild(root, "Content");
    view->_contentHolder = &Engine::RectOf(content);
    view->_contentHolderCanvasGroup = content.AddComponent<Engine::CanvasGroup>();
    Engine::GameObject& avatar = Engine::CreateUIChild(content, "Avatar");
    view->_avatarHolder = &avatar.transform();
    view->_avatarImage = avatar.AddComponent<Engine::Image>();
    // Attached by hand because the avatar already has an Image for its picture, and OnClick would
    // add another. The reference is checked in the same way, so a tap after the presenter is gone
    // is ignored.
    avatar.AddComponent<Engine::Button>()->onClick().AddListener(
        [ref = Engine::Ref<TrophyRoadFriendPresenter>(presenter)] {
            if (TrophyRoadFriendPresenter* live = ref.Get()) {
                live->Click();
            }
        });
    // The panel has its own group inside the content: it can be shown or hidden alone, but it
    // fades with the content as well.
    Engine::GameObject& panel = Engine::CreateUIChild(content, "InfoPanel");
    view->_infoPanelHolder = panel.AddComponent<Engine::CanvasGroup>();
    view->_nicknameText = AddText(panel, "Nickname");
    view->_ratingText = AddText(panel, "Rating");
    OnClick(Engine::CreateUIChild(panel, "Info"), presenter, &TrophyRoadFriendPresenter::ClickInfo);
}

template <class View = TrophyClaimWindowView> View& AddClaimWindow(Engine::GameObject& unit, const std::string& name) {
    // The holder carries the view and stays active; only the window below it is hidden and shown.
    Engine::GameObject& holder = Engine::CreateUIChild(unit, name);
    View* added = holder.AddComponent<View>();
    // The base pointer is needed for the OnClick calls: their target type is deduced from both the
    // pointer and the method, and a derived pointer with a base method would not agree. The caller
    // still gets the derived type back.
    TrophyClaimWindowView* view = added;
    Engine::GameObject& window = Engine::CreateUIChild(holder, "Window");
    view->_window = &window;
    Engine::GameObject& claim = Engine::CreateUIChild(window, "Claim");
    OnClick(claim, view, &TrophyClaimWindowView::Accept);
    view->_claimButton = &claim;
    Engine::GameObject& okay = Engine::CreateUIChild(window, "Okay");
    // Okay and Close both just hide the window; only the claim button accepts the reward.
    OnClick(okay, view, &TrophyClaimWindowView::HideWindow);
    view->_okayButton = &okay;
    OnClick(Engine::CreateUIChild(window, "Close"), view, &TrophyClaimWindowView::HideWindow);
    auto* registration = window.AddComponent<Shell::RegisteringWindow>();
    registration->_parent = &holder;
    // Marks the window as a pop-up; the road's main window is registered without this mark.
    registration->_isPopupWindow = true;
    window.SetActive(false);
    return *added;
}

} // namespace

// Builds both looks of a league icon, the orb and the master one, under a single UILeagueIcon, so
// the same object can show either league kind later. It is used for the emblem in road cells and
// for both leagues in the season results, and the given root must not have such an icon yet.
UILeagueIcon* AddLeagueIcon(Engine::GameObject& root) {
    auto* icon = root.AddComponent<UILeagueIcon>();
    Engine::GameObject& orbContent = Engine::CreateUIChild(root, "Orb");
    auto* orb = orbContent.AddComponent<OrbLeagueIcon>();
    // The content is the orb's own object, so switching it takes the frame, glow and shards along.
    orb->_content = &orbContent;
    orb->_frameBack = Engine::CreateUIChild(orbContent, "FrameBack").AddComponent<Engine::Image>();
    orb->_orbBack = Engine::CreateUIChild(orbContent, "OrbBack").AddComponent<Engine::Image>();
    orb->_orb = Engine::CreateUIChild(orbContent, "OrbImage").AddComponent<Engine::Image>();
    orb->_glow = Engine::CreateUIChild(orbContent, "Glow").AddComponent<Engine::Image>();
    orb->_spikes = Engine::CreateUIChild(orbContent, "Spikes").AddComponent<Engine::Image>();
    orb->_frameFront = Engine::CreateUIChild(orbContent, "FrameFront").AddComponent<Engine::Image>();
    // Makes Shard0, Shard1 and Shard2; a shard's place in the list matches the number in its name.
    for (int i = 0; i < 3; ++i) {
        orb->_shards.emplace_back(
            Engine::CreateUIChild(orbContent, "Shard" + std::to_string(i)).AddComponent<Engine::Image>());
    }
    Engine::GameObject& masterContent = Engine::CreateUIChild(root, "Master");
    auto* master = masterContent.AddComponent<MasterLeagueIcon>();
    master->_content = &masterContent;
    master->_glowPrimary = Engine::CreateUIChild(masterContent, "GlowPrimary").AddComponent<Engine::Image>();
    master->_glowSecondary = Engine::CreateUIChild(masterContent, "GlowSecondary").AddComponent<Engine::Image>();
    master->_imageIcon = Engine::CreateUIChild(masterContent, "Stage").AddComponent<Engine::Image>();
    icon->_orbIcon = orb;
    icon->_masterIcon = master;
    // The rank text belongs to the root and not to either look, so it does not depend on which of
    // the two is shown.
    icon->_rankDisplay = AddText(root, "Rank");
    return icon;
}

void TrophyRoadUnitInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    // This and the similar checks below bind a part only when its field is set. An unset field
    // leaves its interface without a binding, so the fields have to be filled before the bindings
    // are installed.
    if (TrophyRoadWindowPresenter* window = _windowPresenter.Get()) {
        c.Bind<ITrophyRoadWindowPresenter>().FromInstance(*window);
    }
    if (TrophyRoadHelper* helper = _trophyRoadHelper.Get()) {
        c.Bind<ITrophyRoadHelper>().FromInstance(*helper);
    }
    if (Customization::CustomizationHelper* customization = _customizationHelper.Get()) {
        c.Bind<Customization::ICustomizationHelper>().FromInstance(*customization);
    }
    if (TrophyRoadAccessor* accessor = _accessor.Get()) {
        c.Bind<TrophyRoadAccessor>().FromInstance(*accessor);
    }
    if (AvatarTrophyClaimWindowPresenter* avatar = _avatarClaimWindow.Get()) {
        c.Bind<IAvatarTrophyClaimWindowPresenter>().FromInstance(*avatar);
    }
    if (CardTrophyClaimWindowPresenter* card = _cardClaimWindow.Get()) {
        c.Bind<ICardTrophyClaimWindowPresenter>().FromInstance(*card);
    }
    if (SkinTrophyClaimWindowPresenter* skin = _skinClaimWindow.Get()) {
        c.Bind<ISkinTrophyClaimWindowPresenter>().FromInstance(*skin);
    }
    if (SeasonResultWindowPresenter* season = _seasonResultWindow.Get()) {
        c.Bind<ISeasonResultWindowPresenter>().FromInstance(*season);
    }
    // A single object is shared by everyone who asks this container, so state kept in it is common
    // to all of them.
    c.Bind<ISeasonResultWindowModel>().To<SeasonResultWindowModel>().AsSingle();
    c.Bind<ILeagueInfoWindowPresenter>().To<LeagueInfoWindowAccess>().AsSingle();
    c.Bind<ISeasonResultWindowView>().FromComponentOnAsker();
    // The method runs when the adapter is asked for, not while the bindings are installed. The
    // container is handed a plain pointer and does not become the owner.
    c.Bind<IRegistryDataAdapter>().FromMethod([] { return RegistryDataAdapter::Instance().get(); });
    c.Bind<IPlayerClientDataAdapter>().FromMethod([] { return &PlayerClientDataAdapter::Instance(); });
    // A service set on the installer beforehand takes precedence; otherwise the container makes
    // its own access object. The friends service below follows the same rule.
    if (_trophyRoadService) {
        c.Bind<ITrophyRoadService>().FromInstance(*_trophyRoadService);
    } else {
        c.Bind<ITrophyRoadService>().To<TrophyRoadServiceAccess>().AsSingle();
    }
    if (_friends) {
        c.Bind<IFriends>().FromInstance(*_friends);
    } else {
        c.Bind<IFriends>().To<FriendsAccess>().AsSingle();
    }
    c.Bind<ITrophyClaimRewardDialog>().To<TrophyClaimRewardDialog>().AsSingle();
    c.Bind<ICellInfoFactoryContainer>().To<CellInfoFactoryContainer>().AsSingle();
    c.Bind<ICardTrophyClaimWindowModel>().To<CardTrophyClaimWindowModel>().AsSingle();

    // These bindings are answered with a component on the asker's own object, so one binding
    // serves many cells, each finding its own parts. It works only while asker and part share an
    // object, so moving a component to a child in a Build function breaks the lookup.
    c.Bind<IInfinityTrophyRoadScrollPresenter>().FromComponentOnAsker();
    c.Bind<IInfinityTrophyRoadMapScrollPresenter>().FromComponentOnAsker();
    c.Bind<ITrophyRoadWindowView>().FromComponentOnAsker();
    c.Bind<ITrophyRoadWindowModel>().FromComponentOnAsker();
    c.Bind<IServerTimeController>().FromComponentOnAsker();
    c.Bind<ITrophyRoadItemFriendsPresenter>().FromComponentOnAsker();
    c.Bind<ITrophyRoadItemFriendsView>().FromComponentOnAsker();
    c.Bind<ITrophyRoadFriendView>().FromComponentOnAsker();
    c.Bind<ITrophyRoadItemModel>().FromComponentOnAsker();
    c.Bind<ITrophyRoadItemView>().FromComponentOnAsker();
    c.Bind<IRewardItemView>().FromComponentOnAsker();
    c.Bind<IRewardItemModel>().FromComponentOnAsker();
    c.Bind<LeagueItemModel>().FromComponentOnAsker();
    c.Bind<LeagueItemView>().FromComponentOnAsker();
    c.Bind<ITrophyRoadButtonView>().FromComponentOnAsker();
    c.Bind<ITrophyClaimPresenter>().FromComponentOnAsker();
    c.Bind<ITrophyClaimView>().FromComponentOnAsker();
    c.Bind<ITrophyRoadIconManager>().FromComponentOnAsker();

    // These parts lie below the asker: the scroll views under the window's holder, and the reward,
    // game mode and league items under a cell's root. Where several match, the order of the
    // children matters.
    c.Bind<IInfinityTrophyRoadScrollView>().FromComponentInChildren();
    c.Bind<IInfinityTrophyRoadMapScrollView>().FromComponentInChildren();
    c.Bind<IRewardItemPresenter>().FromComponentInChildren();
    c.Bind<IGameModeItemPresenter>().FromComponentInChildren();
    c.Bind<ILeagueItemPresenter>().FromComponentInChildren();
    // A league cell's spell row, the league information window's.
    c.Bind<ILeagueInfoSpellsPresenter>().FromComponentInChildren();
    c.Bind<ILeagueInfoSpellsView>().FromComponentOnAsker();
    c.Bind<ILeagueInfoSpellItemView>().FromComponentOnAsker();
    // The factory knows its template by name only, so the name must be registered before the
    // factory first creates an object; AddTrophyRoad does that at its start.
    c.BindFactory<UnlockedSpellFactory, IUnlockedSpellFactory>().FromTemplate(UnlockedSpellFactory::Template);

    c.BindFactory<TrophyRoadFriendFactory, ITrophyRoadFriendFactory>().FromTemplate(TrophyRoadFriendFactory::Template);
    // The component is created on the unit's own object, so it lives as long as the unit does.
    c.Bind<TrophyRoadAcquireRating>().FromNewComponentOn(gameObject());
}

// Can be called alone by code that needs only the league information items and the reward hint;
// the road's own registration calls it first.
void RegisterLeagueInfoTemplates() {
    Engine::ObjectTemplates::Register(LeagueRewardFactory::Template, BuildLeagueInfoRewardItem);
    Engine::ObjectTemplates::Register(UnlockedSpellFactory::Template, BuildLeagueInfoSpellItem);
    Engine::ObjectTemplates::Register(LeagueRewardHintPresenter::Template, BuildLeagueRewardHint);
}

void RegisterTrophyRoadTemplates() {
    RegisterLeagueInfoTemplates();
    // The name is the same constant the scroll view passes to MakeCell, so the two cannot drift
    // apart.
    Engine::ObjectTemplates::Register(InfinityTrophyRoadScrollView::CellTemplate, BuildCell);
    Engine::ObjectTemplates::Register(InfinityTrophyRoadMapScrollView::CellTemplate, BuildMapItem);
    Engine::ObjectTemplates::Register(TrophyRoadFriendFactory::Template, BuildFriend);
}

Engine::GameObject& AddTrophyRoad(Engine::GameObject& menuCanvas) {
    // Registered before anything else, so no scroll or factory in the unit can ask for a template
    // that is not there yet.
    RegisterTrophyRoadTemplates();
    Engine::GameObject& unit = Engine::StretchOverParent(Engine::CreateUIChild(menuCanvas, "TrophyRoad"));
    // The three shared helpers sit on the unit itself, and their pointers are kept for the
    // installer at the end.
    auto* helper = unit.AddComponent<TrophyRoadHelper>();
    auto* accessor = unit.AddComponent<TrophyRoadAccessor>();
    auto* customization = unit.AddComponent<Customization::CustomizationHelper>();

    // The window's holder stays awake (its presenter starts the auto-open); the shown part is the window.
    Engine::GameObject& holder = Engine::StretchOverParent(Engine::CreateUIChild(unit, "TrophyRoadWindow"));
    // The pointer is not needed again: the model is reached through its binding, which looks on
    // the asker's object, so it has to stay on this holder.
    auto* model = holder.AddComponent<TrophyRoadWindowModel>();
    (void)model;
    auto* presenter = holder.AddComponent<TrophyRoadWindowPresenter>();
    auto* view = holder.AddComponent<TrophyRoadWindowView>();
    holder.AddComponent<ServerTimeController>();
    // The season's countdown: its timer, presenter and view, bound to one another by their installer.
    holder.AddComponent<TimerPresenter>();
    holder.AddComponent<RemainTimePresenter>();
    auto* seasonText = holder.AddComponent<ChestRemainTimeView>();
    // Kept in a variable because it has to be added to the unit's context at the end, or the
    // countdown's parts stay unbound.
    auto* remainTimeInstaller = holder.AddComponent<RemainTimeInstaller>();
    // Both scroll presenters are on the holder, while their views are made further down inside the
    // window, which is why the views are bound as components in children.
    holder.AddComponent<InfinityTrophyRoadScrollPresenter>();
    holder.AddComponent<InfinityTrophyRoadMapScrollPresenter>();
    holder.AddComponent<TrophyClaimPresenter>();
    // A claimed tome was recorded as the opening chest: the recovery offers it.
    holder.AddComponent<TrophyClaimView>()->_tomeHarvest = [] {
        // Looked up at the moment of the call and not stored; with no such object at that time,
        // nothing more is started.
        if (Lootbox::CheckContinueChestHarvest* check = Lootbox::CheckContinueChestHarvest::Instance()) {
            check->CheckOpeningChest();
        }
    };

    Engine::GameObject& window = Engine::StretchOverParent(Engine::CreateUIChild(holder, "Window"));
    view->_window = &window;
    auto* registration = window.AddComponent<Shell::RegisteringWindow>();
    registration->_parent = &holder;
    // A press on the window that no control takes resets the friends' panels.
    OnClick(window, view, &TrophyRoadWindowView::PointerDown);

    Engine::GameObject& map = Engine::CreateUIChild(window, "Map");
    // The scroll is built on the same object that then receives the list view. The map is created
    // ahead of the road, whose background it is.
    AddScroll(map);
    map.AddComponent<InfinityTrophyRoadMapScrollView>();

    Engine::GameObject& roadObject = Engine::CreateUIChild(window, "Road");
    Engine::ScrollRect& roadScroll = AddScroll(roadObject);
    auto* road = roadObject.AddComponent<InfinityTrophyRoadScrollView>();
    // The road compares cell and border positions in this viewport's space.
    road->_viewportRectTransform = roadScroll.viewport();
    // The border hangs under the window and not inside the scroll's content, so the line stands
    // still while the cells pass it.
    road->_borderRectTransform = &Engine::RectOf(Engine::CreateUIChild(window, "Border"));
    view->_infinityTrophyRoadScrollView = road;

    // The window's own controls sit at its edges, clear of the road's cells.
    Engine::GameObject& scrollButton =
        Engine::PinToParent(Engine::CreateUIChild(window, "ScrollButton"), {1.0F, 0.0F}, {160, 160});
    // The road sets this group's alpha to 0 while the current item is bound to a row and to 1
    // otherwise.
    road->_scrollButtonHolder = scrollButton.AddComponent<Engine::CanvasGroup>();
    scrollButton.AddComponent<Engine::Image>();
    // No listener is added here; the view is handed the button itself.
    view->_scrollButton = scrollButton.AddComponent<Engine::Button>();

    Engine::GameObject& count =
        Engine::PinToParent(Engine::CreateUIChild(window, "RewardsCount"), {0.0F, 1.0F}, {240, 100});
    view->_countTextHolder = &count;
    view->_rewardsCount = AddText(count, "Count");
    // The first pair is the point of the window to pin to, as shares of its width and height, so
    // 0.5 is halfway across; the second pair is the size.
    Engine::GameObject& seasonReset =
        Engine::PinToParent(Engine::CreateUIChild(window, "SeasonReset"), {0.5F, 1.0F}, {400, 100});
    view->_seasonResetTextHolder = &seasonReset;
    // The countdown's view was added to the holder, which stays awake, while the text it writes is
    // here in the window and is hidden with it.
    seasonText->_remainText = AddText(seasonReset, "Time");
    OnClick(Engine::PinToParent(Engine::CreateUIChild(window, "Close"), {1.0F, 1.0F}, {120, 120}), presenter,
            &TrophyRoadWindowPresenter::Close);
    // Only the window is hidden; the presenters and the countdown on the holder stay active.
    window.SetActive(false);

    // The main screen's button.
    Engine::GameObject& buttonObject = Engine::CreateUIChild(unit, "TrophyRoadButton");
    // The button's object hangs under the unit and not in the window, so it stays on screen while
    // the window is closed.
    auto* buttonView = buttonObject.AddComponent<TrophyRoadButtonView>();
    buttonObject.AddComponent<TrophyRoadIconManager>();
    buttonObject.AddComponent<TrophyRoadButtonPresenter>();
    OnClick(buttonObject, buttonView, &TrophyRoadButtonView::Click);
    Engine::GameObject& iconContainer = Engine::CreateUIChild(buttonObject, "Icon");
    buttonView->_iconContainer = &iconContainer;
    buttonView->_icon = iconContainer.AddComponent<Engine::Image>();
    buttonView->_iconBg = Engine::CreateUIChild(buttonObject, "IconBackground").AddComponent<Engine::Image>();
    // Two separate containers, so the button can change between its claimable and its default look
    // by switching objects.
    buttonView->_claimContainer = &Engine::CreateUIChild(buttonObject, "Claimable");
    buttonView->_defaultContainer = &Engine::CreateUIChild(buttonObject, "Default");
    auto* bar = Engine::CreateUIChild(buttonObject, "Progress").AddComponent<Engine::Image>();
    bar->setType(Engine::Image::Type::Filled);
    buttonView->_progressBar = bar;

    // The claim windows.
    auto& cardView = AddClaimWindow<CardTrophyClaimWindowView>(unit, "CardClaimWindow");
    // Added to the claim view's own holder, so presenter and view share an object that stays
    // active while the window is hidden.
    auto* card = cardView.gameObject().AddComponent<CardTrophyClaimWindowPresenter>();
    card->_cardView = &cardView;
    Engine::GameObject& cardStats = Engine::CreateUIChild(*cardView._window.Get(), "Stats");
    auto* cardRows = cardStats.AddComponent<CardStatViewController>();
    // The stat rows are placed directly under the object that carries their controller.
    cardRows->_statsContainer = &cardStats.transform();
    cardView._statsView = cardRows;
    // Adds the card face, level, buffs and frame to the window that AddClaimWindow has already
    // made.
    BuildCardClaimDetails(cardView);
    TrophyClaimWindowView& skinView = AddClaimWindow(unit, "SkinClaimWindow");
    auto* skin = skinView.gameObject().AddComponent<SkinTrophyClaimWindowPresenter>();
    skin->_skinView = &skinView;
    // An empty object inside the window, given to the presenter as the place for the skin's
    // content.
    skin->_content = &Engine::CreateUIChild(*skinView._window.Get(), "Content");
    auto* avatar = Engine::CreateUIChild(unit, "AvatarClaimWindow").AddComponent<AvatarTrophyClaimWindowPresenter>();

    // The season's results, a queued pop-up.
    Engine::GameObject& seasonHolder = Engine::CreateUIChild(unit, "SeasonResultWindow");
    seasonHolder.AddComponent<UISoundPlayer>();
    auto* seasonView = seasonHolder.AddComponent<SeasonResultWindowView>();
    auto* season = seasonHolder.AddComponent<SeasonResultWindowPresenter>();
    Engine::GameObject& seasonWindow = Engine::CreateUIChild(seasonHolder, "Window");
    seasonView->_window = &seasonWindow;
    auto* seasonRegistration = seasonWindow.AddComponent<Shell::RegisteringWindow>();
    seasonRegistration->_parent = &seasonHolder;
    // Marked like the claim windows, as a pop-up registered under its holder.
    seasonRegistration->_isPopupWindow = true;
    seasonView->_animationSkipBlocker = &Engine::CreateUIChild(seasonWindow, "SkipBlocker");
    // The blocker is a button of its own: a tap on it calls Skip, so while it is active it stands
    // for the whole animation.
    OnClick(*seasonView->_animationSkipBlocker.Get(), seasonView, &SeasonResultWindowView::Skip);
    seasonView->_prevRatingProgress = &Engine::RectOf(Engine::CreateUIChild(seasonWindow, "PreviousRating"));
    seasonView->_newRatingProgress = &Engine::RectOf(Engine::CreateUIChild(seasonWindow, "NewRating"));
    // The rating icons fly within the content, from beside the previous rating to the new one; the content
    // slides left at the end, the previous season's block and the arrows fading out.
    Engine::GameObject& seasonContent = Engine::StretchOverParent(Engine::CreateUIChild(seasonWindow, "Content"));
    seasonView->_contentRect = &Engine::RectOf(seasonContent);
    Engine::GameObject& previous = Engine::CreateUIChild(seasonContent, "PreviousSeason");
    // The previous season, the arrows and the new season each get a group, so each can be faded at
    // its own time.
    seasonView->_leftGroup = previous.AddComponent<Engine::CanvasGroup>();
    seasonView->_prevRatingText = AddText(previous, "PreviousRatingText");
    seasonView->_prevLeagueName = AddText(previous, "PreviousLeagueName");
    seasonView->_previousLeagueIcon = AddLeagueIcon(Engine::CreateUIChild(previous, "PreviousLeague"));
    Engine::GameObject& arrows = Engine::CreateUIChild(seasonContent, "Arrows");
    seasonView->_arrowsGroup = arrows.AddComponent<Engine::CanvasGroup>();
    seasonView->_arrowsTransform = &Engine::RectOf(arrows);
    Engine::GameObject& newSeason = Engine::CreateUIChild(seasonContent, "NewSeason");
    seasonView->_newLeagueGroup = newSeason.AddComponent<Engine::CanvasGroup>();
    seasonView->_currentRatingText = AddText(newSeason, "CurrentRatingText");
    seasonView->_currentLeagueName = AddText(newSeason, "CurrentLeagueName");
    Engine::GameObject& currentLeague = Engine::CreateUIChild(newSeason, "CurrentLeague");
    seasonView->_currentLeagueIcon = AddLeagueIcon(currentLeague);
    // The same object is stored twice, as the icon that shows the league and as the rect that can
    // be moved or scaled.
    seasonView->_newLeagueIcon = &Engine::RectOf(currentLeague);
    seasonView->_promotionEmitter =
        Engine::CreateUIChild(newSeason, "PromotionEmitter").AddComponent<Engine::ParticleSystem>();
    seasonView->_blastEmitter = Engine::CreateUIChild(newSeason, "BlastEmitter").AddComponent<Engine::ParticleSystem>();
    // The pivot and the target below are markers without size, at 0.3 and 0.7 of the content's
    // width and half its height. In content 1000 wide they stand at 300 and 700, a flight of 400.
    // As children of the content they slide along with it.
    seasonView->_iconPivot =
        &Engine::RectOf(Engine::PinToParent(Engine::CreateUIChild(seasonContent, "IconPivot"), {0.3F, 0.5F}, {0, 0}));
    seasonView->_iconTarget =
        &Engine::RectOf(Engine::PinToParent(Engine::CreateUIChild(seasonContent, "IconTarget"), {0.7F, 0.5F}, {0, 0}));
    OnClick(Engine::CreateUIChild(seasonWindow, "Close"), seasonView, &SeasonResultWindowView::CloseClick);
    // Hidden once assembled; the view and presenter on the holder remain active.
    seasonWindow.SetActive(false);

    auto* installer = unit.AddComponent<TrophyRoadUnitInstaller>();
    // The fields are filled before the installer is handed to the context, because InstallBindings
    // skips a field that is still unset.
    installer->_seasonResultWindow = season;
    installer->_windowPresenter = presenter;
    installer->_trophyRoadHelper = helper;
    installer->_accessor = accessor;
    installer->_customizationHelper = customization;
    installer->_avatarClaimWindow = avatar;
    installer->_cardClaimWindow = card;
    installer->_skinClaimWindow = skin;
    // The context comes after the whole tree is built, so the parts that its bindings look for on
    // objects and in children already exist.
    auto* context = unit.AddComponent<Engine::UnitContext>();
    context->AddInstaller(*installer);
    // The countdown's own installer joins the same context, so its bindings and the road's are
    // available together.
    context->AddInstaller(*remainTimeInstaller);
    return unit;
}

} // namespace VT::MainMenu
