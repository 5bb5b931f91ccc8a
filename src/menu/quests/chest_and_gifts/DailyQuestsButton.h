/*
 * Splits the button into models that raise events, views that change engine objects, and a
 * presenter between them that knows both sides only through interfaces. Concrete components meet
 * once, in the installer's Awake, through the Construct methods, and that has to happen before the
 * presenter's Start. Pointers handed to Construct are borrowed, so whatever they point to must
 * last until the holder's OnDestroy is done. State flows one way: the presenter listens to the
 * models, reads their present values and calls the views.
 */
#pragma once

// The main menu's quests button: it shows, without opening the quests window, the quest chest with its
// progress, whether a quest waits for its reward, whether the chest is ready to open, and a claimable daily
// gift alternating with the chest.

#include "data/profile/ChestData.h"
#include "data/profile/DailyQuestData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "menu/quests/DailyGifts.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class Sequence;
class Sprite;
class Text;
} // namespace Engine

namespace VT {
class IPlayerClientDataAdapter;
namespace Models {
class DailyQuestModel;
}
namespace Shell {
class GlobalAnimationController;
}
} // namespace VT

namespace VT::MainMenuClasses::DailyQuests::Model {

// What the presenter needs to know about quests: two signals without arguments and one question. A
// listener asks HasCompletedQuests for the state that holds after the signal.
class IDailyQuestController {
public:
    virtual ~IDailyQuestController() = default;
    // Raised once for each followed quest that turns completed, not for quests that were already
    // completed when they were added.
    virtual Engine::Event<void()>& OnQuestCompleted() = 0;
    // Raised after the quest has been dropped; clearing the collection raises it once per followed
    // quest.
    virtual Engine::Event<void()>& OnQuestRemoved() = 0;
    virtual bool HasCompletedQuests() const = 0;
};

// Watches the completion of the profile's daily quests.
class DailyQuestController : public Engine::MonoBehaviour, public IDailyQuestController {
public:
    // Follows the adapter's quests and the quests already there.
    void Construct(IPlayerClientDataAdapter& playerClientDataAdapter);

    Engine::Event<void()>& OnQuestCompleted() override { return _onQuestCompleted; }
    Engine::Event<void()>& OnQuestRemoved() override { return _onQuestRemoved; }
    bool HasCompletedQuests() const override;

protected:
    void OnDestroy() override;

private:
    using QuestPtr = std::shared_ptr<Models::DailyQuestModel>;
    void OnQuestsChanged(const std::vector<QuestPtr>& added, const std::vector<QuestPtr>& removed);
    void OnQuestsCleared();
    void Added(const QuestPtr& quest);
    void Removed(const QuestPtr& quest);
    void OnCompleted(bool oldValue, bool newValue);

    // Null until Construct; not owned. The quest collection is asked for again through it in
    // OnDestroy.
    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    // The quests whose completion is followed, so that a removal unsubscribes exactly those.
    std::vector<QuestPtr> _followed;
    Engine::Event<void()> _onQuestCompleted;
    Engine::Event<void()> _onQuestRemoved;
};

} // namespace VT::MainMenuClasses::DailyQuests::Model

namespace VT::MainMenuClasses::DailyQuests::View {

// Two independent choices: the first three methods pick one of the exclusive groups, while the
// others decide whether chest or gift is visible and which of them takes input.
class IDailyQuestsButtonView {
public:
    virtual ~IDailyQuestsButtonView() = default;
    virtual void SetNotReadyView() = 0;
    virtual void SetCompletedView() = 0;
    virtual void SetReadyView() = 0;
    virtual void ShowGiftView() = 0;
    virtual void HideGiftView() = 0;
    virtual void EnableChestView() = 0;
    virtual void DisableChestView() = 0;
    virtual void EnableGiftView() = 0;
    virtual void DisableGiftView() = 0;
};

class DailyQuestsButtonView : public Engine::MonoBehaviour, public IDailyQuestsButtonView {
public:
    // Seconds for one cross-fade between chest and gift, used twice per round.
    static constexpr float FadeDuration = 0.4F;
    // Seconds each side stays fully visible between fades. With the fades of 0.4 s, a full round
    // takes 6 s.
    static constexpr float HoldDuration = 2.6F;

