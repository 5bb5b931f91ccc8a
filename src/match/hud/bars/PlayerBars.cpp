/*
 * Builds the match HUD's object trees in code and wires their components to each other.
 * BuildPlayerBars makes the canvas with the bar controller, the mana bars, the effect icons and
 * the mana pop-ups. It makes no health bar itself but hands the controller a template, which calls
 * BuildHPBar whenever an avatar needs one. The order of creation matters throughout: later
 * siblings are drawn over earlier ones, and a bar's root stays inactive until its parts are
 * assigned.
 */
#include "match/hud/bars/PlayerBars.h"

#include "data/records/ModifierServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "match/hud/bars/CompactManaBar.h"
#include "match/hud/bars/DamageView.h"
#include "match/hud/bars/DeveloperInfo.h"
#include "match/hud/bars/HPBar.h"
#include "match/hud/bars/HPBarTutorial.h"
#include "match/hud/bars/HUDBars.h"
#include "match/hud/bars/ManaBar.h"
#include "match/hud/bars/ModifierIcons.h"
#include "match/hud/bars/ModifierState.h"
#include "match/hud/bars/PlayerBarController.h"
#include "match/hud/bars/PlayerBarTutorialController.h"
#include "match/hud/bars/PlayerStatusLooks.h"
#include "match/hud/bars/SecondaryMana.h"
#include "match/hud/controls/MeleeTargetMark.h"

#include <string>
#include <vector>

