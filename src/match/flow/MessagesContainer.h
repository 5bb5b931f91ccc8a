/*
 * Carries one announcement from the match to the screen. A shared BaseMessage record goes in
 * through AddMessage, and its Type tells which kind it is, so a holder can pick the matching view.
 * Views receive the record by its base type and fill their own texts and images from it. A holder
 * keeps the timing state for its slot and signals the start and the end of hiding through two
 * events, whose signatures match the container's two private handlers.
 */
#pragma once

// The event feed's display: the message records, the container of three slots with its waiting queue, the
// holder that slides one message in and out, and the views that render one kind each.

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class Image;
class RectTransform;
class Sprite;
class Text;
} // namespace Engine

namespace VT {

class Player;
// Declared ahead because the two classes need each other: the container keeps references to
// holders, while the holder's members use types nested in the container.
class MessageHolder;

class MessagesContainer : public Engine::MonoBehaviour {
public:
    // The values are fixed explicitly, so inserting a kind in the middle would mean renumbering. A
    // new kind also needs a view, a reference on MessageHolder and a place in Views and ViewOf.
    enum class MessageType : std::int32_t {
        CurseHint = 0,
        Slain = 1,
        HitCounter = 2,
        QuestComplete = 3,
        MultiKill = 4,
        RuneInfo = 5,
        VoidtideInfo = 6,
        AirdropInfo = 7,
        SuperSpellInfo = 8,
        HealthPackInfo = 9,
        ManasphereInfo = 10,
    };
    // Used by the health pack message, which has three stages; the rune and airdrop messages have
    // two and use a bool instead.
    enum class InfoType : std::int32_t { Appearin = 0, Appeared = 1, Claimed = 2 };

    // The virtual destructor makes the records polymorphic, so code that holds only the base can
    // cast back to the derived record. Type must agree with the derived class, which is why the
    // derived constructors with a body here set it themselves.
    struct BaseMessage {
        // Public, so a kind without data of its own, such as CurseHint, can be a plain
        // BaseMessage.
        explicit BaseMessage(MessageType type) : Type(type) {}
        virtual ~BaseMessage() = default;
        MessageType Type;
    };
    struct SlainMessage : BaseMessage {
        explicit SlainMessage(VT::Player* player);
        // The member hides the class name inside this struct, which is why the type is written as
        // VT::Player. It is a Ref because the message may wait in the queue; check it before use.
        Engine::Ref<VT::Player> Player;
    };
    struct HitCounterMessage : BaseMessage {
        HitCounterMessage(int hits, int damage)
            : BaseMessage(MessageType::HitCounter), HitCount(hits), DamageCount(damage) {}
        int HitCount;
        int DamageCount;
    };
    struct QuestMessage : BaseMessage {
        // Takes both values by copy and moves them in, so a caller that is done with its string or
        // sprite can move it through without another copy.
        QuestMessage(std::string name, std::shared_ptr<Engine::Sprite> icon)
            : BaseMessage(MessageType::QuestComplete), QuestName(std::move(name)), QuestIcon(std::move(icon)) {}
        std::string QuestName;
        // Shared ownership keeps the sprite alive for as long as the message is queued or shown.
        std::shared_ptr<Engine::Sprite> QuestIcon;
    };
    struct MultiKillMessage : BaseMessage {
        explicit MultiKillMessage(int kills) : BaseMessage(MessageType::MultiKill), KillCount(kills) {}
        // The controller sends counts from 2 upwards and sets no upper limit.
        int KillCount;
    };
    struct RuneInfoMessage : BaseMessage {
        RuneInfoMessage(bool claimed, std::string runeId, std::string captor)
            : BaseMessage(MessageType::RuneInfo), IsClaimed(claimed), RuneId(std::move(runeId)),
              CaptorName(std::move(captor)) {}
        // Chooses between the two contents of the rune view. The appearance event brings no rune
        // id or captor, so those fields matter only when this is true.
        bool IsClaimed;
        std::string RuneId;
        std::string CaptorName;
    };
    struct VoidtideInfoMessage : BaseMessage {
        explicit VoidtideInfoMessage(int level) : BaseMessage(MessageType::VoidtideInfo), VoidtideLvl(level) {}
        int VoidtideLvl;
    };
    struct AirdropInfoMessage : BaseMessage {
        explicit AirdropInfoMessage(bool appeared) : BaseMessage(MessageType::AirdropInfo), IsAppeared(appeared) {}
        bool IsAppeared;
    };
    struct HealthPackInfoMessage : BaseMessage {
        HealthPackInfoMessage(InfoType type, std::string captor)
            : BaseMessage(MessageType::HealthPackInfo), HealthPackInfoType(type), CaptorName(std::move(captor)) {}
        // Selects one of the view's three contents; the captor has a meaning only for Claimed.
        InfoType HealthPackInfoType;
        std::string CaptorName;
    };
    struct ManasphereInfoMessage : BaseMessage {
        explicit ManasphereInfoMessage(std::string captor)
            : BaseMessage(MessageType::ManasphereInfo), CaptorName(std::move(captor)) {}
        std::string CaptorName;
    };
    struct SuperSpellInfoMessage : BaseMessage {
        SuperSpellInfoMessage(std::string spellId, std::string captor)
            : BaseMessage(MessageType::SuperSpellInfo), SpellId(std::move(spellId)), CaptorName(std::move(captor)) {}
        std::string SpellId;
        std::string CaptorName;
    };
    using MessagePtr = std::shared_ptr<BaseMessage>;

