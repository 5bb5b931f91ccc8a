/*
 * Builds the avatar window and runs it from opening to saving. Opening activates the window and
 * has the controller mark the card of the profile's avatar; taps reach Selected, which moves the
 * mark and the preview without saving anything. Confirm raises the event that hides the window,
 * then sends the marked card's index as a request, whose success is reported to analytics. The
 * number shared by cards, profile and request is the avatar's position in the catalogue list.
 * Cards are built by UpdateView, which needs the profile, so Start waits for it.
 */
#include "menu/profile/ChangeAvatarWindow.h"

#include "app/AnalyticsHub.h"
#include "core/util/KLogger.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiChild.h"
#include "menu/profile/AvatarSelection.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/WindowAnimators.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/SeasonOperations.h"

#include <algorithm>
#include <exception>

namespace VT::MainMenuClasses::Controller::ChangeAvatarWindowClasses {

namespace {

// Without a profile the result is -1, which matches no card, since card ids are list positions
// counted from 0.
int CurrentAvatarId() {
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    return profile ? profile->AvatarId().Value() : -1;
}

} // namespace

std::shared_ptr<Engine::Sprite> AvatarItem::AvatarSprite() const {
    const Engine::Image* image = _avatarImage.Get();
    return image ? image->sprite() : nullptr;
}

void AvatarItem::AvatarSprite(std::shared_ptr<Engine::Sprite> sprite) {
    if (Engine::Image* image = _avatarImage.Get()) {
        image->setSprite(std::move(sprite));
    }
}

// Selecting a card also takes away its new mark, and deselecting does not bring it back. Code that
// wants both the frame and the mark must call SetNew after this.
void AvatarItem::SetSelect(bool value) {
    if (value) {
        if (Engine::GameObject* label = _newLabel.Get()) {
            label->SetActive(false);
        }
    }
    if (Engine::GameObject* frame = _selectedImageObject.Get()) {
        frame->SetActive(value);
    }
}

void AvatarItem::SetNew() {
    if (Engine::GameObject* label = _newLabel.Get()) {
        label->SetActive(true);
    }
}

void AvatarSelectingController::Start() {
    StartCoroutine(StartTask());
}

// UpdateView returns without building anything while there is no profile, so the first build waits
// until one is held.
Engine::Task<> AvatarSelectingController::StartTask() {
    Engine::WaitUntil profileHeld([] { return Profile::Current() != nullptr; });
    co_await profileHeld;
    UpdateView(std::nullopt);
}

void AvatarSelectingController::ShowPreview(const AvatarItem& item) {
    if (Engine::Image* preview = _currentAvatarImage.Get()) {
        preview->setSprite(item.AvatarSprite());
    }
}

// Adds the missing cards and keeps those already there, so it can run again at any time. With
// cards for indices 0 and 1, a call that highlights the avatar at index 3 adds just that card, if
// nothing else became available meanwhile.
void AvatarSelectingController::UpdateView(const std::optional<std::string>& highlightAvatarId) {
    const std::shared_ptr<DataContainers::AvatarList> list = RecordsRegistryData::AvatarList();
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    const Engine::ScrollRect* scroll = _avatarScrollRect.Get();
    Engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!list || !profile || !content || !_avatarItemTemplate) {
        return;
    }
    const std::vector<std::string>& owned = profile->OwnedAvatarsId();
    for (std::size_t i = 0; i < list->Avatars.size(); ++i) {
        // The id is the position in the full list, not in the grid. If entry 1 is skipped, entry 2
        // still gets id 2, which is the number compared with the profile and sent by Confirm.
        const int index = static_cast<int>(i);
        if (std::ranges::any_of(_items, [index](const Engine::Ref<AvatarItem>& item) { return item && item->Id == index; })) {
            continue;
        }
        const std::shared_ptr<DataContainers::AvatarServerData>& avatar = list->Avatars[i];
        if (!avatar) {
            continue;
        }
        const bool highlighted = highlightAvatarId && avatar->Id == *highlightAvatarId;
        // The highlighted avatar gets a card even when the profile's owned list does not contain
        // it.
        if (std::ranges::find(owned, avatar->Id) == owned.end() && !avatar->IsDefault && !highlighted) {
            continue;
        }
        AvatarItem* item = _avatarItemTemplate(content->gameObject());
        if (!item) {
            continue;
        }
        item->AvatarSprite(avatar->Meta.Icon);
        item->Id = index;
        if (Engine::Button* button = item->Button()) {
            // The listener can outlive this call, so it holds references and resolves them at each
            // tap instead of keeping raw pointers. Selected accepts a null card.
            button->onClick().AddListener([self = Engine::Ref<AvatarSelectingController>(this),
                                           card = Engine::Ref<AvatarItem>(item)] {
                if (AvatarSelectingController* controller = self.Get()) {
                    controller->Selected(card.Get());
                }
            });
        }
        _items.emplace_back(item);
        if (index == profile->AvatarId().Value()) {
            _currentAvatarItem = item;
            item->SetSelect(true);
            ShowPreview(*item);
        }
        // This comes after the selection step because SetSelect(true) hides the new label; the
        // other way round, a highlighted avatar that is also the current one would lose its mark.
        if (highlighted) {
            item->transform().SetAsFirstSibling();
            item->SetNew();
        }
    }
}

