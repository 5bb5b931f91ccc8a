/*
 * Builds the overlay part of the HUD in code instead of loading it: each builder creates objects,
 * adds components and wires the pieces into the components' fields. BuildOverlaysHud makes the
 * canvas, runs the builders on it and then, as a last pass over the finished tree, decides which
 * graphics take touches. The controls tree is optional; builders that want a piece of it look it
 * up by name and do without it when it is absent. AddAvatarOverlays and AddWallBlindSpots are
 * separate entry points that attach aiming and wall-shadow objects to the avatar's side and to the
 * arena's walls.
 */
#include "match/hud/overlays/OverlaysHud.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/arena/LevelConfigurator.h"
#include "match/hud/controls/ArrowControllerBase.h"
#include "match/hud/bars/PlayerBars.h"
#include "match/hud/bars/PlayerStatusLooks.h"
#include "match/hud/bars/SecondaryMana.h"
#include "match/hud/controls/ControlsHud.h"
#include "match/hud/controls/JoystickModel.h"
#include "match/hud/overlays/ConnectionIcons.h"
#include "match/hud/overlays/DragJoysticks.h"
#include "match/hud/overlays/Indicators.h"
#include "match/hud/overlays/ModifierVignettes.h"
#include "match/hud/overlays/ScreenVignettes.h"
#include "match/hud/overlays/ShieldBars.h"
#include "match/hud/overlays/SmallWidgets.h"
#include "match/hud/overlays/SpiritControls.h"
#include "match/hud/overlays/TopHUDPlayersPanel.h"
#include "match/hud/overlays/WallBlindSpots.h"

#include <memory>
#include <string>
#include <vector>