    // Top to bottom; the order changes as holders are recycled.
    std::vector<Engine::Ref<MessageHolder>> _messagesHolders;
    // A read-only reference to the live vector, not a snapshot: adding or removing a message can
    // invalidate iterators taken from it.
    const std::vector<MessagePtr>& Queue() const { return _messagesQueue; }

    void OnGotCurseModifier();
    // The controller calls this only with a player it has found, never with null.
    void OnPlayerSlain(Player* player);
    void OnUpdateHitCounter(int hitCount, int damageCount);
    void OnQuestComplete(const std::string& questName, std::shared_ptr<Engine::Sprite> icon);
    void ShowMultiKillMessage(int attackerKillCount);
    void OnRuneAppear();
    // The controller passes the id of the modifier the rune gives as runeId, and the taker's
    // nickname as captorName.
    void OnRuneTaken(const std::string& runeId, const std::string& captorName);
    void OnGroundFall(int hexIndex);
    void OnStartSpawnAirdrop();
    void OnEndSpawnAirdrop();
    void OnPickupManasphere(const std::string& captorName);
    void OnAppearinHealthPack();
    void OnAppearedHealthPack();
    void OnPickHealthPack(const std::string& captorName);
    // The ability comes as a number, while SuperSpellInfoMessage holds its spell id as text.
    void OnGotSuperSpell(Player* player, std::uint32_t abilityId);
    // Takes a share of the message, so the caller need not keep it alive while it waits.
    void AddMessage(MessagePtr message);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Both handlers take the holder that raised the event, so one pair can serve all slots.
    void OnMessageStartHide(MessageHolder* holder);
    void OnMessageHided(MessageHolder* holder);
    MessageHolder* FirstFree() const;

    // Messages are held by base pointer so that all kinds can wait in one list.
    std::vector<MessagePtr> _messagesQueue;
};

// One kind's view on a holder.
class MessageView : public Engine::MonoBehaviour {
public:
    // The argument arrives as the base type, so an override has to cast it to its own record. It
    // must be given a message of its own kind; ViewOf is the lookup from kind to view.
    virtual void Show(const MessagesContainer::BaseMessage& message) = 0;
    // Enough for views whose parts are always shown together. The views that switch between
    // alternative content objects override it.
    virtual void Hide() { gameObject().SetActive(false); }

protected:
    MessageView() = default;
    // Accepts an empty reference and does nothing, so a view with an unassigned content object
    // still works.
    static void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
        if (object) {
            object->SetActive(active);
        }
    }
};

class SlainMessageController : public MessageView {
public:
    Engine::Ref<Engine::Image> _avatar;
    Engine::Ref<Engine::Text> _text;
    void Show(const MessagesContainer::BaseMessage& message) override;
};

class HitCounterMessageController : public MessageView {
public:
    Engine::Ref<Engine::Text> _hitCountText;
    Engine::Ref<Engine::Text> _damageCountText;
    void Show(const MessagesContainer::BaseMessage& message) override;
};

class QuestMessageController : public MessageView {
public:
    Engine::Ref<Engine::Image> _icon;
    Engine::Ref<Engine::Text> _nameText;
    void Show(const MessagesContainer::BaseMessage& message) override;
};

class MultiKillMessageController : public MessageView {
public:
    // One object per streak size, so showing one means the other three have to be off. Hide is
    // overridden for the same reason.
    Engine::Ref<Engine::GameObject> _doubleKill;
    Engine::Ref<Engine::GameObject> _tripleKill;
    Engine::Ref<Engine::GameObject> _quadKill;
    Engine::Ref<Engine::GameObject> _pentaKill;
    void Show(const MessagesContainer::BaseMessage& message) override;
    void Hide() override;
};

