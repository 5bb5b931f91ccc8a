#include "match/hud/controls/ControlsHud.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/hud/controls/AbilitiesCanvasFadeIn.h"
#include "match/hud/controls/AbilityButton.h"
#include "match/hud/controls/AbilityHint.h"
#include "match/hud/controls/AbilityImage.h"
#include "match/hud/controls/AbilityJoystick.h"
#include "match/hud/controls/AbilityJoystickExtra.h"
#include "match/hud/controls/AbilityJoystickView.h"
#include "match/hud/controls/CastBar.h"
#include "match/hud/controls/CastCancelButton.h"
#include "match/hud/controls/ComingAbilityMover.h"
#include "match/hud/controls/JoystickGroup.h"
#include "match/hud/controls/JoystickGroupView.h"
#include "match/hud/controls/JoystickModel.h"
#include "match/hud/controls/MeleeButton.h"
#include "match/hud/controls/MeleeTargetMark.h"
#include "match/hud/controls/SpriteChanger.h"

#include <string>

namespace VT::Hud {

namespace {
// The layout on the reference 1920 x 1080 screen, as offsets from the centre.
constexpr float StickSize = 360;
const Engine::Vector2 MovementStickAt{-700, -300};
const Engine::Vector2 CancelAreaAt{0, 420};
const Engine::Vector2 CancelAreaSize{300, 160};
// A tablet's screen is taller for its width: the area sits lower and larger, still clear of the top bars.
const Engine::Vector2 TabletCancelAreaAt{0, 380};
const Engine::Vector2 TabletCancelAreaSize{360, 200};
// Above the third card, clear of it: a touch on a card must reach the card.
const Engine::Vector2 MeleeButtonAt{820, -150};
const Engine::Vector2 MeleeButtonSize{180, 180};
constexpr float CardStickSize = 200;
const Engine::Vector2 FirstCardAt{380, -380};
constexpr float CardSpacing = 220;
// Where the next card waits, left of the hand, before it flies into a freed slot.
const Engine::Vector2 NextCardAt{FirstCardAt.x - CardSpacing, FirstCardAt.y};
// The crystals' super ability, above the hand's middle card and left of the melee button.
const Engine::Vector2 ExtraCardAt{FirstCardAt.x + CardSpacing, FirstCardAt.y + CardSpacing};
constexpr float NextCardSize = 120;
constexpr float CostBadgeSize = 60;
// The long-press hint, above its card.
const Engine::Vector2 HintAt{0, 260};
const Engine::Vector2 HintSize{420, 200};
// Where the ping button's drag dot parks inside the cancel area.
const Engine::Vector2 PingCancelPointAt{0, 0};
const Engine::Vector2 PingCancelPointSize{40, 40};

Engine::GameObject& Panel(const std::string& name, Engine::Transform& parent, Engine::Vector2 at,
                          Engine::Vector2 size) {
    Engine::GameObject& object = Engine::CreateUIObject(name, &parent);
    auto& rect = static_cast<Engine::RectTransform&>(object.transform());
    rect.setAnchoredPosition(at);
    rect.setSizeDelta(size);
    object.AddComponent<Engine::Image>();
    return object;
}
} // namespace

// The card's icon block on its button: the icon, the radial fill towards the cost and the lock overlay. None
// takes touches: they pass to the joystick beneath.
static Engine::GameObject& AddAbilityImage(Engine::GameObject& button) {
    Engine::GameObject& card = Engine::CreateUIObject("Card", &button.transform());
    static_cast<Engine::RectTransform&>(card.transform()).setSizeDelta({CardStickSize, CardStickSize});
    auto* icon = card.AddComponent<Engine::Image>();
    icon->setRaycastTarget(false);
    auto* block = card.AddComponent<AbilityImage>();
    block->_abilityImages.emplace_back(icon);
    block->_normalImage = icon;
    auto* fill = Engine::CreateUIObject("Fill", &card.transform()).AddComponent<Engine::Image>();
    fill->setRaycastTarget(false);
    fill->setType(Engine::Image::Type::Filled);
    fill->setFillMethod(Engine::Image::FillMethod::Radial360);
    fill->setFillAmount(0);
    block->_fill = fill;
    Engine::GameObject& locked = Engine::CreateUIObject("Locked", &card.transform());
    auto* lockedImage = locked.AddComponent<Engine::Image>();
    lockedImage->setRaycastTarget(false);
    block->_lockedImage = lockedImage;
    auto* lockedGroup = locked.AddComponent<Engine::CanvasGroup>();
    lockedGroup->setAlpha(0);
    lockedGroup->setBlocksRaycasts(false);
    block->_lockedGroups.emplace_back(lockedGroup);
    block->Transparent(false);
    if (auto* cardButton = button.GetComponent<AbilityButton>()) {
        cardButton->_abilityImage = block;
    }
    return card;
}

ComingAbilityMover& AddCardPicture(Engine::GameObject& button, Engine::Transform& nextCard) {
    Engine::GameObject& card = AddAbilityImage(button);
    Engine::GameObject& cost = Engine::CreateUIObject("Cost", &card.transform());
    auto& costRect = static_cast<Engine::RectTransform&>(cost.transform());
    costRect.setSizeDelta({CostBadgeSize, CostBadgeSize});
    costRect.setAnchoredPosition({0, -CardStickSize / 2});
    cost.AddComponent<Engine::Image>()->setRaycastTarget(false);
    Engine::GameObject& elements = Engine::CreateUIObject("Elements", &button.transform());
    auto* mover = card.AddComponent<ComingAbilityMover>();
    mover->_manaCostTransform = &costRect;
    mover->_elementsParent = &elements;
    mover->_from = &nextCard;
    mover->_to = &button.transform();
    return *mover;
}

// The stick's drawn parts and overlays; none takes touches.
static void AddJoystickView(Engine::GameObject& card, AbilityButton& button) {
    auto* view = card.AddComponent<AbilityJoystickView>();
    view->_abilityButton = &button;
    const auto part = [&card](const char* name) -> Engine::RectTransform& {
        return static_cast<Engine::RectTransform&>(Engine::CreateUIObject(name, &card.transform()).transform());
    };
    const auto overlay = [&card](const char* name) {
        auto* group = Engine::CreateUIObject(name, &card.transform()).AddComponent<Engine::CanvasGroup>();
        group->setAlpha(0);
        group->setBlocksRaycasts(false);
        return group;
    };
    // The base and the knob switch to their cancel pictures while the finger is over the cancel area.
    auto* cancelLook = card.AddComponent<CancelHandler>();
    cancelLook->AbilityJoystick = card.GetComponent<AbilityJoystick>();
    const auto switchable = [&cancelLook](Engine::RectTransform& rect, const std::string& name) {
        auto* image = rect.gameObject().AddComponent<Engine::Image>();
        image->setRaycastTarget(false);
        auto* changer = rect.gameObject().AddComponent<SpriteChanger>();
        changer->_normalSprite = Engine::Sprite::Create(name, {CardStickSize, CardStickSize});
        changer->_cancelSprite = Engine::Sprite::Create(name + "Cancel", {CardStickSize, CardStickSize});
        changer->SetNormalSprite();
        cancelLook->SpriteChangers.emplace_back(changer);
    };
    view->_abilityHandle = &part("Base");
    switchable(*view->_abilityHandle, "AbilityJoystickBase");
    view->_innerGlowHandle = &part("InnerGlow");
    view->_rotatableRectTransform = &part("Arrow");
    Engine::RectTransform& knob = part("Knob");
    switchable(knob, "AbilityJoystickKnob");
    view->_joystickRect = &knob;
    auto* knobGroup = knob.gameObject().AddComponent<Engine::CanvasGroup>();
    knobGroup->setAlpha(0);
    knobGroup->setBlocksRaycasts(false);
    view->_joystickCanvasGroup = knobGroup;
    view->_unavailableCanvasGroup = overlay("Unavailable");
    view->_blockedImage = overlay("Blocked");
    view->_cancelImage = overlay("Channeling");
}

// After the joystick: a press makes the joystick active before the hint asks whether it is.
static void AddHint(Engine::GameObject& card, JoystickGroup& group) {
    Engine::GameObject& panel = Engine::CreateUIObject("Hint", &card.transform());
    auto& rect = static_cast<Engine::RectTransform&>(panel.transform());
    rect.setAnchoredPosition(HintAt);
    rect.setSizeDelta(HintSize);
    auto* hint = card.AddComponent<AbilityHint>();
    hint->_abilityHint = &panel;
    hint->_joystickGroup = &group;
    for (const char* name : {"Name", "Description"}) {
        auto* text = Engine::CreateUIObject(name, &panel.transform()).AddComponent<Engine::Text>();
        text->setRaycastTarget(false);
        (std::string(name) == "Name" ? hint->_abilityHintName : hint->_abilityHintDescription) = text;
    }
    hint->ShowHint(false);
}

// The receiver holds no picture: the shown picture beside it (not a child, which would hand it every enter twice)
// forwards the finger's enter and exit to it. Its first child is where the ping button's dot parks.
static CastCancelButton& AddCancelArea(const char* name, const char* imageName, Engine::Transform& parent,
                                       Engine::Vector2 at, Engine::Vector2 size) {
    Engine::GameObject& cancel = Engine::CreateUIObject(name, &parent);
    auto& cancelRect = static_cast<Engine::RectTransform&>(cancel.transform());
    cancelRect.setAnchoredPosition(at);
    cancelRect.setSizeDelta(size);
    auto* cancelButton = cancel.AddComponent<CastCancelButton>();
    Engine::GameObject& cancelImage = Panel(imageName, parent, at, size);
    cancelImage.AddComponent<EventTransmitter>()->_target = cancelButton;
    cancelImage.SetActive(false);
    cancelButton->_image = &cancelImage;
    Engine::GameObject& pingPoint = Engine::CreateUIObject("PingCancelPoint", &cancel.transform());
    auto& pingPointRect = static_cast<Engine::RectTransform&>(pingPoint.transform());
    pingPointRect.setAnchoredPosition(PingCancelPointAt);
    pingPointRect.setSizeDelta(PingCancelPointSize);
    cancelButton->PingCancelPoint = &pingPointRect;
    return *cancelButton;
}

Engine::GameObject& BuildControlsHud() {
    if (!Engine::Object::FindObjectOfType<Engine::EventSystem>(true)) {
        Engine::GameObject::Create("EventSystem").AddComponent<Engine::EventSystem>();
    }
    Engine::GameObject& root = Engine::CreateUIObject(ControlsCanvasName);
    root.SetActive(false);
    root.AddComponent<Engine::Canvas>();
    root.AddComponent<Engine::GraphicRaycaster>();
    // Transparent until the loading screen has gone.
    root.AddComponent<Engine::CanvasGroup>()->setAlpha(0);
    root.AddComponent<AbilitiesCanvasFadeIn>();

    Engine::GameObject& stick = Panel(MovementStickName, root.transform(), MovementStickAt, {StickSize, StickSize});
    stick.AddComponent<JoystickModel>()->_isHandleStatic = false;

    Engine::GameObject& cards = Engine::CreateUIObject(AbilitiesPanelName, &root.transform());
    auto& cardsRect = static_cast<Engine::RectTransform&>(cards.transform());
    cardsRect.setAnchorMin({0, 0});
    cardsRect.setAnchorMax({1, 1});
    cardsRect.setSizeDelta({0, 0});
    auto* panel = cards.AddComponent<Engine::CanvasGroup>();
    auto* group = cards.AddComponent<JoystickGroup>();
    auto* errors = cards.AddComponent<JoystickErrors>();
    errors->_joystickGroup = group;
    auto* view = cards.AddComponent<JoystickGroupView>();
    view->_panel = panel;

    CastCancelButton* cancelButton =
        &AddCancelArea(CancelAreaName, CancelAreaImageName, root.transform(), CancelAreaAt, CancelAreaSize);
    group->CastCancelButton = cancelButton;
    // The tablet form waits hidden until a layout or the HUD editor switches to it.
    CastCancelButton& tabletCancel = AddCancelArea(TabletCancelAreaName, TabletCancelAreaImageName, root.transform(),
                                                   TabletCancelAreaAt, TabletCancelAreaSize);
    tabletCancel.gameObject().SetActive(false);
    group->IPadCastCancelButton = &tabletCancel;

    Engine::GameObject& nextCard = Engine::CreateUIObject("NextCard", &cards.transform());
    auto& nextCardRect = static_cast<Engine::RectTransform&>(nextCard.transform());
    nextCardRect.setAnchoredPosition(NextCardAt);
    nextCardRect.setSizeDelta({NextCardSize, NextCardSize});
    // Lit while the avatar is enraged.
    Engine::GameObject& rage = Engine::CreateUIObject("RageOverlay", &cards.transform());
    rage.AddComponent<Engine::Image>()->setRaycastTarget(false);
    auto* rageGroup = rage.AddComponent<Engine::CanvasGroup>();
    rageGroup->setAlpha(0);
    rageGroup->setBlocksRaycasts(false);
    view->_rageCanvasGroups.emplace_back(rageGroup);
    auto* nextImage = nextCard.AddComponent<Engine::Image>();
    nextImage->setRaycastTarget(false);
    view->_nextImage = nextImage;
    auto* countdown = Engine::CreateUIObject("CooldownTime", &nextCard.transform()).AddComponent<Engine::Text>();
    countdown->setRaycastTarget(false);
    view->_cooldownTimeText = countdown;

    auto addJoystick = [&](const std::string& name, Engine::Vector2 at, bool extra) {
        Engine::GameObject& object = Panel(name, cards.transform(), at, {CardStickSize, CardStickSize});
        auto* surface = object.AddComponent<JoystickModel>();
        surface->_horizontalAxisName = "AttackHorizontal";
        surface->_verticalAxisName = "AttackVertical";
        surface->_showAlways = false;
        auto* button = object.AddComponent<AbilityButton>();
        button->_groupView = view;
        AbilityJoystick* joystick = nullptr;
        if (extra) {
            // The offered spell takes its slot at once and does not queue behind the hand's reloads.
            button->DisableActivateDelay = true;
            AddAbilityImage(object);
            joystick = object.AddComponent<AbilityJoystickExtra>();
        } else {
            button->_comingAbilityMover = &AddCardPicture(object, nextCard.transform());
            joystick = object.AddComponent<AbilityJoystick>();
        }
        joystick->_joystick = surface;
        joystick->_abilityButton = button;
        joystick->_joystickGroup = group;
        joystick->_joystickErrors = errors;
        if (!extra) {
            // The extra slot's fill is the offer's time, which the panel runs down.
            AddJoystickView(object, *button);
        }
        group->AbilityJoysticks.emplace_back(joystick);
        AddHint(object, *group);
    };
    for (int i = 0; i < HandJoysticks; ++i) {
        addJoystick(AbilityJoystickName + std::to_string(i),
                    FirstCardAt + Engine::Vector2{CardSpacing * static_cast<float>(i), 0}, false);
    }
    addJoystick(ExtraAbilityJoystickName, ExtraCardAt, true);

    Engine::GameObject& melee = Panel(MeleeButtonName, root.transform(), MeleeButtonAt, MeleeButtonSize);
    BuildMeleeButton(melee, *group);

    Engine::CreateUIObject("CastBar", &root.transform()).AddComponent<CastBar>()->Offset = {0, -2.5F, 0};

    Engine::GameObject::Create("MeleeTargetMarks").AddComponent<MeleeTargetMarksController>();

    root.SetActive(true);
    // The cancel area shows only while a card is aimed.
    cancelButton->Active(false);
    return root;
}

} // namespace VT::Hud
