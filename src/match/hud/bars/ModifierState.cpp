/*
 * Shows the most important active modifier of a health bar's player as a banner with text, image
 * and remaining time, and also the spirit bar, the offered extra ability and the ability being
 * aimed. Bind makes one record per modifier that has view properties and subscribes to its events;
 * these add records to or remove them from a list whose last entry is on display. Update refreshes
 * that entry and starts Bind again while nothing is attached. The list holds bare pointers to
 * records the lookup owns, so the two are emptied together.
 */
#include "match/hud/bars/ModifierState.h"

#include "core/lifetime/SyncListExtensions.h"
#include "data/localization/Localization.h"
#include "data/records/CardServerData.h"
#include "data/records/GameModeType.h"
#include "data/records/ModifierServerData.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/registry/RegistryData.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/arena/objectives/ObjectiveCrystals.h"
#include "match/combat/Modifier.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/hud/bars/HPBar.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/RecoverSpiritBehaviour.h"
#include "match/spells/AbilityModel.h"

#include <algorithm>
#include <charconv>

namespace VT::Hud {

using DataContainers::ModifierPriority;
using Gameplay::Model::ModifiersBehaviour;

namespace {
constexpr Engine::Color AllyBase{0, 0, 1, 1};

void SetShown(Engine::GameObject* object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

// Two lookups, from id to card and from card to its battle data; a miss in either gives a null
// sprite.
std::shared_ptr<Engine::Sprite> ButtonSpriteOf(const std::string& cardId) {
    const auto card = RegistryData::GetDataById<DataContainers::WeaponCardServerData>(cardId);
    const auto meta = card ? RecordsRegistryData::GetCardBattleMetaDataById(card->Id) : nullptr;
    return meta ? meta->ButtonSprite : nullptr;
}

// Up to seven significant digits, fractions kept, with the culture's decimal mark.
std::string GeneralSeconds(float value) {
    // General format drops trailing zeros, so 2.5 gives "2.5" and 3 gives "3"; seven digits and an
    // exponent fit well within the buffer. to_chars ignores the locale and writes a point, hence
    // the replacement: "2,5" for ru-RU.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 7);
    std::string text(buffer, result.ptr);
    if (Localization::GetCulture() == "ru-RU") {
        std::replace(text.begin(), text.end(), '.', ',');
    }
    return text;
}
} // namespace

// --- One displayed modifier

ModifierState::Data::Data(Modifier& modifier, const DataContainers::ModifierViewProperties& properties)
    : _modifier(&modifier), _properties(&properties) {}

std::string ModifierState::Data::StatusText() const {
    return Localization::GetText(_properties->TextProperties.StatusKey);
}

const DataContainers::ModifierTextData& ModifierState::Data::TextProperties() const {
    return _properties->TextProperties;
}

float ModifierState::Data::CurrentDuration() const {
    return _modifier->DurationTimer();
}

float ModifierState::Data::FullDuration() const {
    return _modifier->Duration();
}

ModifierPriority ModifierState::Data::Priority() const {
    return _properties->Priority;
}

const std::string& ModifierState::Data::ModifierId() const {
    return _modifier->Id();
}

// --- Banner

void ModifierState::Awake() {
    _gameOverHash = Engine::Animator::StringToHash("GameOver");
    _statusHash = Engine::Animator::StringToHash("Status");
    auto data = RecordsRegistryData::PlayerServerData();
    // Without player data the record type's own default serves as the time.
    _resurrectTime = data ? data->SpiritResurrectTime : DataContainers::PlayerServerData{}.SpiritResurrectTime;
}

void ModifierState::Start() {
    // Taken before Bind starts, because Bind reads the player from this bar.
    _hpBar = GetComponent<HPBar>();
    StartCoroutine(Bind());
}

void ModifierState::OnDestroy() {
    Unsubscribe();
}

// The active list points into records the lookup owns, so it must not outlive them. Clearing
// _attached lets Update bind again.
void ModifierState::Forget() {
    _activeModifiers.clear();
    _dataLookup.clear();
    _attached = false;
}

void ModifierState::Unsubscribe() {
    // The lookup's keys are bare pointers to modifiers of this component. They may be followed
    // only while it exists; once it is gone, the records are simply dropped.
    if (_modifiers) {
        for (const auto& [modifier, record] : _dataLookup) {
            modifier->OnModifierActivate.Unsubscribe({this, &ModifierState::AddModifier});
            modifier->OnModifierDeactivate.Unsubscribe({this, &ModifierState::RemoveModifier});
        }
    }
    // Has to follow the loop, which needs the lookup to find the subscriptions.
    Forget();
    if (!_player) {
        return;
    }
    // Bind reaches these subscriptions late and under conditions, so the flags tell whether there
    // is something to undo.
    if (auto* crystals = _player->GetComponent<ObjectiveCrystals>(); crystals && _crystalsBound) {
        crystals->OnExtraAbilityNext.Unsubscribe({this, &ModifierState::OnExtraAbilityNext});
        crystals->OnExtraAbilityHide.Unsubscribe({this, &ModifierState::HideExtraAbility});
    }
    auto* hand = dynamic_cast<Gameplay::Model::AbilitiesBehaviour*>(_player->AbilitiesBehaviour.Get());
    if (hand && _aimingBound) {
        hand->OnAbilityAiming().Unsubscribe({this, &ModifierState::ShowAimingAbility});
    }
}

// Runs in two stages: the modifiers are attached at once, the team extras after the match has
// started. _binding stays set throughout, so Update does not start a second run alongside this
// one.
Engine::Task<> ModifierState::Bind() {
    _binding = true;
    VT::Player* player = _hpBar ? _hpBar->Player() : nullptr;
    auto* modifiers = player ? dynamic_cast<ModifiersBehaviour*>(player->ModifiersBehaviour.Get()) : nullptr;
    // Gives up after one frame instead of looping here; Update sees neither flag set and starts a
    // new attempt.
    if (!player || !modifiers) {
        co_await Engine::NextFrame();
        _binding = false;
        co_return;
    }
    _player = player;
    _modifiers = modifiers;
    if (_modifierViewPropertiesCollection) {
        for (const auto& modifier : modifiers->Modifiers) {
            const auto* properties = _modifierViewPropertiesCollection->Item(modifier->Id());
            // Modifiers without view properties get no record and so never reach the banner. The
            // lookup check keeps one already recorded from being subscribed twice.
            if (!properties || _dataLookup.count(modifier.get())) {
                continue;
            }
            modifier->OnModifierActivate.Subscribe({this, &ModifierState::AddModifier});
            modifier->OnModifierDeactivate.Subscribe({this, &ModifierState::RemoveModifier});
            // Each record has its own allocation, so its address stays valid in _activeModifiers
            // while the lookup grows.
            _dataLookup.emplace(modifier.get(), std::make_unique<Data>(*modifier, *properties));
        }
    }
    _attached = true;
    // Modifiers already active raised their event before the subscription, so they are added by
    // hand. The loop walks a copy, which stays intact if the list changes meanwhile.
    for (Modifier* active : std::vector<Modifier*>(modifiers->ActiveModifiers)) {
        AddModifier(active, false);
    }
    while (!GameSession::Instance()) {
        co_await Engine::NextFrame();
    }
    // The instance is checked again on each pass, since the session may end while this waits.
    while (GameSession::Instance() && GameSession::Instance()->State.Get() < GameSessionState::InProgress) {
        co_await Engine::NextFrame();
    }
    co_await Engine::WaitForSeconds(TeamExtrasDelay);
    // Fetched anew after the delay, as a pointer from before the waits could be stale; _player is
    // checked again for the same reason.
    const GameSession* session = GameSession::Instance();
    if (session && session->LocalGameModeType.Get() == GameModeType::Team && _player) {
        if (auto* crystals = _player->GetComponent<ObjectiveCrystals>()) {
            crystals->OnExtraAbilityNext.Subscribe({this, &ModifierState::OnExtraAbilityNext});
            crystals->OnExtraAbilityHide.Subscribe({this, &ModifierState::HideExtraAbility});
            _crystalsBound = true;
        }
        const VT::Player* me = VT::Player::My();
        // The local player's own bar does not count as a mate's, so aiming is shown for teammates,
        // or for any player when spectating.
        const bool mate = me && me != _player.Get() && Team::Same(me, _player.Get());
        if (mate || PlayerController::Spectator()) {
            if (auto* hand = dynamic_cast<Gameplay::Model::AbilitiesBehaviour*>(_player->AbilitiesBehaviour.Get())) {
                hand->OnAbilityAiming().Subscribe({this, &ModifierState::ShowAimingAbility});
                _aimingBound = true;
            }
        }
        const bool mine = me && me == _player.Get();
        // Without a local avatar both mine and enemy are false, so a spectator gets the ally look
        // for either team.
        const bool enemy = me && !mine && !Team::Same(me, _player.Get());
        const auto look = [this](const std::shared_ptr<Engine::Sprite>& background,
                                 const std::shared_ptr<Engine::Sprite>& bar,
                                 const std::shared_ptr<Engine::Sprite>& frame) {
            if (_ghostBarBackground) {
                _ghostBarBackground->setSprite(background);
            }
            if (_ghostBar) {
                _ghostBar->setSprite(bar);
            }
            if (_ghostFrame) {
                _ghostFrame->setSprite(frame);
            }
        };
        if (mine) {
            look(_playerGhostBarBackgroundSprite, _playerGhostBarSprite, _playerGhostFrameSprite);
        } else if (enemy) {
            look(_enemyGhostBarBackgroundSprite, _enemyGhostBarSprite, _enemyGhostFrameSprite);
        } else {
            look(_allyGhostBarBackgroundSprite, _allyGhostBarSprite, _allyGhostFrameSprite);
        }
    }
    co_await Engine::NextFrame();
    _binding = false;
}

void ModifierState::AnimateStatusAdd() {
    if (_animator) {
        _animator->SetBool(_statusHash, true);
    }
}

void ModifierState::AnimateStatusRemove() {
    if (_animator) {
        _animator->SetBool(_statusHash, false);
    }
}

// Also the handler of the activation event; a modifier without a record is ignored.
void ModifierState::AddModifier(Modifier* modifier, bool isAlly) {
    const auto found = _dataLookup.find(modifier);
    if (found != _dataLookup.end()) {
        Push(*found->second, isAlly);
    }
}

void ModifierState::Push(Data& record, bool isAlly) {
    // A modifier can be reported twice, by the replay in Bind and by its event; the second report
    // changes nothing.
    if (std::find(_activeModifiers.begin(), _activeModifiers.end(), &record) != _activeModifiers.end()) {
        return;
    }
    // The last entry is the one on display. A newcomer of lower priority waits at the front and
    // leaves the banner alone, while one of equal or higher priority goes to the back and takes it
    // over.
    if (!_activeModifiers.empty() && _activeModifiers.back()->Priority() > record.Priority()) {
        _activeModifiers.insert(_activeModifiers.begin(), &record);
        return;
    }
    AnimateStatusAdd();
    _activeModifiers.push_back(&record);
    DisplayModifier(isAlly);
}

void ModifierState::RemoveModifier(Modifier* modifier) {
    const auto found = _dataLookup.find(modifier);
    if (found == _dataLookup.end()) {
        return;
    }
    std::erase(_activeModifiers, found->second.get());
    // DisplayModifier does not hide the three special backgrounds, so they are cleared here before
    // the remaining entry is drawn. This runs even if the removed modifier was a waiting one; the
    // same banner is then drawn again.
    if (_effectImage) {
        _effectImage->setEnabled(false);
    }
    if (_effectBackgroundImage) {
        _effectBackgroundImage->setEnabled(false);
    }
    SetShown(_statusBackgroundQuake.Get(), false);
    SetShown(_statusBackgroundWrath.Get(), false);
    SetShown(_statusBackgroundBlessing.Get(), false);
    if (_activeModifiers.empty()) {
        AnimateStatusRemove();
    } else {
        DisplayModifier(false);
    }
}

void ModifierState::WriteText(const IData& record) {
    if (!_effectText) {
        return;
    }
    const auto& properties = record.TextProperties();
    _effectText->setText(record.StatusText());
    // Equal colors on both upper and both lower corners make the gradient run straight down.
    Engine::VertexGradient gradient;
    gradient.topLeft = properties.Top;
    gradient.topRight = properties.Top;
    gradient.bottomLeft = properties.Bottom;
    gradient.bottomRight = properties.Bottom;
    _effectText->setColorGradient(gradient);
}

void ModifierState::DisplayModifier(bool isAlly) {
    // Needs a non-empty list: Push has just appended a record, and RemoveModifier checks first.
    const Data& record = *_activeModifiers.back();
    const auto& properties = record.TextProperties();
    WriteText(record);
    if (_effectText) {
        _effectText->setColor(isAlly ? AllyBase : Engine::Color::white);
    }
    if (_effectImage) {
        _effectImage->setSprite(properties.StatusSprite);
        _effectImage->setEnabled(true);
    }
    // Kept from the moment of display; Update divides the remaining time by it, and a duration of
    // 0 leaves the image's fill alone.
    _fullDuration = record.FullDuration();
    if (_effectBackgroundImage) {
        _effectBackgroundImage->setEnabled(properties.StatusBackgroundSprite != nullptr);
    }
    const std::string& id = record.ModifierId();
    // Three modifiers have background objects of their own; the others share one image, which was
    // enabled above only if a sprite exists for it.
    if (id == WrathId) {
        SetShown(_statusBackgroundWrath.Get(), true);
    } else if (id == QuakeId) {
        SetShown(_statusBackgroundQuake.Get(), true);
    } else if (id == BlessingId) {
        SetShown(_statusBackgroundBlessing.Get(), true);
    } else if (_effectBackgroundImage) {
        _effectBackgroundImage->setSprite(properties.StatusBackgroundSprite);
    }
}

std::string ModifierState::ShownModifierId() const {
    return _activeModifiers.empty() ? std::string() : _activeModifiers.back()->ModifierId();
}

void ModifierState::Update() {
    // The component went away while attached, so the records now point to modifiers that went with
    // it. They are dropped before anything below reads them, and the empty list leads to a new
    // Bind in this same call.
    if (_attached && !_modifiers) {
        Forget();
    }
    if (_activeModifiers.empty()) {
        if (_durationText) {
            _durationText->setText("");
        }
        if (!_attached && !_binding) {
            StartCoroutine(Bind());
        }
    } else {
        const Data& record = *_activeModifiers.back();
        WriteText(record);
        if (_effectImage && _fullDuration > 0) {
            // With 3 of 12 seconds left the image is filled to 0.25.
            _effectImage->setFillAmount(record.CurrentDuration() / _fullDuration);
        }
        if (_durationText && _durationText->gameObject().activeInHierarchy()) {
            _durationText->setText(GeneralSeconds(record.CurrentDuration()));
        }
    }
    if (VT::Player* player = _player.Get()) {
        const auto* agent = dynamic_cast<const Gameplay::Model::DamageAgent*>(player->DamageAgent.Get());
        const bool spirit = agent && agent->IsSpirit.Get();
        if (_ghostBarBackground) {
            // The ghost bar shows while the agent is a spirit and is hidden otherwise, also when
            // there is no agent.
            _ghostBarBackground->gameObject().SetActive(spirit);
        }
        const auto* recover = player->GetComponent<Gameplay::Model::RecoverSpiritBehaviour>();
        if (spirit && _ghostBar && recover && _resurrectTime > 0) {
            // The fill is the complement of the time: a ResurrectTime() of 2 with a _resurrectTime
            // of 8 gives 0.75, and 0 gives a full bar.
            _ghostBar->setFillAmount(1 - recover->ResurrectTime() / _resurrectTime);
        }
    }
    const GameSession* session = GameSession::Instance();
    // Set once and not cleared here, so the animator gets the parameter a single time. Comparing
    // with >= also catches a state that skipped PreFinished.
    if (!_gameOver && session && session->State.Get() >= GameSessionState::PreFinished) {
        _gameOver = true;
        if (_animator) {
            _animator->SetBool(_gameOverHash, true);
        }
    }
}

// Of several offered abilities the first is shown. An empty offer changes nothing; hiding is left
// to HideExtraAbility.
void ModifierState::OnExtraAbilityNext(std::vector<std::uint32_t> offered, std::uint32_t) {
    if (!offered.empty()) {
        ShowExtraAbility(offered.front());
    }
}

void ModifierState::ShowExtraAbility(std::uint32_t abilityId) {
    // An id that resolves to no ability keeps the icon as it is, shown or hidden.
    const auto* spell = SyncListExtensions::FromNetId<Gameplay::Abilities::AbilityModel>(abilityId);
    if (!spell || !_superSpell) {
        return;
    }
    _superSpell->setSprite(ButtonSpriteOf(spell->DataId.Get()));
    _superSpell->gameObject().SetActive(true);
}

void ModifierState::HideExtraAbility() {
    if (_superSpell) {
        _superSpell->gameObject().SetActive(false);
    }
}

void ModifierState::ShowAimingAbility(std::string cardId, bool show) {
    if (!_aimingAbility) {
        return;
    }
    // When hiding, the card id is not looked up and the old sprite stays on the inactive image.
    if (show) {
        _aimingAbility->setSprite(ButtonSpriteOf(cardId));
    }
    _aimingAbility->gameObject().SetActive(show);
}

} // namespace VT::Hud
