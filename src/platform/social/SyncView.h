/*
 * Turns a linking model's two events into dialogs and carries the player's choice back. A conflict
 * shows the switch dialog, answered through the derived view's Cancel or Confirm; an occupied
 * profile shows the create dialog, answered by the model's own CancelCreate or ConfirmCreate. When
 * no dialog can be shown, the cancel path runs at once so that the sign-in does not wait for an
 * answer.
 */
#pragma once

// The switch and create dialogs of a network's linking model, shown from the model on the same object.

#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "platform/social/SocialSync.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace VT::Social {

// Model has to offer the OnSyncConflict and OnProfileOccupied events and public CancelCreate and
// ConfirmCreate; the derived view supplies the network's text key and the dialog type.
template <class Model> class SyncView : public Engine::MonoBehaviour {
public:
    std::string _conflictWindowHeaderTextKey = "ID_TECHWIN_SOCIALCONFLICT_HEADER";
    std::string _conflictWindowTextkey = "ID_TECHWIN_SOCIALCONFLICT_INFO";
    std::string _createWindowHeaderTextKey = "ID_TECHWIN_SOCIALCREATE_HEADER";
    std::string _createWindowTextKey = "ID_TECHWIN_SOCIALCREATE_INFO";
    std::string _windowConfirmTextKey = "ID_TECHWIN_SOCIAL_BTN_CONFIRM";
    std::string _windowCancelTextKey = "ID_TECHWIN_SOCIAL_BTN_CANCEL";
    // The network's name.
    std::string _facebookTextKey;
    std::string _pptosNoteTextKey = "ID_TECHWIN_SOCIAL_PPTOS_NOTE";

protected:
    SyncView(std::string networkTextKey, std::string_view dialogType)
        : _facebookTextKey(std::move(networkTextKey)), _dialogType(dialogType) {}

    // Called from the dialog's button, or directly when there is no dialog system. Implementations
    // have to end the pending conflict on the model, as this class never clears
    // ConflictInProgress.
    virtual void Cancel(Model& model, const std::shared_ptr<ProfileModel>& profile, bool quickLogin) = 0;
    virtual void Confirm(Model& model, const std::shared_ptr<ProfileModel>& profile, bool quickLogin) = 0;

    void Start() override {
        // Without a model on the object nothing is subscribed and the view stays idle.
        _model = gameObject().template GetComponent<Model>();
        if (Model* model = _model.Get()) {
            model->OnSyncConflict += _onConflict;
            model->OnProfileOccupied += _onOccupied;
        }
    }
    void OnDestroy() override {
        // The model may be destroyed first; the Ref then gives null and there is nothing left to
        // unsubscribe from.
        if (Model* model = _model.Get()) {
            model->OnSyncConflict -= _onConflict;
            model->OnProfileOccupied -= _onOccupied;
        }
    }

private:
    // The result refers to this view's strings without copying them, so it may be used only during
    // the call it is passed to. The order must match SyncDialogTexts: all eight are strings, and a
    // swapped pair would still compile.
    SyncDialogTexts Texts() const {
        return {_conflictWindowHeaderTextKey, _conflictWindowTextkey, _createWindowHeaderTextKey,
                _createWindowTextKey,         _windowConfirmTextKey,  _windowCancelTextKey,
                _facebookTextKey,             _pptosNoteTextKey};
    }
    // Runs the choice while the view and its model live; the dialog may outlast them.
    template <class Choice> auto OnLive(Choice choice) {
        // Captures a Ref to the view and its own copy of the choice. Both view and model are
        // looked up at the click, and if either is gone the click does nothing.
        return [self = Engine::Ref<SyncView>(this), choice = std::move(choice)] {
            SyncView* view = self.Get();
            Model* model = view ? view->_model.Get() : nullptr;
            if (model) {
                choice(*view, *model);
            }
        };
    }
    void ShowConflict(std::shared_ptr<ProfileModel> profile, bool quickLogin) {
        Model* model = _model.Get();
        if (!model) {
            return;
        }
        // Both callbacks hold the profile's shared_ptr, so it stays alive as long as the dialog
        // keeps them.
        const bool shown = ShowSyncConflictDialog(
            Texts(), _dialogType, profile,
            OnLive([profile, quickLogin](SyncView& view, Model& live) { view.Cancel(live, profile, quickLogin); }),
            OnLive([profile, quickLogin](SyncView& view, Model& live) { view.Confirm(live, profile, quickLogin); }));
        if (!shown) {
            KLogger::LogError("[" + std::string(_dialogType) + "] There is no dialog system to offer the profile switch");
            Cancel(*model, profile, quickLogin);
        }
    }
    void ShowCreate() {
        Model* model = _model.Get();
        if (!model) {
            return;
        }
        const bool shown = ShowSyncCreateDialog(Texts(), _dialogType,
                                                OnLive([](SyncView&, Model& live) { live.CancelCreate(); }),
                                                OnLive([](SyncView&, Model& live) { live.ConfirmCreate(); }));
        if (!shown) {
            KLogger::LogError("[" + std::string(_dialogType) + "] There is no dialog system to offer a new profile");
            // The sign-in is cancelled as if the player had declined: the identity is signed out
            // and the pending flag cleared.
            model->CancelCreate();
        }
    }

    // Does not own its text, so the constructor's argument has to outlive the view, as a string
    // literal does.
    std::string_view _dialogType;
    Engine::Ref<Model> _model;
    // Kept as members so that OnDestroy removes the same delegates that Start added.
    Engine::Delegate<void(std::shared_ptr<ProfileModel>, bool)> _onConflict{this, &SyncView::ShowConflict};
    Engine::Delegate<void()> _onOccupied{this, &SyncView::ShowCreate};
};

} // namespace VT::Social