namespace VT::Hud {

namespace {
// The cast is unchecked, so the object must come from CreateUIObject, as those passed here do. An
// object made with GameObject::Create must not be handed in.
Engine::RectTransform& Rect(Engine::GameObject& object) {
    return static_cast<Engine::RectTransform&>(object.transform());
}

// Anchors on the parent's opposite corners with a zero size delta make the object exactly as large
// as its parent and let it follow when the parent is resized. A stretched child of the 700 by 220
// top panel is therefore 700 by 220 too.
Engine::GameObject& Stretched(const std::string& name, Engine::Transform& parent) {
    Engine::GameObject& object = Engine::CreateUIObject(name, &parent);
    Engine::RectTransform& rect = Rect(object);
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({1, 1});
    rect.setSizeDelta({0, 0});
    return object;
}

// Leaves the anchors as CreateUIObject sets them, so the position is an offset from that anchor
// and the size is absolute, unlike in Stretched.
Engine::GameObject& Placed(const std::string& name, Engine::Transform& parent, Engine::Vector2 at,
                           Engine::Vector2 size) {
    Engine::GameObject& object = Engine::CreateUIObject(name, &parent);
    Rect(object).setAnchoredPosition(at);
    Rect(object).setSizeDelta(size);
    return object;
}

// An alpha of 0 hides the whole subtree while the object stays active, so the components on it
// keep running and can fade it in later.
Engine::CanvasGroup& Group(Engine::GameObject& object, float alpha) {
    auto* group = object.AddComponent<Engine::CanvasGroup>();
    group->setAlpha(alpha);
    return *group;
}

// The returned reference is the component, not the object, so callers can store its address
// straight into a field. G may be another stretched component, as with the coloured frame in
// BuildTopItem.
template <class G = Engine::RawImage> G& Layer(const std::string& name, Engine::Transform& parent) {
    return *Stretched(name, parent).AddComponent<G>();
}

Engine::Image& Picture(const std::string& name, Engine::Transform& parent, Engine::Vector2 at, Engine::Vector2 size) {
    return *Placed(name, parent, at, size).AddComponent<Engine::Image>();
}

// The fade group has to sit on the same object as its modifier vignette: ModifierVignette::Start
// finds it with GetComponent, and Fade does nothing without it. The layers are children, so the
// one group fades them together.
void BuildVignettes(Engine::Transform& root) {
    Engine::GameObject& curse = Stretched("CurseVignette", root);
    Group(curse, 0);
    auto* curseVignette = curse.AddComponent<CurseVignette>();
    Layer("Base", curse.transform());
    Engine::GameObject& hands = Stretched("Hands", curse.transform());
    hands.AddComponent<Engine::RawImage>();
    // Has to be set by the time CurseVignette::Start runs, which switches the hands off until the
    // first activation.
    curseVignette->_hands = &hands;

    Engine::GameObject& fear = Stretched("FearVignette", root);
    Group(fear, 0);
    auto* fearVignette = fear.AddComponent<FearVignette>();
    fearVignette->_baseImage = &Layer("Base", fear.transform());
    // Both layers get the same alpha from _effectCurve; the net layer below is kept apart because
    // it follows a curve of its own.
    for (int i = 0; i < 2; ++i) {
        fearVignette->_rawImages.emplace_back(&Layer("Layer" + std::to_string(i), fear.transform()));
    }
    fearVignette->_netImage = &Layer("Net", fear.transform());

    Engine::GameObject& root_ = Stretched("RootVignette", root);
    Group(root_, 0);
    auto* rootVignette = root_.AddComponent<RootVignette>();
    rootVignette->_baseVignette = &Layer("Base", root_.transform());
    rootVignette->_rootVignette = &Layer("Roots", root_.transform());

    Engine::GameObject& silence = Stretched("SilenceVignette", root);
    Group(silence, 0);
    auto* silenceVignette = silence.AddComponent<SilenceVignette>();
    silenceVignette->_base = &Layer("Base", silence.transform());
    Engine::GameObject& left = Stretched("Left", silence.transform());
    Engine::GameObject& right = Stretched("Right", silence.transform());
    // Place moves these two parents, and the pieces hang below them, so a piece added to either
    // side later moves along without further code.
    silenceVignette->_leftTransform = &Rect(left);
    silenceVignette->_rightTransform = &Rect(right);
    silenceVignette->_left.emplace_back(&Layer("Piece", left.transform()));
    silenceVignette->_right.emplace_back(&Layer("Piece", right.transform()));
    // The default movement curve is flat at 0 and would keep the halves still. This one puts them
    // 120 units out at a full share, 30 at a quarter and 0 at the end, so they close in as the
    // silence runs out.
    silenceVignette->_movementCurve = Engine::AnimationCurve::Linear(0, 0, 1, 120);

    auto& damage = Layer<Engine::Image>(DamageVignetteName, root);
    // Red with zero alpha: the tint is ready but nothing shows until the alpha is raised. This
    // overlay has no group, so the image's own colour carries the fade.
    damage.setColor({1, 0, 0, 0});
    damage.gameObject().AddComponent<DamageVignette>()->_vignetteImage = &damage;

    Engine::GameObject& pause = Stretched("PauseVignette", root);
    auto* pauseVignette = pause.AddComponent<PauseVignette>();
    pauseVignette->_baseVignette = &Layer("Base", pause.transform());
    pauseVignette->_manaVignette = &Layer("Mana", pause.transform());
    pause.AddComponent<PauseChecker>();
    pause.AddComponent<Pauser>();
}

// Builds one complete bar per call. BuildWidgets hands this function to the shield controller as
// its template, so it must not depend on state from an earlier call.
ShieldHPBar& BuildShieldBar(Engine::Transform& parent) {
    Engine::GameObject& object = Placed("ShieldHPBar", parent, {0, 0}, {80, 10});
    auto* bar = object.AddComponent<ShieldHPBar>();
    bar->_canvasGroup = &Group(object, 0);
    bar->_fillImage = &Layer<Engine::Image>("Fill", object.transform());
    bar->_healthText = Stretched("Health", object.transform()).AddComponent<Engine::Text>();
    object.AddComponent<LookAtCamera>();
    return *bar;
}

// Builds one player slot, with its parts hidden in different ways: by a group or colour alpha of
// 0, or by an inactive object. Code that shows a part has to undo the same one; raising an alpha
// does nothing for an object that is inactive.
TopHUDPlayersPanelItem& BuildTopItem(const std::string& name, Engine::Transform& parent, Engine::Vector2 at) {
    Engine::GameObject& object = Placed(name, parent, at, {90, 90});
    auto* item = object.AddComponent<TopHUDPlayersPanelItem>();
    auto& frame = Layer<PlayerStatusBasedColor>("Frame", object.transform());
    frame._player1 = {0.25F, 0.75F, 1, 1};
    frame._player2 = {0.3F, 1, 0.45F, 1};
    frame._player3 = {1, 0.85F, 0.25F, 1};
    frame._enemy3X3 = {1, 0.3F, 0.3F, 1};
    // Both enemy cases share one red, so a change to the colour above carries over here.
    frame._enemyFaa = frame._enemy3X3;
    item->_frame = &frame;
    item->Avatar = &Layer<Engine::Image>("Avatar", object.transform());
    auto* icon = object.AddComponent<PlayerIcon>();
    // The icon and the item point at the same avatar image, so a picture set through either shows
    // in both.
    icon->_icon = item->Avatar;
    icon->_border = &Layer<Engine::Image>("Border", object.transform());
    icon->_gameObject = &object;
    item->AvatarSpirit = &Layer<Engine::Image>("AvatarSpirit", object.transform());
    item->AvatarSpirit->setColor({1, 1, 1, 0});
    Engine::GameObject& resurrection = Stretched("Resurrection", object.transform());
    item->ResurrectionGroup = &Group(resurrection, 0);
    item->Resurrection = resurrection.AddComponent<Engine::Image>();
    // The fill starts empty under a group at alpha 0, so the group has to be shown before a rising
    // fill can be seen.
    item->Resurrection->setFillAmount(0);
    item->SuperSpell = &Picture("SuperSpell", object.transform(), {0, -60}, {40, 40});
    item->SuperSpell->gameObject().SetActive(false);
    item->RessurectEffect = &Layer<Engine::Image>("ResurrectEffect", object.transform());
    item->RessurectEffect->setColor({1, 1, 1, 0});
    Engine::GameObject& death = Stretched("Death", object.transform());
    item->DeathStatus = &Group(death, 0);
    death.AddComponent<Engine::Image>();
    Engine::GameObject& disconnected = Stretched("Disconnected", object.transform());
    // Switched off before the component is added, so that it does not wake without its image; it
    // stays off until the player's connection state calls for it.
    disconnected.SetActive(false);
    auto* disconnectedIcon = disconnected.AddComponent<DisconnectedIcon>();
    disconnectedIcon->_image = disconnected.AddComponent<Engine::Image>();
    item->DisconnectStatus = &disconnected;
    item->Chance = &Layer<Engine::Image>("Chance", object.transform());
    // The player's mana under the picture.
    Engine::GameObject& mana = Placed(SecondaryManaBarName, object.transform(), {0, -50}, {90, 6});
    Group(mana, 0);
    auto* manaBar = mana.AddComponent<SecondaryManaBar>();
    manaBar->_fillingImage = &Layer<Engine::Image>("ManaFill", mana.transform());
    item->SecondaryManaBar = manaBar;
    // The slot is built inactive, so a place in the row without a player shows nothing.
    object.SetActive(false);
    return *item;
}

void BuildTopPanel(Engine::Transform& root) {
    Engine::GameObject& panel = Placed(TopPanelName, root, {0, 480}, {700, 220});
    Group(panel, 0);
    auto* top = panel.AddComponent<TopHUDPlayersPanel>();
    for (int i = 0; i < TopPanelRow; ++i) {
        // Slots are 100 apart and 90 wide, which leaves a gap of 10. Index 0 gives 100 and index 1
        // gives 200; allies take the negative side and enemies the positive, so both lists run
        // from the middle outwards.
        const float x = 100.0F * static_cast<float>(i + 1);
        top->_allyItems.emplace_back(&BuildTopItem("Ally" + std::to_string(i), panel.transform(), {-x, 0}));
        top->_enemyItems.emplace_back(&BuildTopItem("Enemy" + std::to_string(i), panel.transform(), {x, 0}));
    }
}

void BuildSpiritControls(Engine::Transform& root, Engine::GameObject* controls) {
    // The button goes directly under the root with this name, because BuildOverlaysHud finds it
    // there to turn its touches back on.
    Engine::GameObject& button = Placed(SpiritHasteName, root, {700, -380}, {200, 200});
    Group(button, 0);
    // The invisible touch target.
    Engine::Image& target = *button.AddComponent<Engine::Image>();
    target.setColor({1, 1, 1, 0});
    auto* haste = button.AddComponent<SpiritHasteButton>();
    Engine::GameObject& unavailable = Stretched("Unavailable", button.transform());
    haste->_unavailableCanvasGroup = &Group(unavailable, 0);
    unavailable.AddComponent<Engine::Image>();
    haste->_fillImage = &Layer<Engine::Image>("Cooldown", button.transform());
    haste->_comingTransform = &Placed("Icon", button.transform(), {0, 0}, {120, 120}).transform();
    // The card panel of the controls gives way to the button.
    if (Engine::Transform* cards = controls ? controls->transform().Find("AbilityJoysticks") : nullptr) {
        if (auto* group = cards->gameObject().GetComponent<Engine::CanvasGroup>()) {
            haste->_hideElements.emplace_back(group);
        }
    }

    Engine::GameObject& bar = Placed(ResurrectBarName, root, {0, -300}, {400, 24});
    auto* progress = bar.AddComponent<ResurrectProgressBar>();
    progress->_canvas = &Group(bar, 0);
    progress->_progressImage = &Layer<Engine::Image>("Fill", bar.transform());
    progress->_progressImage->setFillAmount(0);
}

Indicator& BuildIndicator(const std::string& name, Engine::Transform& parent) {
    Engine::GameObject& object = Placed(name, parent, {0, 0}, {80, 80});
    // Woken once its pieces are set: the emoji leaves the arrow then.
    object.SetActive(false);
    Group(object, 0);
    Engine::Image& emoji = Picture("Emoji", object.transform(), {0, 60}, {60, 60});
    auto* indicator = object.AddComponent<Indicator>();
    indicator->Emoji = &emoji;
    indicator->ArrowImage = &Layer<Engine::Image>("Arrow", object.transform());
    Engine::GameObject& spirit = Stretched("Spirit", object.transform());
    indicator->ArrowSpiritGroup = &Group(spirit, 0);
    indicator->ArrowSpiritAvatar = &Layer<Engine::Image>("Avatar", spirit.transform());
    indicator->BlackProgressBarImage = &Layer<Engine::Image>("BlackProgress", spirit.transform());
    indicator->PogressBarImage = &Layer<Engine::Image>("Progress", spirit.transform());
    object.SetActive(true);
    return *indicator;
}

// Builds two separate sets of arrows: one for players and the airdrop, driven by IndicatorSystem,
// and one for dummies with its own system and simpler views.
void BuildIndicators(Engine::GameObject& canvas) {
    Engine::GameObject& arrows = Stretched(IndicatorsName, canvas.transform());
    // The arrows' pool lies under its own parent, which the emojis join.
    Engine::GameObject& pool = Stretched("Pool", arrows.transform());
    std::vector<Engine::Ref<Indicator>> indicators;
    for (int i = 0; i < PlayerArrows; ++i) {
        indicators.emplace_back(&BuildIndicator("Arrow" + std::to_string(i), pool.transform()));
    }
    // Shares the pool parent with the player arrows but stays out of their list, so the system can
    // reach it by its own field and never hands it to a player.
    Indicator& airdrop = BuildIndicator("AirdropArrow", pool.transform());
    auto* system = arrows.AddComponent<IndicatorSystem>();
    system->_playersIndicators = std::move(indicators);
    system->_airDropIndicator = &airdrop;
    // This is the rectangle of the whole canvas, not of the arrows' parent.
    system->_canvasTransform = &Rect(canvas);

    Engine::GameObject& dummies = Stretched("DummyIndicators", canvas.transform());
    auto* dummySystem = dummies.AddComponent<ManekenIndicatorSystem>();
    for (int i = 0; i < DummyArrows; ++i) {
        Engine::GameObject& view = Placed("DummyArrow" + std::to_string(i), dummies.transform(), {0, 0}, {60, 60});
        auto* arrow = view.AddComponent<IndicatorView>();
        arrow->ArrowImage = view.AddComponent<Engine::Image>();
        // The image is disabled rather than the object, so the view stays active and an unused
        // arrow is not drawn.
        arrow->ArrowImage->setEnabled(false);
        dummySystem->_indicators.emplace_back(arrow);
    }
}

// Builds the two sticks that need nothing from outside first and the movement stick's view last,
// since that part is left out when the controls have no stick.
void BuildSticks(Engine::Transform& root, Engine::GameObject* controls) {
    // The quick-chat wheel's stick.
    Engine::GameObject& chat = Placed("QuickChatStick", root, {-700, 0}, {240, 240});
    // Kept inactive while the pieces are made and wired, so the joystick wakes with its references
    // already set.
    chat.SetActive(false);
    // Its own area takes the touches.
    chat.AddComponent<Engine::Image>()->setColor({1, 1, 1, 0});
    Engine::GameObject& handle = Placed("Handle", chat.transform(), {0, 0}, {120, 120});
    Engine::GameObject& knob = Placed("Knob", chat.transform(), {0, 0}, {60, 60});
    Engine::GameObject& arrow = Placed("Arrow", chat.transform(), {0, 0}, {40, 80});
    auto* stick = chat.AddComponent<Joystick>();
    stick->_canvasGroup = &Group(chat, 0);
    stick->_handle = &Rect(handle);
    stick->_joystick = &Rect(knob);
    stick->_arrow = &Rect(arrow);
    chat.SetActive(true);

    // The free camera's surface lies under every other control: its own canvas sorts below theirs, so only a
    // drag that starts on none of them pans the camera.
    Engine::GameObject& freeCamera = Stretched(FreeCameraName, root);
    auto* surface = freeCamera.AddComponent<Engine::Canvas>();
    // A nested canvas follows its parent's order unless it overrides sorting, so the order set
    // next would have no effect without this.
    surface->setOverrideSorting(true);
    surface->setSortingOrder(FreeCameraSortingOrder);
    // A nested canvas needs a raycaster of its own; the one on the overlay canvas does not cover
    // its graphics.
    freeCamera.AddComponent<Engine::GraphicRaycaster>();
    freeCamera.AddComponent<Engine::Image>()->setColor({1, 1, 1, 0});
    freeCamera.AddComponent<FreeCameraJoystick>();

    Engine::Transform* movement = controls ? controls->transform().Find(MovementStickName) : nullptr;
    auto* model = movement ? movement->gameObject().GetComponent<JoystickModel>() : nullptr;
    // The view is useless without a model to read, so nothing is built for it. This is the last
    // part of the function, and the return skips no other stick.
    if (!model) {
        return;
    }
    // Hangs under the movement stick of the controls, not under the overlay canvas, so it moves
    // with the stick and the touch pass in BuildOverlaysHud does not reach it.
    Engine::GameObject& look = Stretched("MovementStickView", *movement);
    // The outer group starts fully visible and the two inner ones at 0, so the stick and the arrow
    // can be shown independently of each other.
    Group(look, 1);
    Engine::GameObject& pieces = Stretched("Stick", look.transform());
    Engine::GameObject& arrowPiece = Stretched("Arrow", look.transform());
    Engine::GameObject& base = Placed("Base", pieces.transform(), {0, 0}, {200, 200});
    Engine::GameObject& top = Placed("Knob", pieces.transform(), {0, 0}, {90, 90});
    Engine::GameObject& pointer = Placed("Pointer", arrowPiece.transform(), {0, 0}, {40, 80});
    auto* view = look.AddComponent<MovementJoystickView>();
    view->_stickGroup = &Group(pieces, 0);
    view->_arrowGroup = &Group(arrowPiece, 0);
    view->_movementHandle = &Rect(base);
    view->_movementJoystickTransform = &Rect(top);
    view->_movementArrow = &Rect(pointer);
    view->_joystickModel = model;
}

void BuildWidgets(Engine::GameObject& canvas) {
    Engine::Transform& root = canvas.transform();
    Engine::GameObject& latency = Placed(BadLatencyIconName, root, {-880, 500}, {48, 48});
    auto* badLatency = latency.AddComponent<BadLatencyIconController>();
    Engine::GameObject& icon = Stretched("Icon", latency.transform());
    icon.AddComponent<Engine::Image>();
    // Only the child is switched off. The controller sits on the parent, which stays active and
    // can therefore switch the icon on again.
    icon.SetActive(false);
    badLatency->_icon = &icon;

    Engine::GameObject& distance = Placed(DistanceName, root, {-800, 440}, {200, 30});
    distance.AddComponent<DistanceMeter>()->_text = distance.AddComponent<Engine::Text>();

    auto* small = canvas.AddComponent<SmallHUDDetector>();
    // The handler keeps a Ref instead of the raw pointer and does nothing once the detector is
    // gone.
    Engine::Ref<SmallHUDDetector> detector = small;
    small->OnSmallHUDDetected.Subscribe([detector] {
        if (detector) {
            detector->SetScale(SmallHudScale);
        }
    });
    canvas.AddComponent<SceneScreenDimmingController>();
    canvas.AddComponent<CharacterSceneDataHolder>();

    Engine::GameObject& shields = Stretched("ShieldBars", root);
    auto* controller = shields.AddComponent<ShieldHPBarController>();
    controller->_shieldHPBarParent = &shields.transform();
    // The template is a function, not an object to copy: each call builds a fresh bar under the
    // parent it is given.
    controller->_shieldHPBarTemplate = [](Engine::Transform& parent) -> ShieldHPBar& { return BuildShieldBar(parent); };
}
} // namespace

// Returns the finished canvas without a parent; placing it is up to the caller. Null controls are
// accepted, and the overlays then come without the movement stick's view and with no cards for the
// spirit button to hide.
Engine::GameObject& BuildOverlaysHud(Engine::GameObject* controls) {
    Engine::GameObject& canvas = Engine::CreateUIObject(OverlaysCanvasName);
    canvas.AddComponent<Engine::Canvas>();
    canvas.AddComponent<Engine::GraphicRaycaster>();
    // The fixed offsets in the builders are chosen against this size: the latency icon at -880,
    // for example, lies 80 units inside the left edge at -960 when measured from the centre.
    Rect(canvas).setSizeDelta({1920, 1080});
    BuildVignettes(canvas.transform());
    BuildTopPanel(canvas.transform());
    BuildSpiritControls(canvas.transform(), controls);
    BuildIndicators(canvas);
    BuildSticks(canvas.transform(), controls);
    BuildWidgets(canvas);
    // The overlays lie over the whole screen: only the three touch controls take touches, the rest lets them
    // through to the controls.
    for (Engine::Graphic* graphic : canvas.GetComponentsInChildren<Engine::Graphic>(true)) {
        graphic->setRaycastTarget(false);
    }
    // A control added to the overlays that should take touches needs its name here, a place
    // directly under the canvas and a graphic on its own object.
    for (const char* control : {SpiritHasteName, "QuickChatStick", FreeCameraName}) {
        if (Engine::Transform* found = canvas.transform().Find(control)) {
            if (auto* graphic = found->gameObject().GetComponent<Engine::Graphic>()) {
                graphic->setRaycastTarget(true);
            }
        }
    }
    return canvas;
}

// Attaches the blind-spot volume and line to the aim preview and the counter effect to the avatar,
// so each lives and moves with its parent.
void AddAvatarOverlays(Engine::GameObject& avatar, Engine::GameObject& aimPreview) {
    // Its own kinematic body keeps the trigger out of the avatar's body; the preview shows it while aiming.
    Engine::GameObject& volume = Engine::GameObject::Create(BlindSpotVolumeName);
    volume.SetActive(false);
    // With false the local transform is kept as it is, so the volume sits at the preview's origin
    // instead of holding its world position.
    volume.transform().SetParent(&aimPreview.transform(), false);
    auto* body = volume.AddComponent<Engine::Rigidbody>();
    body->setIsKinematic(true);
    body->setUseGravity(false);
    auto* trigger = volume.AddComponent<Engine::SphereCollider>();
    trigger->setIsTrigger(true);
    volume.AddComponent<AimWallBlindSpotActivator>();
    // The controller gets the collider so that it can work with the volume while aiming; a preview
    // without one still gets the volume and the line.
    if (auto* preview = aimPreview.GetComponent<ArrowControllerBase>()) {
        preview->_aimCollider = trigger;
    }
    Engine::GameObject& line = Engine::GameObject::Create("BlindSpotLine");
    line.transform().SetParent(&aimPreview.transform(), false);
    line.AddComponent<Engine::LineRenderer>();
    line.AddComponent<Engine::MeshFilter>();
    // The renderer starts disabled, so the line's mesh is not drawn until it is switched on.
    line.AddComponent<Engine::MeshRenderer>()->setEnabled(false);
    line.AddComponent<WallBlindSpotDetector>();

    Engine::GameObject& counter = Engine::GameObject::Create("CounterView");
    counter.transform().SetParent(&avatar.transform(), false);
    Engine::GameObject& effect = Engine::GameObject::Create("CounterEffect");
    effect.transform().SetParent(&counter.transform(), false);
    counter.AddComponent<CounterView>()->_particleSystem = effect.AddComponent<Engine::ParticleSystem>();
}

// Gives each solid box wall a hidden shadow object with its own mesh and corner markers. The
// activator added at the end doubles as the mark of a finished wall, so a second call adds nothing
// to walls already done, and a wall with two boxes gets one shadow, from whichever box comes
// first.
void AddWallBlindSpots() {
    for (Engine::BoxCollider* box : Engine::Object::FindObjectsOfType<Engine::BoxCollider>()) {
        Engine::GameObject& wall = box->gameObject();
        if (wall.layer() != LevelConfigurator::WALL_LAYER || box->isTrigger() ||
            wall.GetComponent<WallBlindSpotActivator>()) {
            continue;
        }
        // Hidden until the aim volume touches the wall; built inactive so that it starts when first shown.
        Engine::GameObject& shadow = Engine::GameObject::Create(WallBlindSpotName);
        shadow.SetActive(false);
        shadow.transform().SetParent(&wall.transform(), false);
        // The box centre is in the wall's local space, the same space as the position of a child,
        // so no conversion is needed.
        shadow.transform().setLocalPosition(box->center());
        // The near edge, then the far one: two triangles over the four vertices.
        auto mesh = std::make_shared<Engine::Mesh>();
        mesh->SetVertices(std::vector<Engine::Vector3>(4));
        // The vertices come first because the indices refer to them. The two triangles share the
        // edge from 1 to 2 and wind the same way, so the quad faces one side as a whole.
        mesh->SetTriangles({0, 2, 1, 1, 2, 3});
        shadow.AddComponent<Engine::MeshFilter>()->setMesh(mesh);
        shadow.AddComponent<Engine::MeshRenderer>();
        auto* creator = shadow.AddComponent<WallBlindSpotCreator>();
        const Engine::Vector3 half = box->size() * 0.5F;
        // Goes round the outline, so neighbours in the list share an edge. A box of size 4, 2, 1
        // has the half size 2, 1, 0.5 and gets corners at x -2, 2, 2, -2 and z -0.5, -0.5, 0.5,
        // 0.5. Height is 0, the middle of the box.
        for (const Engine::Vector2 corner : {Engine::Vector2{-1, -1}, Engine::Vector2{1, -1}, Engine::Vector2{1, 1},
                                             Engine::Vector2{-1, 1}}) {
            Engine::GameObject& marker = Engine::GameObject::Create("Corner");
            marker.transform().SetParent(&shadow.transform(), false);
            marker.transform().setLocalPosition({corner.x * half.x, 0, corner.y * half.z});
            creator->_corners.emplace_back(&marker.transform());
        }
        // Sits on the wall, not on the shadow: the shadow is inactive at first and could not react
        // to the aim volume itself.
        wall.AddComponent<WallBlindSpotActivator>()->_wallBlindSpotCreator = &shadow;
    }
}

} // namespace VT::Hud