// The cards are brought up to date first, so that the plain OnOpen can find the current avatar
// among them.
void AvatarSelectingController::OnOpen(const std::string& highlightAvatarId) {
    UpdateView(highlightAvatarId);
    OnOpen();
}

// Returns the mark to the profile's avatar, dropping a choice that was never confirmed. If 2 is
// saved and card 5 was tapped before closing, reopening calls Selected with card 2, which unmarks
// 5 and restores the preview.
void AvatarSelectingController::OnOpen() {
    StartCoroutine(ScrollToTop());
    const int current = CurrentAvatarId();
    for (const Engine::Ref<AvatarItem>& item : std::vector<Engine::Ref<AvatarItem>>(_items)) {
        if (item && item->Id == current) {
            Selected(item.Get());
        }
    }
}

// The position is set at the end of the frame, after the cards added during this opening are in
// place. The value 1 is the top of the normalized range.
Engine::Task<> AvatarSelectingController::ScrollToTop() {
    co_await Engine::WaitForEndOfFrame();
    if (Engine::ScrollRect* scroll = _avatarScrollRect.Get()) {
        scroll->setVerticalNormalizedPosition(1);
    }
}

void AvatarSelectingController::Selected(AvatarItem* item) {
    if (!item) {
        return;
    }
    AvatarItem* previous = _currentAvatarItem.Get();
    // A tap on the card already marked changes nothing. Without this check the code below would
    // mark the card and then unmark it again, since both pointers would name the same one.
    if (previous && previous->Id == item->Id) {
        return;
    }
    item->SetSelect(true);
    if (previous) {
        previous->SetSelect(false);
    }
    _currentAvatarItem = item;
    ShowPreview(*item);
}

// The event comes first, so the window closes without waiting for the request, and it closes even
// when no card is marked and nothing is sent.
void AvatarSelectingController::Confirm() {
    _onPlayerChangeAvatar.Invoke();
    const AvatarItem* current = _currentAvatarItem.Get();
    if (!current) {
        return;
    }
    auto change = std::make_shared<Requests::PlayerChangeAvatarRequest>();
    change->AvatarId = current->Id;
    // The new index is read from the profile when the success arrives, not from the card. The
    // callback captures nothing, so it does not depend on the controller or its cards still
    // existing.
    change->OnSuccess = [](std::int32_t previous) {
        ReportAvatarChange(RecordsRegistryData::AvatarList().get(), previous, CurrentAvatarId());
    };
    change->Execute();
}

// Both indices are turned into string ids through the list: a change from 2 to 5 logs the id of
// entry 2 as source and that of entry 5 as target. Without a list or a hub no event is logged.
void ReportAvatarChange(const DataContainers::AvatarList* list, std::int32_t previous, std::int32_t current) {
    try {
        IAnalyticsHub* hub = AnalyticsHub::Instance();
        if (!list || !hub) {
            return;
        }
        hub->LogEvent(IAnalyticsHub::KSTATS, "user_preference",
                      {{"preference_type", std::string("user_avatar")},
                       {"source", list->GetSpecId(previous)},
                       {"target", list->GetSpecId(current)}});
    } catch (const std::exception& exception) {
        // C++ exceptions carry no stack trace; the line break stays where it would begin.
        KLogger::LogError(std::string(exception.what()) + "\n");
    }
}

// The first window in a world keeps the instance slot; a later one leaves it alone. The animator
// is looked up on the same object, so it has to be added before this component, as
// AddChangeAvatarWindow does.
void ChangeAvatarWindow::Awake() {
    if (!_instance->Get()) {
        *_instance = this;
    }
    _animator = gameObject().GetComponent<Shell::IWindowAnimator>();
}

void ChangeAvatarWindow::OnDestroy() {
    // A window that never held the slot must not clear it for the one that does.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

void ChangeAvatarWindow::Show() {
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(true);
    }
    if (_animator) {
        _animator->ShowWindow();
    }
}

