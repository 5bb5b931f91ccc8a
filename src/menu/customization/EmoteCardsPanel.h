/*
 * Splits the tab into views that draw, models that hold data and presenters that join them, each
 * reached through an interface. A click climbs by events: the slot view raises a bare one, the
 * slot presenter adds itself as the argument, and the row's container passes that slot on. The
 * panel presenter holds both rows, the card container and the current mode and slot. Its
 * collaborators arrive by reference in Construct and are kept as plain pointers that start null,
 * so Construct has to run first and the objects must outlive the presenter.
 */
#pragma once

// The emote tab: the player's emote cards, the free-for-all and team battle rows of six emote slots, the mode
// toggles, and the use of an emote card that fills the last pressed slot of the selected mode.

#include "menu/customization/CustomizationWindow.h"
#include "menu/customization/EmoteCardsPanelModel.h"

#include "data/adapter/IRegistryDataAdapter.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
// Declared rather than included: the members here hold these types only through Ref or shared_ptr,
// so a source that calls into one of them must include its header itself.
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Sprite;
class Text;
class Tween;
} // namespace Engine

namespace VT {
class UISoundPlayer;
}

namespace VT::MainMenuClasses::Customization::View {

// The modes the panel's toggles choose.
enum class GameMode : std::int32_t { FFA = 0, TEAMBATTLE = 1 };

// The slot presenter knows a slot's picture only by this interface, so any implementation can be
// handed to its Initialize.
class IEmoteSlotView {
public:
    virtual ~IEmoteSlotView() = default;
    virtual Engine::Event<void()>& OnClickedEvent() = 0;
    // A setter although it reads like a question: it takes the state and returns nothing. The
    // question is answered by IEmoteSlotPresenter::IsEmpty().
    virtual void IsEmpty(bool empty) = 0;
    virtual void SetIcon(const std::shared_ptr<Engine::Sprite>& icon) = 0;
    virtual void PlayShowAnimation() = 0;
};

class EmoteSlotView : public Engine::MonoBehaviour, public IEmoteSlotView {
public:
    static constexpr float ShowSeconds = 0.3F;

    Engine::Ref<Engine::Image> _iconImage;
    Engine::Ref<Engine::GameObject> _emptyContent;
    Engine::Ref<UISoundPlayer> _uiSoundPlayer;

    // The reference points into this component, so it is valid only while the component lives.
    Engine::Event<void()>& OnClickedEvent() override { return _onClickedEvent; }
    void IsEmpty(bool empty) override;
    void SetIcon(const std::shared_ptr<Engine::Sprite>& icon) override;
    void PlayShowAnimation() override;
    // Bound to the slot's button.
    void OnClick() { _onClickedEvent.Invoke(); }

protected:
    void OnDestroy() override;

private:
    Engine::Event<void()> _onClickedEvent;
    // Kept as a member so that the tween can still be reached after PlayShowAnimation has
    // returned.
    std::shared_ptr<Engine::Tween> _showTween;
};

class IEmoteSlotsContainerView {
public:
    virtual ~IEmoteSlotsContainerView() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Both arguments are int, so swapping them compiles: the filled count comes first, the row's
    // size second.
    virtual void SetSlotCountText(int count, int maximum) = 0;
};

class EmoteSlotsContainerView : public Engine::MonoBehaviour, public IEmoteSlotsContainerView {
public:
    Engine::Ref<Engine::CanvasGroup> _content;
    Engine::Ref<Engine::CanvasGroup> _header;
    Engine::Ref<Engine::Text> _slotCountText;

    void Show() override;
    void Hide() override;
    void SetSlotCountText(int count, int maximum) override;
};

// A toggle's parts, set in the scene.
struct EToggle {
    Engine::Ref<Engine::Button> Button;
    Engine::Event<void(bool)> OnSelectedEvent;