    // The three groups are alternatives. A new one must also be added to the list in ShowGroup, or
    // it would stay on beside the others.
    Engine::Ref<Engine::GameObject> _notReadyGroup;
    Engine::Ref<Engine::GameObject> _completedGroup;
    Engine::Ref<Engine::GameObject> _readyGroup;
    Engine::Ref<Engine::CanvasGroup> _chestCanvasGroup;
    Engine::Ref<Engine::CanvasGroup> _giftCanvasGroup;

    void SetNotReadyView() override { ShowGroup(_notReadyGroup); }
    void SetCompletedView() override { ShowGroup(_completedGroup); }
    void SetReadyView() override { ShowGroup(_readyGroup); }
    void ShowGiftView() override;
    void HideGiftView() override;
    void EnableChestView() override { SetActive(_chestCanvasGroup, true); }
    void DisableChestView() override { SetActive(_chestCanvasGroup, false); }
    void EnableGiftView() override { SetActive(_giftCanvasGroup, true); }
    void DisableGiftView() override { SetActive(_giftCanvasGroup, false); }

    // Null before the first ShowGiftView that finds both canvas groups, and again after OnDestroy.
    const std::shared_ptr<Engine::Sequence>& GiftSequence() const { return _showGiftViewSequence; }

protected:
    void OnDestroy() override;

private:
    void ShowGroup(const Engine::Ref<Engine::GameObject>& group);
    static void SetActive(const Engine::Ref<Engine::CanvasGroup>& group, bool active);

    std::shared_ptr<Engine::Sequence> _showGiftViewSequence;
};

// Lets the chest view switch its glow without knowing where the pulse comes from.
class ISyncGlowAnimation {
public:
    virtual ~ISyncGlowAnimation() = default;
    virtual void Play() = 0;
    virtual void Stop() = 0;
};

// A glow pulsing in step with every other glow of the menu, through the menu's shared glow values.
class SyncGlowAnimation : public Engine::MonoBehaviour, public ISyncGlowAnimation {
public:
    // Must be the same image as the chest view's _glowImage, or the sprite and the pulse would
    // land on different pictures.
    Engine::Ref<Engine::Image> _glowImage;

    void Play() override;
    void Stop() override;

protected:
    // Destruction goes through Stop, so neither a pending wait nor a subscription is left pointing
    // at this component.
    void OnDestroy() override { Stop(); }

private:
    Engine::Task<> WaitForController();
    void OnAlpha(Shell::GlobalAnimationController* sender, float oldValue, float newValue);
    void OnScale(Shell::GlobalAnimationController* sender, float oldValue, float newValue);

    // The wait started by the last Play, kept so that Stop or another Play can cancel it.
    Engine::TaskHandle _waiting;
};

// Sprites, chains and glow are set separately: a new chest changes the sprites, a new state the
// chains and the glow.
class IQuestChestView {
public:
    virtual ~IQuestChestView() = default;
    virtual void SetIcon(std::shared_ptr<Engine::Sprite> icon) = 0;
    virtual void SetGlow(std::shared_ptr<Engine::Sprite> glow) = 0;
    virtual void ShowChains() = 0;
    virtual void HideChains() = 0;
    virtual void PlayGlow() = 0;
    virtual void StopGlow() = 0;
};

class QuestChestView : public Engine::MonoBehaviour, public IQuestChestView {
public:
    // Until this is called, PlayGlow and StopGlow do nothing.
    void Construct(ISyncGlowAnimation& syncGlowAnimation) { _syncGlowAnimation = &syncGlowAnimation; }

    Engine::Ref<Engine::Image> _iconImage;
    Engine::Ref<Engine::Image> _glowImage;
    Engine::Ref<Engine::GameObject> _chains;