class RuneInfoMessageController : public MessageView {
public:
    Engine::Ref<Engine::Image> _runeIcon;
    Engine::Ref<Engine::Text> _runeName;
    Engine::Ref<Engine::Text> _captorName;
    // The appear and claimed contents are alternatives chosen by IsClaimed.
    Engine::Ref<Engine::GameObject> _runeAppearContent;
    Engine::Ref<Engine::GameObject> _runeClaimedContent;
    std::shared_ptr<Engine::Sprite> _redRune;
    std::shared_ptr<Engine::Sprite> _greenRune;
    std::shared_ptr<Engine::Sprite> _blueRune;
    std::shared_ptr<Engine::Sprite> _purpleRune;
    void Show(const MessagesContainer::BaseMessage& message) override;
    void Hide() override;
};

class VoidtideMessageController : public MessageView {
public:
    // One object per level, chosen by the message's VoidtideLvl.
    Engine::Ref<Engine::GameObject> _voidtide1;
    Engine::Ref<Engine::GameObject> _voidtide2;
    Engine::Ref<Engine::GameObject> _voidtide3;
    void Show(const MessagesContainer::BaseMessage& message) override;
    void Hide() override;
};

class AirdropInfoMessageController : public MessageView {
public:
    Engine::Ref<Engine::GameObject> _appearedContent;
    Engine::Ref<Engine::GameObject> _appearinContent;
    Engine::Ref<Engine::Text> _appearinTimeText;
    // A whole number for the countdown text; it is a setting of the view, as the message carries
    // no time.
    int _appearinTime = 16;
    void Show(const MessagesContainer::BaseMessage& message) override;
    void Hide() override;
};

class HealthPackMessageController : public MessageView {
public:
    // Three alternatives, one for each InfoType value.
    Engine::Ref<Engine::GameObject> _appearinContent;
    Engine::Ref<Engine::GameObject> _appearedContent;
    Engine::Ref<Engine::GameObject> _claimedContent;
    Engine::Ref<Engine::Text> _captorName;
    Engine::Ref<Engine::Text> _appearinTimeText;
    int _appearinTime = 8;
    void Show(const MessagesContainer::BaseMessage& message) override;
    void Hide() override;
};

class ManasphereMessageController : public MessageView {
public:
    Engine::Ref<Engine::Text> _captorName;
    void Show(const MessagesContainer::BaseMessage& message) override;
};

class SuperSpellMessageController : public MessageView {
public:
    Engine::Ref<Engine::Image> _spellIcon;
    Engine::Ref<Engine::Text> _claimedText;
    void Show(const MessagesContainer::BaseMessage& message) override;
};

// One slot of a container: slides a message in, keeps it for its show time, slides it out.
class MessageHolder : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    // A bare object rather than a MessageView, because the curse hint has no values to fill in. It
    // therefore cannot be among the pointers Views returns, and showing or hiding it needs its own
    // step.
    Engine::Ref<Engine::GameObject> _curseHint;
    Engine::Ref<SlainMessageController> _slain;
    Engine::Ref<HitCounterMessageController> _hitCounter;
    Engine::Ref<QuestMessageController> _questComplete;
    Engine::Ref<MultiKillMessageController> _multiKill;
    Engine::Ref<RuneInfoMessageController> _runeInfo;
    Engine::Ref<VoidtideMessageController> _voidtideInfo;
    Engine::Ref<AirdropInfoMessageController> _airdropInfo;
    Engine::Ref<HealthPackMessageController> _healthPackInfo;
    Engine::Ref<ManasphereMessageController> _manasphereInfo;
    Engine::Ref<SuperSpellMessageController> _superSpellInfo;
    // Compared with the timer that runs in FixedUpdate, so its precision is one physics step.
    float _showTime = 3;
    float _showOffset = -670;

    bool IsActive = false;
    bool IsHiding = false;
    // Starts as CurseHint, which is a real kind and not a marker for an empty slot, so read it
    // together with IsActive.
    MessagesContainer::MessageType MessageType = MessagesContainer::MessageType::CurseHint;
    // Both events pass the holder itself, so a shared handler knows which slot is meant.
    Engine::Event<void(MessageHolder* holder)> OnStartHide;
    Engine::Event<void(MessageHolder* holder)> OnHided;

    void Show(const MessagesContainer::BaseMessage& message);
    void Hide();
    // Accepts the hit counter record alone: it is the one kind whose numbers can change through a
    // path other than Show.
    void UpdateValues(const MessagesContainer::HitCounterMessage& message);
    void MoveTo(float y);
    void SetPos(float y);
    float ShowTimer() const { return _showTimer; }
    // The inner container, distinct from the holder's own Rect; null while the reference is empty.
    Engine::RectTransform* Body() const { return _container.Get(); }
    Engine::RectTransform* Rect() const;

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    std::vector<MessageView*> Views() const;
    MessageView* ViewOf(MessagesContainer::MessageType type) const;

    Engine::Ref<Engine::RectTransform> _container;
    float _showTimer = 0;
};

// Marks the feed's object.
class KillfeedManager : public Engine::MonoBehaviour {};

} // namespace VT