    // Reader and setter share one name: Selected() only reads, while Selected(true) stores the
    // value and fires the event.
    bool Selected() const { return _selected; }
    // Fires the hook with the value, also when it is unchanged.
    void Selected(bool value) {
        // Stored before the event fires, so a handler that reads Selected() already sees the new
        // value.
        _selected = value;
        OnSelectedEvent.Invoke(value);
    }

private:
    // Private so that every change goes through the setter and reaches the listeners. The initial
    // false is not announced.
    bool _selected = false;
};

// Pairs two toggles that know nothing of each other: setting one EToggle leaves the other as it
// was, so keeping them exclusive is a matter for this class and not for EToggle.
class EmoteToggleView : public Engine::MonoBehaviour {
public:
    EToggle _ffaToggle;
    EToggle _teamBattleToggle;
    Engine::Event<void()> OnFFAToggleSelectedEvent;
    Engine::Event<void()> OnTeamBattleToggleSelectedEvent;

    void OnFFAToggleClicked();
    void OnTeamBattleToggleClicked();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Kept apart from the toggle's public Button, which can be reassigned, so that a handler can
    // be taken off the very button it was put on.
    Engine::Ref<Engine::Button> _ffaListened;
    Engine::Ref<Engine::Button> _teamBattleListened;
};

class IEmoteCardsPanelView {
public:
    virtual ~IEmoteCardsPanelView() = default;
    virtual Engine::Event<void(GameMode)>& OnGameModeChangedEvent() = 0;
    virtual void ShowEmotes() = 0;
    virtual void HideEmotes() = 0;
    virtual void ShowSlots() = 0;
    virtual void HideSlots() = 0;
};

class EmoteCardsPanelView : public Engine::MonoBehaviour, public IEmoteCardsPanelView {
public:
    Engine::Ref<Engine::CanvasGroup> _emoteSlotsContent;
    Engine::Ref<Engine::CanvasGroup> _emoteCardsContainerContent;
    Engine::Ref<EmoteToggleView> _toggles;

    Engine::Event<void(GameMode)>& OnGameModeChangedEvent() override { return _onGameModeChangedEvent; }
    void ShowEmotes() override;
    void HideEmotes() override;
    void ShowSlots() override;
    void HideSlots() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The toggle events carry no argument, so each mode has its own method that adds the mode
    // before passing the event on.
    void FFASelected() { _onGameModeChangedEvent.Invoke(GameMode::FFA); }
    void TeamBattleSelected() { _onGameModeChangedEvent.Invoke(GameMode::TEAMBATTLE); }

    // The toggle view listened to, held separately because _toggles is public and may point
    // elsewhere by the time the handlers are removed.
    Engine::Ref<EmoteToggleView> _listened;
    Engine::Event<void(GameMode)> _onGameModeChangedEvent;
};

} // namespace VT::MainMenuClasses::Customization::View

namespace VT::MainMenuClasses::Customization::Model {

class IEmoteSlotModel {
public:
    virtual ~IEmoteSlotModel() = default;
    virtual void SetSlotIndex(int index) = 0;
    virtual int GetSlotIndex() const = 0;
    virtual void SetEmoteData(const SkinItem& item) = 0;
    virtual const SkinItem& GetEmoteData() const = 0;
    virtual std::shared_ptr<Engine::Sprite> GetEmoteIcon() = 0;
};

class EmoteSlotModel : public Engine::MonoBehaviour, public IEmoteSlotModel {
public:
    // Null: the game data's registry.
    IRegistryDataAdapter* _registryDataAdapter = nullptr;

    void SetSlotIndex(int index) override { _slotIndex = index; }
    int GetSlotIndex() const override { return _slotIndex; }
    void SetEmoteData(const SkinItem& item) override { _emoteData = item; }
    // Refers to the stored item itself, so a later SetEmoteData changes what the caller sees.
    // EmoteSlotPresenter::GetEmoteData returns by value, which suits code that needs the old item
    // after a change.
    const SkinItem& GetEmoteData() const override { return _emoteData; }
    std::shared_ptr<Engine::Sprite> GetEmoteIcon() override;

private:
    SkinItem _emoteData;
    // Zero is also the first slot's real index, so a slot that was never given its index cannot be
    // told from the first one.
    int _slotIndex = 0;
};

// Has no operations because a row keeps no data of its own here: the items live in the models of
// its slots.
class IEmoteSlotsContainerModel {
public:
    virtual ~IEmoteSlotsContainerModel() = default;
};

class EmoteSlotsContainerModel : public Engine::MonoBehaviour, public IEmoteSlotsContainerModel {};

} // namespace VT::MainMenuClasses::Customization::Model