void ChangeAvatarWindow::OpenWindow() {
    Show();
    if (AvatarSelectingController* controller = _avatarSelectingController.Get()) {
        controller->OnOpen();
    }
}

void ChangeAvatarWindow::OpenWindow(const std::string& highlightAvatarId) {
    Show();
    if (AvatarSelectingController* controller = _avatarSelectingController.Get()) {
        controller->OnOpen(highlightAvatarId);
    }
}

// Serves both the close button and Confirm. It does not check whether the window is open, so
// OnFullyClosed is raised on each call, and its listeners must cope with a repeat.
void ChangeAvatarWindow::HideWindow() {
    if (_animator) {
        _animator->HideWindow();
    }
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(false);
    }
    // The popup's hide ends at once: the window has fully closed.
    FullyClosedHandler();
}

bool ChangeAvatarWindow::IsOpen() const {
    const Engine::GameObject* window = _window.Get();
    return window && window->activeSelf();
}

// The image and the button sit on the card itself, so the whole picture takes the tap. The frame
// and the label are children that start inactive, until SetSelect or SetNew shows them.
AvatarItem* BuildAvatarItem(Engine::GameObject& content) {
    Engine::GameObject& card = Engine::CreateUIChild(content, "AvatarItem");
    auto* item = card.AddComponent<AvatarItem>();
    item->_avatarImage = card.AddComponent<Engine::Image>();
    item->_button = card.AddComponent<Engine::Button>();
    Engine::GameObject& frame = Engine::CreateUIChild(card, "Selected");
    frame.AddComponent<Engine::Image>();
    frame.SetActive(false);
    item->_selectedImageObject = &frame;
    Engine::GameObject& label = Engine::CreateUIChild(card, "New");
    label.AddComponent<Engine::Image>();
    label.SetActive(false);
    item->_newLabel = &label;
    return item;
}

// The holder carries the logic and stays active, while its child, the window, is what Show and
// HideWindow switch. Coroutines and the instance slot therefore do not depend on the window being
// open.
ChangeAvatarWindow& AddChangeAvatarWindow(Engine::GameObject& menuCanvas) {
    Engine::GameObject& holder = Engine::CreateUIChild(menuCanvas, "ChangeAvatarWindow");
    Engine::GameObject& window = Engine::CreateUIChild(holder, "Window");
    window.SetActive(false);
    auto* animator = holder.AddComponent<Shell::PopupWindowAnimator>();
    animator->_window = &window.transform();
    animator->_canvasGroup = window.AddComponent<Engine::CanvasGroup>();
    auto* changeWindow = holder.AddComponent<ChangeAvatarWindow>();
    changeWindow->_window = &window;
    window.AddComponent<Shell::RegisteringWindow>()->_parent = &holder;

    // The controller lives on the holder, which stays active: the grid is built once the profile is there.
    auto* controller = holder.AddComponent<AvatarSelectingController>();
    changeWindow->_avatarSelectingController = controller;
    controller->_currentAvatarImage = Engine::CreateUIChild(window, "CurrentAvatar").AddComponent<Engine::Image>();
    Engine::GameObject& grid = Engine::CreateUIChild(window, "Avatars");
    auto* scroll = grid.AddComponent<Engine::ScrollRect>();
    scroll->setVertical(true);
    scroll->setContent(&Engine::RectOf(Engine::CreateUIChild(grid, "Content")));
    controller->_avatarScrollRect = scroll;
    controller->_avatarItemTemplate = BuildAvatarItem;

    Engine::GameObject& confirm = Engine::CreateUIChild(window, "ConfirmButton");
    confirm.AddComponent<Engine::Image>();
    auto* confirmButton = confirm.AddComponent<Engine::Button>();
    confirmButton->onClick().AddListener({controller, &AvatarSelectingController::Confirm});
    // Confirming saves and closes.
    controller->_onPlayerChangeAvatar += {changeWindow, &ChangeAvatarWindow::HideWindow};
    // The container-side confirm step beside the grid.
    ChangeAvatar::Installer::AddChangeAvatarUnit(holder);
    Engine::GameObject& close = Engine::CreateUIChild(window, "CloseButton");
    close.AddComponent<Engine::Image>();
    // Closing this way skips Confirm, so the tapped card is not saved.
    close.AddComponent<Engine::Button>()->onClick().AddListener({changeWindow, &ChangeAvatarWindow::HideWindow});
    return *changeWindow;
}

} // namespace VT::MainMenuClasses::Controller::ChangeAvatarWindowClasses