namespace VT::Hud {

namespace {
// The bar's size in UI units and its height over the model, in world units.
const Engine::Vector2 BarSize{120, 14};
const Engine::Vector3 BarOffset{0, -2.6F, 0};
// The mana pop-ups' pool and their height over what was collected.
constexpr int ManaPopupCount = 3;
constexpr int ModifierIconSlots = 4;
const Engine::Vector3 ManaPopupOffset{0, 1.5F, 0};

// Anchors at opposite corners with no extra size make the rectangle equal to its parent's and keep
// it so when the parent is resized. Under a parent of 120 by 14 the child is also 120 by 14.
Engine::GameObject& Stretched(const std::string& name, Engine::Transform& parent) {
    Engine::GameObject& object = Engine::CreateUIObject(name, &parent);
    auto& rect = static_cast<Engine::RectTransform&>(object.transform());
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({1, 1});
    rect.setSizeDelta({0, 0});
    return object;
}

Engine::Image& Fill(const std::string& name, Engine::Transform& parent) {
    auto* image = Stretched(name, parent).AddComponent<Engine::Image>();
    // Fills start full. A caller that needs an empty one sets 0 afterwards, as the shield and the
    // ghost bar do.
    image->setFillAmount(1);
    return *image;
}

Engine::CanvasGroup& Group(Engine::GameObject& object, float alpha) {
    auto* group = object.AddComponent<Engine::CanvasGroup>();
    group->setAlpha(alpha);
    return *group;
}

Engine::GameObject& Hidden(const std::string& name, Engine::Transform& parent) {
    Engine::GameObject& object = Stretched(name, parent);
    // The image is added here already, so callers that need it fetch it with GetComponent and do
    // not add a second one.
    object.AddComponent<Engine::Image>();
    object.SetActive(false);
    return object;
}

// The status banner above the bar: the effect's name, icon, background and time left, the spirit bar and the
// team match's super-spell and aiming icons.
void BuildStatusBanner(Engine::GameObject& root) {
    Engine::GameObject& banner = Engine::CreateUIObject(StatusBannerName, &root.transform());
    auto& rect = static_cast<Engine::RectTransform&>(banner.transform());
    rect.setAnchoredPosition({0, 40});
    rect.setSizeDelta({160, 30});
    // The state sits on the bar's root and not on the banner, because
    // PlayerBarController::GetModifierState and BuildHPBar look for it on the root.
    auto* state = root.AddComponent<ModifierState>();
    state->_modifierViewPropertiesCollection =
        RegistryData::GetOrLoad<DataContainers::ModifierViewPropertiesCollection>(
            "DataContainers/Application/Modifiers/ModifierViewPropertiesCollection");
    auto controller = std::make_shared<Engine::AnimatorController>("StatusBanner");
    // The controller gets its two parameters and no states here.
    controller->AddParameter("Status", Engine::AnimatorControllerParameterType::Bool);
    controller->AddParameter("GameOver", Engine::AnimatorControllerParameterType::Bool);
    state->_animator = banner.AddComponent<Engine::Animator>();
    state->_animator->setRuntimeAnimatorController(controller);
    state->_effectBackgroundImage = Stretched("EffectBackground", banner.transform()).AddComponent<Engine::Image>();
    // Only the image component is switched off; its object stays active. The three special
    // backgrounds below are switched as whole objects instead.
    state->_effectBackgroundImage->setEnabled(false);
    state->_statusBackgroundQuake = &Hidden("QuakeBackground", banner.transform());
    state->_statusBackgroundWrath = &Hidden("WrathBackground", banner.transform());
    state->_statusBackgroundBlessing = &Hidden("BlessingBackground", banner.transform());
    state->_effectImage = &Fill("EffectIcon", banner.transform());
    state->_effectImage->setType(Engine::Image::Type::Filled);
    // The icon is cut as a pie around its centre: a fill amount of 1 shows all of it and 0.25 a
    // quarter.
    state->_effectImage->setFillMethod(Engine::Image::FillMethod::Radial360);
    state->_effectImage->setEnabled(false);
    state->_effectText = Stretched("EffectText", banner.transform()).AddComponent<Engine::Text>();
    state->_durationText = Stretched("DurationText", banner.transform()).AddComponent<Engine::Text>();
    state->_superSpell = Hidden("SuperSpell", banner.transform()).GetComponent<Engine::Image>();
    state->_aimingAbility = Hidden("AimingAbility", banner.transform()).GetComponent<Engine::Image>();
    // The fill and the frame of the spirit bar are children of its background, so activating or
    // deactivating this one object shows or hides all three.
    Engine::GameObject& ghost = Hidden("GhostBarBackground", banner.transform());
    state->_ghostBarBackground = ghost.GetComponent<Engine::Image>();
    state->_ghostBar = &Fill("GhostBar", ghost.transform());
    // Starts empty, since this bar fills up and does not drain.
    state->_ghostBar->setFillAmount(0);
    state->_ghostFrame = Stretched("GhostFrame", ghost.transform()).AddComponent<Engine::Image>();
    static const auto look = [](const char* name) { return Engine::Sprite::Create(name, {160, 12}); };
    // Made once, when the first banner is built, and then shared by each later one. The order is
    // player, ally, enemy, and within each of them background, bar, frame.
    static const std::shared_ptr<Engine::Sprite> ghostLooks[] = {
        look("GhostPlayerBackground"), look("GhostPlayerBar"), look("GhostPlayerFrame"),
        look("GhostAllyBackground"),   look("GhostAllyBar"),   look("GhostAllyFrame"),
        look("GhostEnemyBackground"),  look("GhostEnemyBar"),  look("GhostEnemyFrame")};
    // The index is three times the group plus the part: the ally's bar is 3 * 1 + 1 = 4. A change
    // in the order of the array has to be followed here.
    state->_playerGhostBarBackgroundSprite = ghostLooks[0];
    state->_playerGhostBarSprite = ghostLooks[1];
    state->_playerGhostFrameSprite = ghostLooks[2];
    state->_allyGhostBarBackgroundSprite = ghostLooks[3];
    state->_allyGhostBarSprite = ghostLooks[4];
    state->_allyGhostFrameSprite = ghostLooks[5];
    state->_enemyGhostBarBackgroundSprite = ghostLooks[6];
    state->_enemyGhostBarSprite = ghostLooks[7];
    state->_enemyGhostFrameSprite = ghostLooks[8];
}

// The name's look per relationship, shared by every bar.
std::shared_ptr<Engine::Material> NameMaterial(const char* name) {
    // Each call makes a new material. The sharing comes from the static variables in BuildHPBar
    // that keep the results.
    return std::make_shared<Engine::Material>("UI/NameText", name);
}

// The compact bar's width and its frame's divider and fill positions, one per whole mana and one past the top.
constexpr float CompactManaWidth = 480.0F;
constexpr int CompactManaMax = 12;

std::vector<float> CompactManaFrontiers() {
    std::vector<float> frontiers;
    // The upper bound is included, so this gives 13 entries from 0 to 1 in steps of a twelfth; the
    // entry for 3 mana is 3 / 12 = 0.25.
    for (int i = 0; i <= CompactManaMax; ++i) {
        frontiers.push_back(static_cast<float>(i) / CompactManaMax);
    }
    // A fourteenth entry, again 1, keeps the index after the top mana in range: entry 13 reads the
    // same as entry 12.
    frontiers.push_back(1);
    return frontiers;
}

Engine::RectTransform& RectOf(Engine::GameObject& object) {
    // The cast is unchecked, so this may be given only objects made as UI objects, whose transform
    // is a RectTransform.
    return static_cast<Engine::RectTransform&>(object.transform());
}

// Unlike the overhead bar, this root is active while it is being wired, so its components can wake
// before their fields are assigned.
void BuildCompactManaBar(Engine::Transform& parent) {
    Engine::GameObject& root = Engine::CreateUIObject(CompactManaBarName, &parent);
    RectOf(root).setAnchoredPosition({0, -430});
    RectOf(root).setSizeDelta({CompactManaWidth, 24});
    // The fill and the handle are children of the frame, which is also handed to the bar as
    // _frame. The highlight, the pulse and the number are siblings of the frame, made later and so
    // drawn over it.
    Engine::GameObject& frame = Stretched("Frame", root.transform());
    Engine::GameObject& fill = Engine::CreateUIObject("Fill", &frame.transform());
    fill.AddComponent<Engine::Image>();
    RectOf(fill).setSizeDelta({CompactManaWidth, 24});
    Engine::GameObject& handle = Engine::CreateUIObject("Handle", &frame.transform());
    handle.AddComponent<Engine::Image>();
    Engine::GameObject& highlight = Stretched("RegenerationHighlight", root.transform());
    highlight.AddComponent<Engine::Image>();
    Engine::GameObject& fullPulse = Stretched("FullManaPulse", root.transform());
    fullPulse.AddComponent<Engine::Image>();
    Engine::GameObject& text = Engine::CreateUIObject("ManaText", &root.transform());
    auto* manaText = text.AddComponent<Engine::Text>();

    Engine::GameObject& cost = Stretched("CostShower", root.transform());
    // The cost preview starts invisible through its group, which covers both glow parts at once.
    Group(cost, 0);
    auto* costShower = cost.AddComponent<CostShower>();
    Engine::GameObject& glowBody = Engine::CreateUIObject("GlowBody", &cost.transform());
    Engine::GameObject& glowEnd = Engine::CreateUIObject("GlowEnd", &cost.transform());
    costShower->_glowBody = &RectOf(glowBody);
    costShower->_glowEnd = &RectOf(glowEnd);
    costShower->_images = {Engine::Ref<Engine::Image>(glowBody.AddComponent<Engine::Image>()),
                           Engine::Ref<Engine::Image>(glowEnd.AddComponent<Engine::Image>())};
    // Falls from 1 to 0 over one unit of curve time, while the full-mana curve below rises from 0
    // to 1.
    costShower->FadeCurve = Engine::AnimationCurve::EaseInOut(0, 1, 1, 0);

    auto* shower = root.AddComponent<FullManaShower>();
    shower->_groups = {Engine::Ref<Engine::CanvasGroup>(&Group(fullPulse, 0))};
    shower->AlphaCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Starts switched off, with its pulse group at alpha 0, so nothing shows until it is enabled.
    shower->setEnabled(false);

    auto* bar = root.AddComponent<CompactManaBar>();
    bar->FollowsLocalPlayer = true;
    bar->_manaText = manaText;
    // The number's pulse: an animation that takes the one trigger.
    auto pulse = std::make_shared<Engine::AnimatorController>("ManaTextPulse");
    // The parameter is named by the bar's own constant, so the name declared here and the trigger
    // of CompactManaBar cannot drift apart.
    pulse->AddParameter(CompactManaBar::AnimateTrigger, Engine::AnimatorControllerParameterType::Trigger);
    bar->_manaTextAnimator = text.AddComponent<Engine::Animator>();
    bar->_manaTextAnimator->setRuntimeAnimatorController(pulse);
    bar->_sliderTransform = &RectOf(fill);
    bar->_manaSliderHandler = &RectOf(handle);
    bar->_frame = &RectOf(frame);
    // The lambda captures nothing and so can be called long after this function has returned. Each
    // call adds one divider, 2 units wide and as tall as the bar, under the transform it is given.
    bar->DividerTemplate = [](Engine::Transform& where) -> Engine::GameObject& {
        Engine::GameObject& divider = Engine::CreateUIObject("Divider", &where);
        divider.AddComponent<Engine::Image>();
        RectOf(divider).setSizeDelta({2, 24});
        return divider;
    };
    bar->_costShower = costShower;
    bar->_fullManaShower = shower;
    bar->_manaBarFrontiers = CompactManaFrontiers();
    bar->_sliderEndPosition = CompactManaWidth;
    // Turns a filled fraction into a position along the bar. With the frontiers above, 3 mana is
    // 0.25, and 0.25 * 480 puts the handle at 120. The end position and the fill's width use the
    // same constant and have to stay equal to it.
    bar->_handlePosition = Engine::AnimationCurve::Linear(0, 0, 1, CompactManaWidth);
    // Up to four bar lengths a second, slower near the target.
    bar->_barSpeed = Engine::AnimationCurve::Linear(-1, 4, 1, 4);
    // The highlight is shared: the bar holds its group, which starts at alpha 0, and the glow
    // below holds its image.
    bar->_mysteriaGroups = {Engine::Ref<Engine::CanvasGroup>(&Group(highlight, 0))};

    auto* glow = root.AddComponent<ManabarGlow>();
    glow->_images = {Engine::Ref<Engine::Image>(highlight.GetComponent<Engine::Image>())};

    // Wired while inactive, so that it hides its images when it wakes.
    Engine::GameObject& vignette = Stretched("ManaVignette", parent);
    vignette.SetActive(false);
    auto* manaVignette = vignette.AddComponent<ManaVignette>();
    manaVignette->_baseVignette = Stretched("BaseVignette", vignette.transform()).AddComponent<Engine::Image>();
    manaVignette->_manaVignette = Stretched("FullManaVignette", vignette.transform()).AddComponent<Engine::Image>();
    vignette.SetActive(true);
}
} // namespace

// Makes one complete overhead bar under the parent and returns its HPBar component. The bar
// belongs to the object tree, so the reference holds only until that object is destroyed.
HPBar& BuildHPBar(Engine::Transform& parent, bool tutorial) {
    Engine::GameObject& root = Engine::CreateUIObject("HPBar", &parent);
    // Wired while inactive, so that the bar wakes with its parts in place and applies the settings to them.
    root.SetActive(false);
    static_cast<Engine::RectTransform&>(root.transform()).setSizeDelta(BarSize);
    // The fill layer first: the bar finds it when it wakes.
    auto* bars = root.AddComponent<HUDBars>();
    // Three nested scopes of transparency: this group covers the whole bar, the one on the body
    // covers the fills and the frame, and the one on the texts covers name and level. The tutorial
    // controller fades only the two inner ones.
    Engine::CanvasGroup& big = Group(root, 1);

    Engine::GameObject& body = Stretched("Body", root.transform());
    Engine::CanvasGroup& main = Group(body, 1);
    // The order of creation is the drawing order: damage lies under health, and health under the
    // shield. Where health has already shrunk, the damage fill is what shows through.
    bars->_damageBarFillImage = &Fill("DamageFill", body.transform());
    bars->_barFillImage = &Fill("HealthFill", body.transform());
    bars->_shieldFillImage = &Fill("ShieldFill", body.transform());
    bars->_shieldFillImage->setFillAmount(0);
    Engine::GameObject& ghost = Stretched("GhostHP", body.transform());
    ghost.AddComponent<Engine::Image>();
    bars->_immunityFillImage = &Fill("ImmunityFill", body.transform());
    bars->_immunityOverlay = &Group(Stretched("ImmunityOverlay", body.transform()), 0);
    bars->_immunityMaskOverlay = &Group(Stretched("HitFlash", body.transform()), 0);
    Engine::GameObject& mark = Engine::CreateUIObject("Mark", &body.transform());
    auto& markRect = static_cast<Engine::RectTransform&>(mark.transform());
    // Both anchors are at the left edge but span the full height, so the mark is as tall as the
    // body and keeps a width of 2 however wide the bar is.
    markRect.setAnchorMin({0, 0});
    markRect.setAnchorMax({0, 1});
    markRect.setSizeDelta({2, 0});
    mark.AddComponent<Engine::Image>();
    mark.SetActive(false);
    bars->_barMarkTransform = &markRect;
    Engine::GameObject& frame = Stretched("HealthFrame", body.transform());
    auto* frameImage = frame.AddComponent<PlayerStatusBasedImage>();
    // The split bar and the mask are children of the frame, so they hide and move with it.
    Engine::GameObject& splitBar = Stretched("SplitBar", frame.transform());
    splitBar.AddComponent<Engine::Image>();
    Engine::GameObject& resurrectedMask = Hidden("ResurrectedMask", frame.transform());
    auto* health = Stretched("HealthText", body.transform()).AddComponent<Engine::Text>();
    // The same text is handed to HPBar below, so both components hold one object and a change by
    // either is seen by the other.
    bars->_healthText = health;

    Engine::GameObject& texts = Stretched("Texts", root.transform());
    Engine::CanvasGroup& textGroup = Group(texts, 1);
    auto* name = Engine::CreateUIObject("NameText", &texts.transform()).AddComponent<Engine::Text>();
    Engine::GameObject& badge = Engine::CreateUIObject("LevelBadge", &texts.transform());
    auto* badgeImage = badge.AddComponent<PlayerStatusBasedImage>();
    Engine::GameObject& notAliveMask = Hidden("LevelNotAliveMask", badge.transform());
    auto* wideLevel = Engine::CreateUIObject("LevelText", &texts.transform()).AddComponent<Engine::Text>();
    auto* compactLevel = Engine::CreateUIObject("CompactLevelText", &texts.transform()).AddComponent<Engine::Text>();

    Engine::GameObject& disconnected = Engine::CreateUIObject("Disconnected", &root.transform());
    disconnected.AddComponent<Engine::Image>();
    disconnected.SetActive(false);
    // Under the bar, off until bound to an ally (anyone, for a spectator).
    Engine::GameObject& secondary = Engine::CreateUIObject(SecondaryManaBarName, &root.transform());
    auto& secondaryRect = static_cast<Engine::RectTransform&>(secondary.transform());
    // Shifted down by the bar's own height, 14 units, and given the bar's width, so both follow a
    // change of BarSize.
    secondaryRect.setAnchoredPosition({0, -BarSize.y});
    secondaryRect.setSizeDelta({BarSize.x, 4});
    Group(secondary, 0);
    auto* secondaryBar = secondary.AddComponent<SecondaryManaBar>();
    secondaryBar->_fillingImage = &Fill("ManaFill", secondary.transform());
    secondary.SetActive(false);
    bars->_secondaryManaBar = secondaryBar;
    auto* targetMark = &BuildMeleeTargetMark(root.transform());
    auto* damage = Stretched("DamageView", root.transform()).AddComponent<DamageView>();

    // The tutorial's variant is a kind of HPBar, so the wiring below is the same for both. It is
    // added after the parts it refers to have been made.
    HPBar* bar = tutorial ? root.AddComponent<HPBarTutorial>() : root.AddComponent<HPBar>();
    bar->Offset = BarOffset;
    bar->BigGroup = &big;
    bar->_mainGroup = &main;
    bar->TextGroup = &textGroup;
    // Only the body is listed, so the texts, the status banner and the other children of the root
    // are not switched off by this list.
    bar->ObjectsToDisableOnDeath = {&body};
    bar->_healthText = health;
    bar->_nameText = name;
    // Both level texts are made and handed over together; neither is hidden here.
    bar->_levelTexts = {wideLevel, compactLevel};
    bar->_stateImage = &disconnected;
    bar->_hideStatusImage = &Hidden("HalfInvisible", root.transform());
    bar->_targetMark = targetMark;
    bar->_damageView = damage;
    bar->_ghostHP = &ghost;
    bar->_levelImage = badgeImage;
    bar->_healthFrameImage = frameImage;
    bar->_healthFrameSplitBarImage = &splitBar;
    bar->_levelNotAliveMask = &notAliveMask;
    bar->_healthResurrectedMask = &resurrectedMask;
    // Static, so the materials are made with the first bar and reused by each later one, which
    // only shares ownership.
    static const std::shared_ptr<Engine::Material> self = NameMaterial("NameSelf");
    static const std::shared_ptr<Engine::Material> enemy = NameMaterial("NameEnemy");
    static const std::shared_ptr<Engine::Material> enemyDuel = NameMaterial("NameEnemyDuel");
    static const std::shared_ptr<Engine::Material> player1 = NameMaterial("NamePlayer1");
    static const std::shared_ptr<Engine::Material> player2 = NameMaterial("NamePlayer2");
    static const std::shared_ptr<Engine::Material> player3 = NameMaterial("NamePlayer3");
    bar->_selfTextMaterial = self;
    bar->_enemyTextMaterial = enemy;
    bar->_enemyDuelMaterial = enemyDuel;
    bar->_player1TextMaterial = player1;
    bar->_player2TextMaterial = player2;
    bar->_player3TextMaterial = player3;
    root.AddComponent<PlayerBarElementSetter>();
    // Has to come before the next line, which reads the ModifierState that this call adds to the
    // root.
    BuildStatusBanner(root);
    // The object, not the text component, is handed over, because
    // PlayerBarController::SetActiveDuration toggles whole objects.
    bar->DurationText = &root.GetComponent<ModifierState>()->_durationText->gameObject();

    auto* developer = root.AddComponent<DeveloperInfo>();
    developer->_manaText = Engine::CreateUIObject("DeveloperMana", &root.transform()).AddComponent<Engine::Text>();
    developer->_agressionText =
        Engine::CreateUIObject("DeveloperAggression", &root.transform()).AddComponent<Engine::Text>();
    root.SetActive(true);
    return *bar;
}

Engine::GameObject& BuildPlayerBars(bool tutorial) {
    Engine::GameObject& root = Engine::CreateUIObject(PlayerBarsCanvasName);
    root.AddComponent<Engine::Canvas>();
    // The overhead bars get a parent of their own, so the reordering that moves a bar to the last
    // place stays among the bars. The mana bars and icons are made after it and remain drawn on
    // top.
    Engine::GameObject& barsParent = Stretched(HPBarsName, root.transform());
    PlayerBarController* controller =
        tutorial ? root.AddComponent<PlayerBarTutorialController>() : root.AddComponent<PlayerBarController>();
    // The parent and the template are both needed: PlayerBarController::AddHpBar leaves without
    // making a bar while either is unset.
    controller->_hpBarParent = &barsParent.transform();
    // The flag is captured by value, because the template is called later, once for each bar made,
    // when this function has long returned.
    controller->BarTemplate = [tutorial](Engine::Transform& parent) -> HPBar& { return BuildHPBar(parent, tutorial); };

    Engine::GameObject& mana = Engine::CreateUIObject(ManaBarName, &root.transform());
    auto& manaRect = static_cast<Engine::RectTransform&>(mana.transform());
    manaRect.setAnchoredPosition({0, -480});
    manaRect.setSizeDelta({600, 30});
    auto* manaBar = mana.AddComponent<ManaBar>();
    auto* slider = mana.AddComponent<Engine::Slider>();
    // The range from 0 to 1 makes the slider's value a fraction of full mana and not a number of
    // points.
    slider->setMinValue(0);
    slider->setMaxValue(1);
    manaBar->_fill = slider;
    manaBar->_manaText = Engine::CreateUIObject("ManaText", &mana.transform()).AddComponent<Engine::Text>();

    BuildCompactManaBar(root.transform());

    // The local player's card effects, a fixed row of slots above the mana bar.
    Engine::GameObject& icons = Engine::CreateUIObject(ModifierIconsName, &root.transform());
    RectOf(icons).setAnchoredPosition({0, -380});
    auto* iconsPanel = icons.AddComponent<ModifiersIconsPanel>();
    for (int i = 0; i < ModifierIconSlots; ++i) {
        Engine::GameObject& slot = Engine::CreateUIObject("ModifierIcon", &icons.transform());
        // A step of 44 with slots 40 wide leaves a gap of 4: the four slots stand at 0, 44, 88 and
        // 132.
        RectOf(slot).setAnchoredPosition({static_cast<float>(i) * 44.0F, 0});
        RectOf(slot).setSizeDelta({40, 40});
        auto* icon = slot.AddComponent<ModifierIcon>();
        icon->_iconImage = slot.AddComponent<Engine::Image>();
        // Both fillings cover the whole slot and start full, the negative one on top.
        icon->_positiveFilling = &Fill("PositiveFilling", slot.transform());
        icon->_negativeFilling = &Fill("NegativeFilling", slot.transform());
        // Deactivated only after its parts are assigned. The panel still gets the slot's icon, so
        // it can reach slots that are not showing.
        slot.SetActive(false);
        iconsPanel->_icons.emplace_back(icon);
    }

    Engine::GameObject& popups = Engine::CreateUIObject(ManaPopupsName, &root.transform());
    auto* popupsController = popups.AddComponent<UIManasphereBarsController>();
    popupsController->_barsOffset = ManaPopupOffset;
    // The pop-ups are made once, up front, and handed over as a pool of three. Each starts at
    // alpha 0 through its own group but stays active, and all carry the same text.
    for (int i = 0; i < ManaPopupCount; ++i) {
        Engine::GameObject& popup = Engine::CreateUIObject("ManaPopup", &popups.transform());
        popup.AddComponent<Engine::Text>()->setText("+1");
        auto* bar = popup.AddComponent<UIManasphereBar>();
        bar->_canvasGroup = &Group(popup, 0);
        popupsController->_bars.emplace_back(bar);
    }
    return root;
}

} // namespace VT::Hud