namespace VT::MainMenuClasses::Customization::Presenter {

class IEmoteSlotPresenter {
public:
    virtual ~IEmoteSlotPresenter() = default;
    // The event carries the slot that raised it, so one handler can serve all the slots of a row.
    virtual Engine::Event<void(IEmoteSlotPresenter*)>& OnClickedEvent() = 0;
    virtual void SetSlotIndex(int index) = 0;
    virtual void SetEmoteData(const SkinItem& item, bool withAnimation) = 0;
    virtual SkinItem GetEmoteData() = 0;
    virtual int GetSlotIndex() = 0;
    virtual bool IsEmpty() = 0;
};

class EmoteSlotPresenter : public Engine::MonoBehaviour, public IEmoteSlotPresenter {
public:
    // Borrows both objects without owning them; they must live as long as this presenter uses
    // them.
    void Initialize(Model::IEmoteSlotModel& model, View::IEmoteSlotView& view) {
        _model = &model;
        _view = &view;
    }

    Engine::Event<void(IEmoteSlotPresenter*)>& OnClickedEvent() override { return _onClickedEvent; }
    void SetSlotIndex(int index) override;
    void SetEmoteData(const SkinItem& item, bool withAnimation) override;
    SkinItem GetEmoteData() override;
    int GetSlotIndex() override;
    // There is no separate flag to keep in step: the slot is empty exactly when its item converts
    // to false, so storing an empty item clears it.
    bool IsEmpty() override { return !GetEmoteData(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // These accessors share their names with the namespaces Model and View. Lookup of a name
    // before :: ignores functions, so Model::IEmoteSlotModel still finds the namespace inside this
    // class.
    Model::IEmoteSlotModel* Model();
    View::IEmoteSlotView* View();
    void Clicked() { _onClickedEvent.Invoke(this); }

    Model::IEmoteSlotModel* _model = nullptr;
    View::IEmoteSlotView* _view = nullptr;
    // The view whose click event holds this presenter's handler. Initialize can replace _view, and
    // the handler must then come off the earlier view, not the new one.
    View::IEmoteSlotView* _listened = nullptr;
    Engine::Event<void(IEmoteSlotPresenter*)> _onClickedEvent;
};

class IEmoteSlotsContainerPresenter {
public:
    virtual ~IEmoteSlotsContainerPresenter() = default;
    virtual Engine::Event<void(IEmoteSlotPresenter*)>& OnSlotPressedEvent() = 0;
    virtual void Initialize() = 0;
    virtual void SetData(const std::vector<SkinItem>& items) = 0;
    virtual void SetSlotData(const SkinItem& item, int index) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

class EmoteSlotsContainerPresenter : public Engine::MonoBehaviour,
                                     public IEmoteSlotsContainerPresenter,
                                     public Engine::IInjectable {
    VT_INJECTABLE(EmoteSlotsContainerPresenter);

public:
    std::vector<Engine::Ref<EmoteSlotPresenter>> _slots;

    void Construct(Model::IEmoteSlotsContainerModel& model, View::IEmoteSlotsContainerView& view) {
        _model = &model;
        _view = &view;
    }

    Engine::Event<void(IEmoteSlotPresenter*)>& OnSlotPressedEvent() override { return _onSlotPressedEvent; }
    void Initialize() override;
    void SetData(const std::vector<SkinItem>& items) override;
    void SetSlotData(const SkinItem& item, int index) override;
    void Show() override;
    void Hide() override;

protected:
    void OnDestroy() override;

private:
    // The slot passed on reports its index but not its row, and the same index occurs in both
    // rows, so a listener needs the selected mode to tell them apart.
    void SlotClicked(IEmoteSlotPresenter* slot) { _onSlotPressedEvent.Invoke(slot); }
    void UpdateCounter();

    Model::IEmoteSlotsContainerModel* _model = nullptr;
    View::IEmoteSlotsContainerView* _view = nullptr;
    // A record of the slots that were subscribed to, separate from the public _slots list, which
    // can change in the meantime.
    std::vector<Engine::Ref<EmoteSlotPresenter>> _subscribed;
    Engine::Event<void(IEmoteSlotPresenter*)> _onSlotPressedEvent;
};

class EmoteCardsPanelPresenter : public Engine::MonoBehaviour,
                                 public IEmoteCardsPanelPresenter,
                                 public Engine::IInjectable {
    VT_INJECTABLE(EmoteCardsPanelPresenter);

public:
    // A template whose root carries a card presenter.
    std::string _emoteCardTemplate;

    // Both slot rows have the same interface type, so only the names in the Named wrappers tell
    // them apart. If the two names were exchanged, the code would still compile and each mode
    // would work on the other one's row.
    void Construct(Engine::Named<ISkinCardsContainerPresenter, "EmoteCardsContainer"> cards,
                   Engine::Named<IEmoteSlotsContainerPresenter, "FfaSlotsContainer"> ffaSlots,
                   Engine::Named<IEmoteSlotsContainerPresenter, "TeamSlotsContainer"> teamBattleSlots,
                   Model::IEmoteCardsPanelModel& model, View::IEmoteCardsPanelView& view) {
        _emoteCardsContainer = &cards.Get();
        _ffaSlotsContainer = &ffaSlots.Get();
        _teamBattleSlotsContainer = &teamBattleSlots.Get();
        _model = &model;
        _view = &view;
    }

    Engine::Event<void(const SkinItem&)>& OnCardSelectedEvent() override { return _onCardSelectedEvent; }
    Engine::Event<void(const SkinItem&, const SkinItem&, Model::SortMode)>& OnCardInfoPressedEvent() override {
        return _onCardInfoPressedEvent;
    }
    void Initialize() override;
    void Release() override;
    void OnUseEmotePressed(const SkinItem& item) override;
    void SetSelectedEmoteCard(const SkinItem& item) override;
    // Each opening starts in the free-for-all mode, so a team battle choice does not last until
    // the next opening. It uses the handler that takes a mode from the view, which keeps one path
    // for mode changes.
    void OnOpened() { OnGameModeChanged(View::GameMode::FFA); }
    View::GameMode SelectedMode() const { return _selectedMode; }

private:
    using Item = Model::IEmoteCardsPanelModel::Item;

    // The signature matches IEmoteCardsPanelModel::ItemEvent, so the method can serve as the
    // handler for a newly added emote as well as be called directly.
    void AddEmoteCard(Item item);
    void SetCounter();
    void OnGameModeChanged(View::GameMode mode);
    void OnEmoteSlotPressed(IEmoteSlotPresenter* slot);
    // A press on a card is only reported outward; no slot is changed here.
    void OnSkinCardPressed(const SkinItem& item) { _onCardSelectedEvent.Invoke(item); }
    void OnInfoEmotePressed(const SkinItem& item, const SkinItem& used, Model::SortMode mode) {
        _onCardInfoPressedEvent.Invoke(item, used, mode);
    }
    void ShowSlots();
    void ShowEmotes();

    ISkinCardsContainerPresenter* _emoteCardsContainer = nullptr;
    IEmoteSlotsContainerPresenter* _ffaSlotsContainer = nullptr;
    IEmoteSlotsContainerPresenter* _teamBattleSlotsContainer = nullptr;
    Model::IEmoteCardsPanelModel* _model = nullptr;
    View::IEmoteCardsPanelView* _view = nullptr;
    // Must not be cast to the number the profile operation takes: this enum counts from 0, while
    // EmoteCardsPanelModel::FFAMode is 1 and TeamBattleMode is 2.
    View::GameMode _selectedMode = View::GameMode::FFA;
    // Borrowed from one of the rows, and null until a slot is chosen, so a reader has to allow for
    // null. It has meaning only together with _selectedMode, because the slot itself does not name
    // its row.
    IEmoteSlotPresenter* _selectedSlot = nullptr;
    Engine::Event<void(const SkinItem&)> _onCardSelectedEvent;
    Engine::Event<void(const SkinItem&, const SkinItem&, Model::SortMode)> _onCardInfoPressedEvent;
    bool _initialized = false;
};

} // namespace VT::MainMenuClasses::Customization::Presenter
