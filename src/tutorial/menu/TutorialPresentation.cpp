/*
 * Puts the menu tutorial's speaking helpers, its arrow and the raised collection elements on
 * screen. A helper request goes from the pair's presenter, which hides one person and shows the
 * other, to that person's presenter, which keeps the shown flags, and on to its view, which runs
 * the tweens. The flags stop a repeated show or hide from restarting a slide. The arrow responds
 * only between its creation in Start and its clearing in OnDestroy. The rest switches objects with
 * the profile's tutorial state and moves the card buttons or one card view under another parent
 * and back.
 */
#include "tutorial/menu/TutorialPresentation.h"

#include "core/scene/Mover.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/cards/collection/CardButtons.h"
#include "menu/cards/collection/CardGrid.h"
#include "menu/cards/collection/CollectionsWindow.h"
#include "menu/cards/views/ItemDataView.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <utility>

namespace VT::MainMenu::Tutorial {

// Character view.

void TutorialPersonView::StopAll() {
    // Tweens are killed by the address of the object they drive, so both panels and both groups
    // that Slide works on are named here. Without this a new slide would run beside the old one,
    // both writing the same anchors and alpha.
    for (const void* part :
         {static_cast<const void*>(_textPanelRectTr.Get()), static_cast<const void*>(_personPanelRectTr.Get()),
          static_cast<const void*>(_textCanvasGroup.Get()), static_cast<const void*>(_personCanvasGroup.Get())}) {
        if (part) {
            Engine::Tweens::Kill(part);
        }
    }
}

// Leaves the person's tweens running. Show and Hide start the person's slide just before the
// text's, and stopping everything here would freeze the person at the first step of its slide.
void TutorialPersonView::StopText() {
    for (const void* part :
         {static_cast<const void*>(_textPanelRectTr.Get()), static_cast<const void*>(_textCanvasGroup.Get())}) {
        if (part) {
            Engine::Tweens::Kill(part);
        }
    }
}

namespace {

// One panel's anchors and its group's alpha: put at a start when one is given, then tweened to the end.
void Slide(Engine::RectTransform* rect, Engine::CanvasGroup* group, const Engine::Vector2* fromMin,
           const Engine::Vector2* fromMax, const Engine::Vector2& toMin, const Engine::Vector2& toMax, float toAlpha,
           float duration) {
    if (rect) {
        // Only the show calls give a start. A hide passes none and leaves from where the panel is
        // now, so hiding halfway through an entrance turns back without a jump.
        if (fromMin && fromMax) {
            rect->setAnchorMin(*fromMin);
            rect->setAnchorMax(*fromMax);
        }
        Engine::Tweens::AnchorMinTo(*rect, toMin, duration);
        Engine::Tweens::AnchorMaxTo(*rect, toMax, duration);
    }
    if (group) {
        // The starting alpha is the reverse of the end: a show towards 1 begins at 1 - 1 = 0. A
        // hide skips this and fades from the current alpha.
        if (fromMin) {
            group->setAlpha(1.0F - toAlpha);
        }
        // A panel on its way out, or out, takes no taps from what lies under it.
        group->setBlocksRaycasts(toAlpha > 0.0F);
        Engine::Tweens::FadeTo(*group, toAlpha, duration);
    }
}

} // namespace

void TutorialPersonView::ShowPerson() {
    StopAll();
    const TutorialPersonAnimationData& data = _animationData;
    Slide(_personPanelRectTr.Get(), _personCanvasGroup.Get(), &data.PersonFromAnchorMin, &data.PersonFromAnchorMax,
          data.ToAnchorMin, data.ToAnchorMax, 1.0F, data.ShowDuration);
}

void TutorialPersonView::HidePerson() {
    StopAll();
    const TutorialPersonAnimationData& data = _animationData;
    Slide(_personPanelRectTr.Get(), _personCanvasGroup.Get(), nullptr, nullptr, data.PersonFromAnchorMin,
          data.PersonFromAnchorMax, 0.0F, data.HideDuration);
}

void TutorialPersonView::ShowText() {
    StopText();
    const TutorialPersonAnimationData& data = _animationData;
    Slide(_textPanelRectTr.Get(), _textCanvasGroup.Get(), &data.TextFromAnchorMin, &data.TextFromAnchorMax,
          data.ToAnchorMin, data.ToAnchorMax, 1.0F, data.ShowDuration);
}

void TutorialPersonView::HideText() {
    StopText();
    const TutorialPersonAnimationData& data = _animationData;
    Slide(_textPanelRectTr.Get(), _textCanvasGroup.Get(), nullptr, nullptr, data.TextFromAnchorMin,
          data.TextFromAnchorMax, 0.0F, data.HideDuration);
}

void TutorialPersonView::SetText(const std::string& text) {
    // The argument is a localization key, looked up when the label is set. For a delayed change
    // that is when the sequence reaches its callback, not when the change was asked for.
    if (Engine::Text* label = _text.Get()) {
        label->setText(Localization::GetText(text));
    }
}

// Changes the line with the text panel out of sight. With showed true the panel slides out, the
// sequence waits HideDuration, and only then is the label replaced and slid back in; with a
// HideDuration of 0.3 the new line starts to enter 0.3 seconds after the call. With showed false
// the new line enters at once. End an earlier sequence with KillAnimation first, since its OnKill
// would otherwise clear the pointer to the new one.
void TutorialPersonView::ShowAnimation(const std::string& text, bool showed) {
    _changeTextSequence = Engine::Tweens::NewSequence();
    if (showed) {
        _changeTextSequence->AppendCallback([this] { HideText(); });
        _changeTextSequence->AppendInterval(_animationData.HideDuration);
    }
    // The text is captured by value because the callback can run after the caller's string is
    // gone.
    _changeTextSequence->AppendCallback([this, text] {
        SetText(text);
        ShowText();
    });
    _changeTextSequence->OnKill([this] { _changeTextSequence = nullptr; });
    _changeTextSequence->Play();
}

void TutorialPersonView::KillAnimation() {
    // The member is emptied before the kill. The OnKill callback clears that same member, so it
    // finds nothing left there, and the local keeps hold of the sequence until Kill returns.
    if (auto sequence = std::move(_changeTextSequence)) {
        _changeTextSequence = nullptr;
        sequence->Kill(true);
    }
}

// One character.

void TutorialPersonPresenter::ShowPerson() {
    // The flag is set before the view is asked, and even when there is no view, so it records what
    // was requested and not how far the slide has got.
    if (!_personShowed) {
        _personShowed = true;
        if (_view) {
            _view->ShowPerson();
        }
    }
}

void TutorialPersonPresenter::ShowText() {
    if (!_textShowed) {
        _textShowed = true;
        // The show event belongs to the text: it fires only when the text goes from hidden to
        // shown. A person appearing without text raises nothing.
        _onShow.Invoke();
        if (_view) {
            _view->ShowText();
        }
    }
}

// The person must come first. The view's ShowPerson stops the text's tweens too, so in the other
// order it would cut off a text slide that had just begun.
void TutorialPersonPresenter::Show() {
    ShowPerson();
    ShowText();
}

void TutorialPersonPresenter::HidePerson() {
    if (_personShowed) {
        _personShowed = false;
        if (_view) {
            _view->HidePerson();
        }
    }
}

void TutorialPersonPresenter::HideText(bool playSound) {
    if (_textShowed) {
        _textShowed = false;
        // Without sound only the event is left out; the flag and the view change as usual.
        if (playSound) {
            _onHide.Invoke();
        }
        if (_view) {
            _view->HideText();
        }
    }
}

// Same order as in Show and for the same reason: the view's HidePerson stops the text's tweens, so
// the text's own slide has to start after it.
void TutorialPersonPresenter::Hide(bool playSound) {
    HidePerson();
    HideText(playSound);
}

void TutorialPersonPresenter::SetText(const std::string& text) {
    if (_view) {
        _view->SetText(text);
    }
}

void TutorialPersonPresenter::KillAnimation() {
    if (_view) {
        _view->KillAnimation();
    }
}

void TutorialPersonPresenter::ShowAnimation(const std::string& text) {
    if (_view) {
        _view->ShowAnimation(text, _textShowed);
    }
}

// The pair.

void TutorialHelperView::OnPersonShowed() {
    for (const auto& callback : _onPersonShowed) {
        // Calling an empty std::function throws, so unset entries are passed over.
        if (callback) {
            callback();
        }
    }
}

void TutorialHelperView::OnPersonHided() {
    for (const auto& callback : _onPersonHided) {
        if (callback) {
            callback();
        }
    }
}

void TutorialHelperPresenter::Subscribe(bool on) {
    // Returning when the state already matches keeps the handlers from being added twice or
    // removed when they were never added. Without a view the flag stays as it was, because nothing
    // was subscribed.
    if (!_view || on == _subscribed) {
        return;
    }
    _subscribed = on;
    for (ITutorialPersonPresenter* person : {_rightPerson, _leftPerson}) {
        if (!person) {
            continue;
        }
        if (on) {
            person->OnShow().Subscribe({_view, &TutorialHelperView::OnPersonShowed});
            person->OnHide().Subscribe({_view, &TutorialHelperView::OnPersonHided});
        } else {
            // The handlers are bound to the view, not to this presenter. They are removed with the
            // same object and method pair they were added with, so the persons do not go on
            // calling the view after this presenter is destroyed.
            person->OnShow().Unsubscribe({_view, &TutorialHelperView::OnPersonShowed});
            person->OnHide().Unsubscribe({_view, &TutorialHelperView::OnPersonHided});
        }
    }
}

void TutorialHelperPresenter::Start() {
    Subscribe(true);
}

void TutorialHelperPresenter::OnDestroy() {
    Subscribe(false);
}

// Pending line changes of both persons are ended first, or a late callback could overwrite the
// text set here. The other person leaves without its hide event, so a change of speaker raises
// only the new one's show event. If the shown person is already up with its text, the label
// changes in place with no slide.
void TutorialHelperPresenter::ShowOne(ITutorialPersonPresenter& shown, ITutorialPersonPresenter& other,
                                      const std::string& text) {
    shown.KillAnimation();
    other.KillAnimation();
    other.Hide(false);
    shown.SetText(text);
    shown.Show();
}

void TutorialHelperPresenter::ShowOneText(ITutorialPersonPresenter& shown, ITutorialPersonPresenter& other,
                                          const std::string& text) {
    shown.KillAnimation();
    other.KillAnimation();
    other.Hide(false);
    shown.ShowPerson();
    shown.ShowAnimation(text);
}

void TutorialHelperPresenter::ShowRightHelper(const std::string& text) {
    // Showing one person means hiding the other, so both are required; with either missing the
    // call does nothing.
    if (_rightPerson && _leftPerson) {
        ShowOne(*_rightPerson, *_leftPerson, text);
    }
}

void TutorialHelperPresenter::ShowLeftHelper(const std::string& text) {
    if (_rightPerson && _leftPerson) {
        ShowOne(*_leftPerson, *_rightPerson, text);
    }
}

void TutorialHelperPresenter::ShowTextRightHelper(const std::string& text) {
    if (_rightPerson && _leftPerson) {
        ShowOneText(*_rightPerson, *_leftPerson, text);
    }
}

void TutorialHelperPresenter::ShowTextLeftHelper(const std::string& text) {
    if (_rightPerson && _leftPerson) {
        ShowOneText(*_leftPerson, *_rightPerson, text);
    }
}

void TutorialHelperPresenter::HideHelper() {
    for (ITutorialPersonPresenter* person : {_rightPerson, _leftPerson}) {
        // Unlike showing, hiding works with just one person present. A person whose text is
        // already hidden raises no event.
        if (person) {
            person->Hide(true);
        }
    }
}

void TutorialHelperPresenter::HideHelperWithoutSound() {
    for (ITutorialPersonPresenter* person : {_rightPerson, _leftPerson}) {
        if (person) {
            person->Hide(false);
        }
    }
}

// Each call runs its own wait, and when it ends it hides whichever helper is up at that moment.
void TutorialHelperPresenter::SetHideDelay(float time) {
    StartCoroutine(HideAfter(time));
}

Engine::Task<> TutorialHelperPresenter::HideAfter(float time) {
    co_await Engine::WaitForSeconds(time);
    HideHelper();
}

// Arrow.

void TutorialArrowView::CreateAnimation() {
    // No tween is made here. The flag only lets Show and Hide act; the tweens are made anew on
    // each Show.
    _created = true;
}

void TutorialArrowView::StopTweens() {
    for (auto* tween : {&_fade, &_pulse}) {
        if (*tween) {
            (*tween)->Kill(false);
            tween->reset();
        }
    }
}

void TutorialArrowView::Show() {
    Engine::Image* icon = _arrowIcon.Get();
    if (!_created || !icon) {
        return;
    }
    // Shown again from the start: the pulse begins at its rest scale.
    StopTweens();
    icon->setEnabled(true);
    for (const auto& effect : _effects) {
        if (Engine::ParticleSystem* present = effect.Get()) {
            present->Play();
        }
    }
    if (Mover* mover = _mover.Get()) {
        mover->setEnabled(true);
    }
    icon->transform().setLocalScale(Engine::Vector3::one);
    // The fade goes on from the current alpha. After Hide that is 0, while a second Show on a
    // visible arrow does not blink.
    _fade = Engine::Tweens::FadeTo(*icon, 1.0F, FadeInDuration);
    _pulse = Engine::Tweens::ScaleTo(icon->transform(), PulseScale, PulseDuration);
    // The pulse repeats endlessly between rest and PulseScale, so it lasts until StopTweens ends
    // it in Show, Hide or Clear.
    _pulse->SetLoops(-1, Engine::LoopType::Yoyo);
}

void TutorialArrowView::Hide() {
    Engine::Image* icon = _arrowIcon.Get();
    if (!_created || !icon) {
        return;
    }
    StopTweens();
    icon->setEnabled(false);
    icon->transform().setLocalScale(Engine::Vector3::one);
    for (const auto& effect : _effects) {
        if (Engine::ParticleSystem* present = effect.Get()) {
            present->Stop();
        }
    }
    // A delayed show still waiting is cancelled too, or the arrow would appear after it had been
    // hidden.
    StopDelayed();
    if (Mover* mover = _mover.Get()) {
        mover->setEnabled(false);
    }
    // Killing the fade can leave the icon at some alpha in between; clearing it makes the next
    // Show fade in from nothing.
    Engine::Color color = icon->color();
    color.a = 0.0F;
    icon->setColor(color);
}

void TutorialArrowView::ShowWithDelay() {
    // A repeated call starts the wait over, so at most one delayed show is pending.
    StopDelayed();
    _delayed = StartCoroutine(ShowAfterDelay());
}

Engine::Task<> TutorialArrowView::ShowAfterDelay() {
    co_await Engine::WaitForSeconds(_delay);
    // The wait is over, so the handle is dropped before showing; otherwise a later StopDelayed
    // would try to stop a coroutine that has already run out.
    _delayed.reset();
    Show();
}

void TutorialArrowView::StopDelayed() {
    if (_delayed) {
        StopCoroutine(*_delayed);
        _delayed.reset();
    }
}

void TutorialArrowView::Clear() {
    StopDelayed();
    StopTweens();
    // From here on Show and Hide do nothing until CreateAnimation is called again.
    _created = false;
}

void TutorialArrowPresenter::Start() {
    if (_view) {
        // The order matters: Hide returns early until CreateAnimation has set the view's flag, and
        // the arrow would keep the look it has in the scene.
        _view->CreateAnimation();
        _view->Hide();
        _created = true;
    }
}

void TutorialArrowPresenter::OnDestroy() {
    if (_view && _created) {
        _view->Clear();
    }
}

void TutorialArrowPresenter::Show() {
    if (_view) {
        _view->Show();
    }
}

void TutorialArrowPresenter::ShowWithDelay() {
    if (_view) {
        _view->ShowWithDelay();
    }
}

void TutorialArrowPresenter::Hide() {
    if (_view) {
        _view->Hide();
    }
}

// The objects the hard tutorial switches.

void SwitchObjects(const std::vector<Engine::Ref<Engine::GameObject>>& active,
                   const std::vector<Engine::Ref<Engine::GameObject>>& inactive, bool value) {
    // With value true the first list is switched on and the second off; with false the reverse.
    // References whose object is gone are skipped.
    for (const auto& object : active) {
        if (Engine::GameObject* present = object.Get()) {
            present->SetActive(value);
        }
    }
    for (const auto& object : inactive) {
        if (Engine::GameObject* present = object.Get()) {
            present->SetActive(!value);
        }
    }
}

void TutorialObjectsEnablerView::SetActiveTutorialObjects(bool value) {
    SwitchObjects(_activateObjects, _deactivateObjects, value);
}

void TutorialObjectsEnablerPresenter::Start() {
    // The profile is kept so that OnDestroy unsubscribes from the same one, even if another has
    // become current by then.
    _profile = Profile::Current();
    if (_profile) {
        auto& state = _profile->TutorialBigState();
        state.OnChanged().Subscribe({this, &TutorialObjectsEnablerPresenter::BigStateChanged});
        state.Flush({this, &TutorialObjectsEnablerPresenter::BigStateChanged});
    }
}

void TutorialObjectsEnablerPresenter::OnDestroy() {
    if (_profile) {
        _profile->TutorialBigState().OnChanged().Unsubscribe({this, &TutorialObjectsEnablerPresenter::BigStateChanged});
        _profile.reset();
    }
}

// Both arguments are ignored. A change of the big state is only a signal to ask the profile again
// whether the hard tutorial is active.
void TutorialObjectsEnablerPresenter::BigStateChanged(std::int32_t, std::int32_t) {
    if (_view && _profile) {
        _view->SetActiveTutorialObjects(_profile->HardTutorialIsActive());
    }
}

// Collection elements above the shade.

namespace {

// Looked up afresh on each call and null when the window, the controller or the holder is missing,
// which the callers take as nothing to do.
Engine::GameObject* CardButtonsHolder() {
    CollectionsWindow* window = CollectionsWindow::Instance();
    auto* buttons = window ? window->gameObject().GetComponentInChildren<CardButtonsController>(true) : nullptr;
    return buttons ? buttons->_buttonsHolder.Get() : nullptr;
}

} // namespace

void TutorialChangeCardButtonsParent::ChangeParent() {
    Engine::GameObject* holder = CardButtonsHolder();
    Engine::Transform* parent = _parentTransform.Get();
    // The check for an already lifted holder protects _holderParent: a second call would otherwise
    // record the tutorial's parent as the home, and ResetParent would leave the buttons there.
    if (!holder || !parent || holder->transform().parent() == parent) {
        return;
    }
    _holderParent = holder->transform().parent();
    holder->transform().SetParent(parent);
}

bool TutorialChangeCardButtonsParent::Lifted() const {
    const Engine::GameObject* holder = CardButtonsHolder();
    const Engine::Transform* parent = _parentTransform.Get();
    // Read from the hierarchy and not from a flag, so the answer stays right when something else
    // moves the holder.
    return holder && parent && holder->transform().parent() == parent;
}

void TutorialChangeCardButtonsParent::ResetParent() {
    Engine::GameObject* holder = CardButtonsHolder();
    Engine::Transform* parent = _holderParent.Get();
    if (holder && parent) {
        holder->transform().SetParent(parent);
        // Cleared only after the move back, so a second reset does nothing, while a reset made
        // with the holder absent keeps the home for a later try.
        _holderParent = nullptr;
    }
}

namespace {

// Gives null when the window, its creator or the card's entry is missing, so an unknown card id is
// handled like a closed window.
MainMenuClasses::View::BaseItemClasses::ItemDataView* CardView(const std::string& cardId) {
    CollectionsWindow* window = CollectionsWindow::Instance();
    CardCreator* creator = window ? window->Creator() : nullptr;
    const auto pair = creator ? creator->GetCardModelView(cardId) : std::nullopt;
    return pair ? pair->View : nullptr;
}

} // namespace

// The old parent is not remembered here, unlike for the card buttons, because ResetParent takes
// the creator's card list as the home.
void TutorialChangeCardViewParent::ChangeParent() {
    auto* view = CardView(_cardId);
    if (Engine::Transform* parent = _newParent.Get(); view && parent) {
        view->transform().SetParent(parent, false);
    }
}

bool TutorialChangeCardViewParent::Lifted() const {
    const auto* view = CardView(_cardId);
    const Engine::Transform* parent = _newParent.Get();
    return view && parent && view->transform().parent() == parent;
}

void TutorialChangeCardViewParent::ResetParent() {
    auto* view = CardView(_cardId);
    CollectionsWindow* window = CollectionsWindow::Instance();
    CardCreator* creator = window ? window->Creator() : nullptr;
    // Both the view and the list are needed, so with the window gone the card view stays where it
    // is.
    if (Engine::Transform* list = creator ? creator->CardListViewTransform() : nullptr; view && list) {
        view->transform().SetParent(list, true);
    }
}

} // namespace VT::MainMenu::Tutorial