    void SetIcon(std::shared_ptr<Engine::Sprite> icon) override;
    void SetGlow(std::shared_ptr<Engine::Sprite> glow) override;
    void ShowChains() override;
    void HideChains() override;
    void PlayGlow() override;
    void StopGlow() override;

private:
    ISyncGlowAnimation* _syncGlowAnimation = nullptr;
};

// Takes the numbers as they are to be shown; capping the count at the total is the presenter's
// work, so the views do not clamp.
class IQuestChestProgressView {
public:
    virtual ~IQuestChestProgressView() = default;
    virtual void SetValue(std::int32_t count, std::int32_t totalCount) = 0;
    virtual void SetText(std::int32_t count, std::int32_t totalCount) = 0;
};

class QuestChestProgressView : public Engine::MonoBehaviour, public IQuestChestProgressView {
public:
    Engine::Ref<Engine::Text> _valueText;
    // {0} the count, {1} the total.
    std::string _valueFormat = "{0}/{1}";
    // Shows count divided by total as its fill amount, from 0 for none to 1 for full.
    Engine::Ref<Engine::Image> _fillImage;

    void SetValue(std::int32_t count, std::int32_t totalCount) override;
    void SetText(std::int32_t count, std::int32_t totalCount) override;
};

class IDailyGiftView {
public:
    virtual ~IDailyGiftView() = default;
    virtual void SetIcon(std::shared_ptr<Engine::Sprite> icon) = 0;
};

class DailyGiftView : public Engine::MonoBehaviour, public IDailyGiftView {
public:
    Engine::Ref<Engine::Image> _iconImage;

    void SetIcon(std::shared_ptr<Engine::Sprite> icon) override;
};

} // namespace VT::MainMenuClasses::DailyQuests::View

namespace VT::MainMenuClasses::DailyQuests::Presenter {

// Drives the button from the button's chest model, the quest controller and the gift controller.
class DailyQuestsButtonPresenter : public Engine::MonoBehaviour {
public:
    // Must run before Start, which otherwise returns without subscribing. All arguments are kept
    // as pointers for the presenter's whole life.
    void Construct(Model::IQuestChestModel& questChestModel, Model::IDailyQuestController& dailyQuestController,
                   Model::IDailyGiftController& dailyGiftController, View::IDailyQuestsButtonView& buttonView,
                   View::IQuestChestView& questChestView, View::IQuestChestProgressView& progressView,
                   View::IDailyGiftView& dailyGiftView);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnInitialized();
    // Refreshes the sprites only; the look that depends on the state comes through OnChestState.
    void OnChestChanged();
    // Also called by hand, on initialization and after the last completed quest is removed, so it
    // must give the right look from any earlier one.
    void OnChestState(DataContainers::ChestState state);
    void OnPoints(std::int32_t count);
    // Called with a null old gift at Start and a null new gift in OnDestroy, so that one method
    // does all gift subscribing and unsubscribing.
    void OnGiftChanged(Model::IDailyGiftModel* oldGift, Model::IDailyGiftModel* newGift);
    void OnGiftState(DataContainers::GiftState state);
    void OnQuestCompleted();
    void OnQuestRemoved();

    // These seven are all null or all set, since only Construct assigns them.
    Model::IQuestChestModel* _questChestModel = nullptr;
    Model::IDailyQuestController* _dailyQuestController = nullptr;
    Model::IDailyGiftController* _dailyGiftController = nullptr;
    View::IDailyQuestsButtonView* _dailyQuestsButtonView = nullptr;
    View::IQuestChestView* _questChestView = nullptr;
    View::IQuestChestProgressView* _questChestProgressView = nullptr;
    View::IDailyGiftView* _dailyGiftView = nullptr;
    // Set once Start has got past its check, so that OnDestroy undoes only what was done.
    bool _started = false;
    // Tells whether the chest and quest events are subscribed. Separate from _started because that
    // happens only when the chest model is initialized, which may be later or not at all.
    bool _chestFollowed = false;
};

} // namespace VT::MainMenuClasses::DailyQuests::Presenter

namespace VT::MainMenu {

// The button's unit on the hub's quests button: the three groups, the chest and gift parts, the chest's
// progress and glow, the gift slots and the models that feed them.
void AddDailyQuestsButtonGroups(Engine::GameObject& button);

} // namespace VT::MainMenu
