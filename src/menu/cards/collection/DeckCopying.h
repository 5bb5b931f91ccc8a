#pragma once

// Copying a deck somebody else plays into one of the player's own deck slots, refused unless every card of
// it is owned.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "menu/cards/collection/Focus.h"
#include "menu/shell/RegisteringPanelController.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class ProfileCardView;

namespace Engine {
class CanvasGroup;
class GameObject;
class Text;
} // namespace Engine

namespace VT::Shell {
class IWindowAnimator;
}

namespace VT::MainMenu {

// Checks, saves and reports one copy.
class DeckCopier {
public:
    std::function<void()> OnSuccess;
    std::function<void()> OnFailed;

    DeckCopier(std::optional<std::vector<std::string>> newDeck, std::string ownerNickname, std::string source,
               std::string copyFrom)
        : _ownerNickname(std::move(ownerNickname)), _newDeck(std::move(newDeck)), _source(std::move(source)),
          _copyFrom(std::move(copyFrom)) {}

    bool TryCopyTo(int deckSlot);
    bool CanCopy() const;

private:
    void SendAnalitycs() const;

    int _deckSlot = 0;
    std::string _ownerNickname;
    std::optional<std::vector<std::string>> _newDeck;
    std::string _source;
    std::string _copyFrom;
    std::vector<std::string> _oldDeck;
};

class CopyDeckWindow : public Engine::MonoBehaviour, public Shell::IRegisteringWindow, public ICardsMana {
public:
    static CopyDeckWindow* Instance() { return _instance->Get(); }
    static constexpr const char* OwnerFont = "<font=\"NotoSans\\ASCII\\NotoSans-Bold SDF\">{0}</font>";

    // The window's own group: it takes pointer input only while the window is open.
    Engine::Ref<Engine::CanvasGroup> _windowGroup;
    Engine::Ref<Engine::Text> _nicknameText;
    std::vector<ProfileCardView*> _cards;
    Engine::Event<void()> _onCopyDeckEvent;
    std::vector<Engine::Ref<Engine::GameObject>> _lockedContent;
    // Active while the window is open: it enters the menu's window stack.
    Engine::Ref<Engine::GameObject> _registration;
    Engine::Event<void()> OnCardsCopied;

    Engine::Event<void(const std::vector<std::string>&)>& OnActiveCardsChanged() override {
        return _onActiveCardsChanged;
    }
    bool IsOpen() const { return _isOpen; }
    const std::vector<std::string>& CardsIds() const { return _cardsIds; }

    // Nothing without ids.
    void SetDeckView(const std::optional<std::vector<std::string>>& cardsIds, const std::string& ownerName,
                     const std::string& source, const std::string& copyFrom);
    void Open();
    bool CanBeHided() const override { return true; }
    void HideWindow() override;
    // A deck slot's button, the slot counted from 0.
    void CopyButtonPressed(int index);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Succeeded(int index);

    static inline Engine::PerWorld<Engine::Ref<CopyDeckWindow>> _instance;
    Shell::IWindowAnimator* _animator = nullptr;
    std::vector<std::string> _cardsIds;
    std::string _ownerName;
    std::string _source;
    std::string _copyFrom;
    bool _isOpen = false;
    Engine::Event<void(const std::vector<std::string>&)> _onActiveCardsChanged;
};

} // namespace VT::MainMenu
