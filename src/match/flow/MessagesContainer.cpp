/*
 * Shows short match notices in a few reusable holders stacked in rows, and queues the notices that
 * find no holder free. Event handlers pack their data into a typed message and pass it to
 * AddMessage; a free MessageHolder then picks the view for that type, and the view fills in its
 * texts and icons. The holder slides in, counts down and slides out on its own, raising
 * OnStartHide and OnHided on the way. The container answers the first by closing the gap between
 * the rows and the second by showing the next queued message. IsActive ties both sides together:
 * it stays set from Show until the slide-out ends.
 */
#include "match/flow/MessagesContainer.h"

#include "core/lifetime/SyncListExtensions.h"
#include "data/localization/Localization.h"
#include "data/records/CardServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "data/registry/RegistryData.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/flow/HudText.h"
#include "match/flow/MessagesController.h"
#include "match/session/Player.h"
#include "match/spells/AbilityModel.h"

#include <algorithm>

namespace VT {

using Container = MessagesContainer;

namespace {

// Tweens the anchored x of the rectangle, as a tween of the rectangle.
Engine::TweenPtr MoveX(Engine::RectTransform& rect, float x, float duration) {
    // The tween can outlive a plain pointer to the rectangle, so both lambdas hold a Ref and test
    // it at each use.
    Engine::Ref<Engine::RectTransform> target(rect);
    auto tween = Engine::Tweens::To([target] { return target ? target->anchoredPosition().x : 0.0F; },
                                    [target](float value) {
                                        if (target) {
                                            // y is read afresh at each step, so the slide changes
                                            // x alone.
                                            target->setAnchoredPosition({value, target->anchoredPosition().y});
                                        }
                                    },
                                    x, duration);
    // The target is what lets Tweens::Kill on the rectangle find this tween in MessageHolder's
    // Show and Hide.
    tween->SetTarget(&rect);
    tween->SetLink(rect);
    return tween;
}

// The cast is unchecked. It holds because MessageHolder::ViewOf pairs each Type with the view that
// expects that message class, so a message must carry the Type of its own class.
template <class T> const T& As(const Container::BaseMessage& message) {
    return static_cast<const T&>(message);
}

} // namespace

Container::SlainMessage::SlainMessage(VT::Player* player) : BaseMessage(MessageType::Slain), Player(player) {}

void Container::Awake() {
    for (const auto& holder : _messagesHolders) {
        if (holder) {
            // Every subscription here needs its twin in OnDestroy, with the same object and
            // method.
            holder->OnStartHide.Subscribe({this, &MessagesContainer::OnMessageStartHide});
            holder->OnHided.Subscribe({this, &MessagesContainer::OnMessageHided});
        }
    }
}

void Container::OnDestroy() {
    for (const auto& holder : _messagesHolders) {
        if (holder) {
            holder->OnStartHide.Unsubscribe({this, &MessagesContainer::OnMessageStartHide});
            holder->OnHided.Unsubscribe({this, &MessagesContainer::OnMessageHided});
        }
    }
}

// Returns the first holder in row order that shows nothing, or null when all are taken. A holder
// that is still sliding out counts as taken, because IsActive drops only at the end of its slide.
MessageHolder* Container::FirstFree() const {
    for (const auto& holder : _messagesHolders) {
        if (holder && !holder->IsActive) {
            return holder.Get();
        }
    }
    return nullptr;
}

void Container::AddMessage(MessagePtr message) {
    if (!message) {
        return;
    }
    if (MessageHolder* holder = FirstFree()) {
        // The views read the message during this call and the holder keeps only its Type, so the
        // message need not live on afterwards.
        holder->Show(*message);
        return;
    }
    // A curse hint jumps ahead of everything that waits; the other types keep their order of
    // arrival. With A and B queued, a hint gives hint, A, B.
    if (message->Type == MessageType::CurseHint) {
        _messagesQueue.insert(_messagesQueue.begin(), std::move(message));
    } else {
        _messagesQueue.push_back(std::move(message));
    }
}

// Closes the gap as soon as a holder begins to leave. The rows lie at y 0, -125 and -250: when the
// first leaves, the second moves to 0 and the third to -125; when the second leaves, only the
// third moves. The leaving holder then goes to the back of the list, so that list order keeps
// matching row order.
void Container::OnMessageStartHide(MessageHolder* holder) {
    const auto at = std::ranges::find_if(_messagesHolders, [holder](const auto& h) { return h.Get() == holder; });
    if (at == _messagesHolders.end()) {
        return;
    }
    const auto index = at - _messagesHolders.begin();
    const auto move = [this](std::size_t i, float y) {
        // The bounds and null tests let the list have fewer than three holders or empty entries.
        if (i < _messagesHolders.size() && _messagesHolders[i]) {
            _messagesHolders[i]->MoveTo(y);
        }
    };
    if (index == 0) {
        move(1, 0);
        move(2, -125);
    } else if (index == 1) {
        move(2, -125);
    } else {
        return;
    }
    // The reference is copied first, because erase invalidates the iterator it is read through.
    Engine::Ref<MessageHolder> moved = *at;
    _messagesHolders.erase(at);
    _messagesHolders.push_back(moved);
}

void Container::OnMessageHided(MessageHolder* holder) {
    // The holder goes to the third row before the queue is looked at, so a message shown in it
    // next comes in from there.
    holder->SetPos(-250);
    if (_messagesQueue.empty()) {
        return;
    }
    // The holder clears IsActive before it raises OnHided, so FirstFree has at least that one to
    // give to the front of the queue.
    MessagePtr next = _messagesQueue.front();
    _messagesQueue.erase(_messagesQueue.begin());
    if (MessageHolder* free = FirstFree()) {
        free->Show(*next);
    }
}

void Container::OnGotCurseModifier() {
    AddMessage(std::make_shared<BaseMessage>(MessageType::CurseHint));
}

void Container::OnPlayerSlain(VT::Player* player) {
    AddMessage(std::make_shared<SlainMessage>(player));
}

// Keeps a single hit counter going instead of stacking notices. A counter still in the queue gets
// the new numbers in place; otherwise one on screen is refreshed; only when neither exists is a
// message added. The numbers replace the old ones and are not summed.
void Container::OnUpdateHitCounter(int hitCount, int damageCount) {
    for (const MessagePtr& queued : _messagesQueue) {
        if (queued->Type == MessageType::HitCounter) {
            auto& hits = static_cast<HitCounterMessage&>(*queued);
            hits.HitCount = hitCount;
            hits.DamageCount = damageCount;
            return;
        }
    }
    auto message = std::make_shared<HitCounterMessage>(hitCount, damageCount);
    for (const auto& holder : _messagesHolders) {
        // A holder already sliding out is passed over, since its new numbers would vanish with it;
        // the update then becomes a message of its own.
        if (holder && holder->IsActive && holder->MessageType == MessageType::HitCounter && !holder->IsHiding) {
            holder->UpdateValues(*message);
            return;
        }
    }
    AddMessage(message);
}

void Container::OnQuestComplete(const std::string& questName, std::shared_ptr<Engine::Sprite> icon) {
    AddMessage(std::make_shared<QuestMessage>(questName, std::move(icon)));
}

void Container::ShowMultiKillMessage(int attackerKillCount) {
    AddMessage(std::make_shared<MultiKillMessage>(attackerKillCount));
}

void Container::OnRuneAppear() {
    AddMessage(std::make_shared<RuneInfoMessage>(false, "", ""));
}

void Container::OnRuneTaken(const std::string& runeId, const std::string& captorName) {
    AddMessage(std::make_shared<RuneInfoMessage>(true, runeId, captorName));
}

void Container::OnGroundFall(int hexIndex) {
    AddMessage(std::make_shared<VoidtideInfoMessage>(hexIndex));
}

void Container::OnStartSpawnAirdrop() {
    AddMessage(std::make_shared<AirdropInfoMessage>(false));
}

void Container::OnEndSpawnAirdrop() {
    AddMessage(std::make_shared<AirdropInfoMessage>(true));
}

void Container::OnPickupManasphere(const std::string& captorName) {
    AddMessage(std::make_shared<ManasphereInfoMessage>(captorName));
}

void Container::OnAppearinHealthPack() {
    // The captor's name stays empty here, as the view reads it only for Claimed.
    AddMessage(std::make_shared<HealthPackInfoMessage>(InfoType::Appearin, ""));
}

void Container::OnAppearedHealthPack() {
    AddMessage(std::make_shared<HealthPackInfoMessage>(InfoType::Appeared, ""));
}

void Container::OnPickHealthPack(const std::string& captorName) {
    AddMessage(std::make_shared<HealthPackInfoMessage>(InfoType::Claimed, captorName));
}

// Resolves the network id to the ability and then to its card, and drops the notice if a step
// fails. The message carries only the card's id and the nickname, so it can wait in the queue
// without needing the ability again.
void Container::OnGotSuperSpell(VT::Player* player, std::uint32_t abilityId) {
    const auto* spell = SyncListExtensions::FromNetId<Gameplay::Abilities::AbilityModel>(abilityId);
    if (!spell || !player) {
        return;
    }
    const auto card = RegistryData::GetDataById<DataContainers::WeaponCardServerData>(spell->DataId.Get());
    if (!card) {
        return;
    }
    AddMessage(std::make_shared<SuperSpellInfoMessage>(card->Id, player->Nickname()));
}

void SlainMessageController::Show(const Container::BaseMessage& message) {
    // The message may have waited in the queue, so the player is fetched and tested at the time of
    // showing.
    VT::Player* player = As<Container::SlainMessage>(message).Player.Get();
    if (player && _avatar) {
        const auto avatars = RecordsRegistryData::AvatarList();
        _avatar->setSprite(avatars ? avatars->GetAvatar(player->AvatarId.Get()) : nullptr);
    }
    if (player && _text) {
        // The own player is tested before the side, so that their death gets its own line and not
        // the one for allies.
        if (player == Player::My()) {
            _text->setText(Localization::GetText("HUD_KILLFEED_YOUDEAD"));
        } else if (MessagesController::OnMySide(player)) {
            _text->setText(Localization::GetText("HUD_KILLFEED_ALLYDEAD"));
        }
    }
    gameObject().SetActive(true);
}

void HitCounterMessageController::Show(const Container::BaseMessage& message) {
    const auto& hits = As<Container::HitCounterMessage>(message);
    if (_hitCountText) {
        _hitCountText->setText(std::to_string(hits.HitCount));
    }
    if (_damageCountText) {
        _damageCountText->setText(std::to_string(hits.DamageCount) + " " +
                                  Localization::GetText("HUD_HITCOUNTER_DAMAGE"));
    }
    gameObject().SetActive(true);
}

void QuestMessageController::Show(const Container::BaseMessage& message) {
    const auto& quest = As<Container::QuestMessage>(message);
    if (_icon) {
        _icon->setSprite(quest.QuestIcon);
    }
    if (_nameText) {
        _nameText->setText(quest.QuestName);
    }
    gameObject().SetActive(true);
}

void MultiKillMessageController::Show(const Container::BaseMessage& message) {
    const int kills = As<Container::MultiKillMessage>(message).KillCount;
    // Each object is set on or off by exact count, so 3 kills turn on _tripleKill and turn the
    // other three off.
    SetActive(_doubleKill, kills == 2);
    SetActive(_tripleKill, kills == 3);
    SetActive(_quadKill, kills == 4);
    SetActive(_pentaKill, kills == 5);
    gameObject().SetActive(true);
}

void MultiKillMessageController::Hide() {
    for (const auto& object : {_doubleKill, _tripleKill, _quadKill, _pentaKill}) {
        SetActive(object, false);
    }
    MessageView::Hide();
}

void RuneInfoMessageController::Show(const Container::BaseMessage& message) {
    const auto& rune = As<Container::RuneInfoMessage>(message);
    SetActive(_runeAppearContent, !rune.IsClaimed);
    SetActive(_runeClaimedContent, rune.IsClaimed);
    if (!rune.IsClaimed) {
        if (_runeIcon) {
            // The announcement names no rune yet, so it uses one fixed icon.
            _runeIcon->setSprite(_purpleRune);
        }
    } else {
        if (_captorName) {
            _captorName->setText(HudText::Format(Localization::GetText("HUD_KILLFEED_CLAIMED"), rune.CaptorName));
        }
        // Key holds the text already localized, not the localization key. The table is built at
        // each claim, so the texts come from the localization as it is at that moment.
        struct Entry {
            std::vector<std::string_view> Ids;
            std::string Key;
            std::shared_ptr<Engine::Sprite> Sprite;
        };
        // Several ids can share one name and icon: "300017" and "300050" both give the
        // HUD_RUNE_VITALITY text with _greenRune. The ids are compared as whole strings.
        const std::vector<Entry> table = {
            {{"300028", "300052"}, Localization::GetText("HUD_RUNE_RAGE"), _redRune},
            {{"300017", "300050"}, Localization::GetText("HUD_RUNE_VITALITY"), _greenRune},
            {{"300014"}, Localization::GetText("HUD_RUNE_SWIFTNESS"), _greenRune},
            {{"300021", "300051"}, Localization::GetText("HUD_RUNE_MYSTERY"), _blueRune},
        };
        for (const Entry& entry : table) {
            if (std::ranges::find(entry.Ids, rune.RuneId) == entry.Ids.end()) {
                continue;
            }
            if (_runeName) {
                _runeName->setText(entry.Key);
            }
            if (_runeIcon) {
                _runeIcon->setSprite(entry.Sprite);
            }
            break;
        }
    }
    gameObject().SetActive(true);
}

void RuneInfoMessageController::Hide() {
    SetActive(_runeClaimedContent, false);
    SetActive(_runeAppearContent, false);
    MessageView::Hide();
}

void VoidtideMessageController::Show(const Container::BaseMessage& message) {
    const int level = As<Container::VoidtideInfoMessage>(message).VoidtideLvl;
    // The level counts from zero while the objects count from one: level 0 turns on _voidtide1 and
    // level 2 turns on _voidtide3.
    SetActive(_voidtide1, level == 0);
    SetActive(_voidtide2, level == 1);
    SetActive(_voidtide3, level == 2);
    gameObject().SetActive(true);
}

void VoidtideMessageController::Hide() {
    for (const auto& object : {_voidtide1, _voidtide2, _voidtide3}) {
        SetActive(object, false);
    }
    MessageView::Hide();
}

// Turns on one content and does not turn off the other. That relies on MessageHolder::Show hiding
// all views before it shows one.
void AirdropInfoMessageController::Show(const Container::BaseMessage& message) {
    if (As<Container::AirdropInfoMessage>(message).IsAppeared) {
        SetActive(_appearedContent, true);
    } else {
        if (_appearinTimeText) {
            // The announced time is this view's own _appearinTime setting; the message carries
            // none.
            _appearinTimeText->setText(
                HudText::Format(Localization::GetText("HUD_KILLFEED_INC"), std::to_string(_appearinTime)));
        }
        SetActive(_appearinContent, true);
    }
    gameObject().SetActive(true);
}

void AirdropInfoMessageController::Hide() {
    SetActive(_appearedContent, false);
    SetActive(_appearinContent, false);
    MessageView::Hide();
}

// As with the airdrop, each case only turns its content on and counts on the Hide that came before
// to have cleared the rest.
void HealthPackMessageController::Show(const Container::BaseMessage& message) {
    const auto& pack = As<Container::HealthPackInfoMessage>(message);
    switch (pack.HealthPackInfoType) {
    case Container::InfoType::Claimed:
        if (_captorName) {
            _captorName->setText(HudText::Format(Localization::GetText("HUD_KILLFEED_CLAIMED"), pack.CaptorName));
        }
        SetActive(_claimedContent, true);
        break;
    case Container::InfoType::Appeared:
        SetActive(_appearedContent, true);
        break;
    case Container::InfoType::Appearin:
        if (_appearinTimeText) {
            _appearinTimeText->setText(
                HudText::Format(Localization::GetText("HUD_KILLFEED_INC"), std::to_string(_appearinTime)));
        }
        SetActive(_appearinContent, true);
        break;
    }
    gameObject().SetActive(true);
}

void HealthPackMessageController::Hide() {
    for (const auto& object : {_appearinContent, _appearedContent, _claimedContent}) {
        SetActive(object, false);
    }
    MessageView::Hide();
}

void ManasphereMessageController::Show(const Container::BaseMessage& message) {
    if (_captorName) {
        _captorName->setText(HudText::Format(Localization::GetText("HUD_KILLFEED_CLAIMED"),
                                             As<Container::ManasphereInfoMessage>(message).CaptorName));
    }
    gameObject().SetActive(true);
}

void SuperSpellMessageController::Show(const Container::BaseMessage& message) {
    const auto& spell = As<Container::SuperSpellInfoMessage>(message);
    if (_spellIcon) {
        const auto meta = RecordsRegistryData::GetCardBattleMetaDataById(spell.SpellId);
        // A card without battle metadata clears the icon, so the one from an earlier notice does
        // not stay.
        _spellIcon->setSprite(meta ? meta->ButtonSprite : nullptr);
    }
    if (_claimedText) {
        _claimedText->setText(
            HudText::Format(Localization::GetText("HUD_BIGNOTIFY_SUPERSPELL_CLAIM"), spell.CaptorName));
    }
    gameObject().SetActive(true);
}

void MessageHolder::Awake() {
    if (_canvasGroup) {
        // The cast gives null when the group's transform is no RectTransform; Show and Hide then
        // work without the slide.
        _container = dynamic_cast<Engine::RectTransform*>(&_canvasGroup->transform());
    }
}

// The holder's own rectangle carries the row height, while _container carries the sideways slide.
// With the canvas group on an object of its own, killing the tweens of one leaves the other's
// running.
Engine::RectTransform* MessageHolder::Rect() const {
    return dynamic_cast<Engine::RectTransform*>(&transform());
}

// Show hides whatever is listed here, so a new view must be added both here and in ViewOf, or it
// would stay visible under later messages. Entries may be null.
std::vector<MessageView*> MessageHolder::Views() const {
    return {_slain.Get(),          _hitCounter.Get(),    _questComplete.Get(), _multiKill.Get(),
            _runeInfo.Get(),       _voidtideInfo.Get(),  _airdropInfo.Get(),   _healthPackInfo.Get(),
            _manasphereInfo.Get(), _superSpellInfo.Get()};
}

MessageView* MessageHolder::ViewOf(MessagesContainer::MessageType type) const {
    using Type = MessagesContainer::MessageType;
    switch (type) {
    case Type::Slain:
        return _slain.Get();
    case Type::HitCounter:
        return _hitCounter.Get();
    case Type::QuestComplete:
        return _questComplete.Get();
    case Type::MultiKill:
        return _multiKill.Get();
    case Type::RuneInfo:
        return _runeInfo.Get();
    case Type::VoidtideInfo:
        return _voidtideInfo.Get();
    case Type::AirdropInfo:
        return _airdropInfo.Get();
    case Type::SuperSpellInfo:
        return _superSpellInfo.Get();
    case Type::HealthPackInfo:
        return _healthPackInfo.Get();
    case Type::ManasphereInfo:
        return _manasphereInfo.Get();
    // The curse hint has no view; Show turns on the plain _curseHint object for it.
    case Type::CurseHint:
        break;
    }
    return nullptr;
}

// Reuses the holder for a new message: clears what it showed before, fills the matching view, then
// slides and fades it in. The caller should pick a holder that is not active, as FirstFree does.
void MessageHolder::Show(const MessagesContainer::BaseMessage& message) {
    IsActive = true;
    IsHiding = false;
    if (_canvasGroup) {
        // The group is made invisible first, so the switch of views and the jump to the start of
        // the slide are not seen.
        _canvasGroup->setAlpha(0);
    }
    if (_curseHint) {
        _curseHint->SetActive(false);
    }
    for (MessageView* view : Views()) {
        if (view) {
            view->Hide();
        }
    }
    MessageType = message.Type;
    if (message.Type == MessagesContainer::MessageType::CurseHint) {
        if (_curseHint) {
            _curseHint->SetActive(true);
        }
    } else if (MessageView* view = ViewOf(message.Type)) {
        view->Show(message);
    }
    if (Engine::RectTransform* body = _container.Get()) {
        // A slide left over from before would go on writing x against the new one, so it is killed
        // before the start position is set.
        Engine::Tweens::Kill(body);
        body->setAnchoredPosition({_showOffset, 0});
        Engine::Ref<MessageHolder> self(this);
        MoveX(*body, 0, 0.25F)->OnComplete([self] {
            if (self) {
                // The countdown starts only after the slide-in, so the message rests in place for
                // the full _showTime, with 0.25 s of sliding on either side.
                self->_showTimer = self->_showTime;
            }
        });
    } else {
        _showTimer = _showTime;
    }
    if (_canvasGroup) {
        Engine::Tweens::FadeTo(*_canvasGroup, 1, 0.2F);
    }
}

void MessageHolder::UpdateValues(const MessagesContainer::HitCounterMessage& message) {
    // Each update restarts the full time, so a counter stays up for as long as hits keep coming
    // within _showTime of each other.
    _showTimer = _showTime;
    if (_hitCounter) {
        _hitCounter->Show(message);
    }
}

void MessageHolder::FixedUpdate() {
    // Zero or less means that no countdown runs. Hide is therefore called once, on the step that
    // crosses zero: a _showTime of 0.5 with steps of 0.02 takes about 25 steps. _showTime must be
    // above zero, or the holder would never hide.
    if (_showTimer <= 0) {
        return;
    }
    _showTimer -= Engine::Time::fixedDeltaTime();
    if (_showTimer <= 0) {
        Hide();
    }
}

void MessageHolder::Hide() {
    // Set before the event and the slide, so that hit updates from here on skip this holder, while
    // IsActive still keeps new messages out of it.
    IsHiding = true;
    OnStartHide.Invoke(this);
    if (_canvasGroup) {
        // The fade takes 0.2 s and the slide 0.25 s, so with a slide the fade is over before the
        // holder is freed for the next message.
        Engine::Tweens::FadeTo(*_canvasGroup, 0, 0.2F);
    }
    Engine::Ref<MessageHolder> self(this);
    const auto done = [self] {
        if (self) {
            // IsActive must drop before OnHided is raised: the container looks for a free holder
            // inside that event and may call Show on this one before Invoke returns.
            self->IsActive = false;
            self->OnHided.Invoke(self.Get());
        }
    };
    if (Engine::RectTransform* body = _container.Get()) {
        Engine::Tweens::Kill(body);
        MoveX(*body, _showOffset, 0.25F)->OnComplete(done);
    } else {
        // With nothing to slide, the holder is freed at once, within this call.
        done();
    }
}

void MessageHolder::MoveTo(float y) {
    Engine::RectTransform* rect = Rect();
    if (!rect) {
        return;
    }
    // Rows can shift again within the 0.3 s of a move, so the earlier move is killed and the new
    // one starts from wherever the holder is.
    Engine::Tweens::Kill(rect);
    Engine::Tweens::AnchorPosTo(*rect, {rect->anchoredPosition().x, y}, 0.3F);
}

void MessageHolder::SetPos(float y) {
    if (Engine::RectTransform* rect = Rect()) {
        rect->setAnchoredPosition({rect->anchoredPosition().x, y});
    }
}

} // namespace VT
