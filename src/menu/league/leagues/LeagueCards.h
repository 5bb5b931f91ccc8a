/*
 * Declares a league card as three parts: a model that reads the card and the player's state, a
 * view that draws and animates, and a presenter that joins them. The presenter knows the other two
 * through interfaces, so it holds the lock rule while the view only carries out Block(), Unblock()
 * or PlayOpenCard(). Taps travel the other way, from the view's event to the presenter.
 */
#pragma once

// One card a league unlocks, shown chained (locked) or free, with its opening animation when the league is
// reached; a tap opens the card information or tells where the card unlocks.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "menu/cards/views/CompactCardViews.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class Image;
class RectTransform;
class Sequence;
} // namespace Engine

namespace VT {
class LeagueModel;
namespace DataContainers {
class CardServerData;
}
} // namespace VT

namespace VT::MainMenu {

class ImageColorChanger;

class ILeagueCardModel {
public:
    virtual ~ILeagueCardModel() = default;
    virtual std::shared_ptr<DataContainers::CardServerData> CardServerData() const = 0;
    virtual std::shared_ptr<LeagueModel> PlayerLeagueData() const = 0;
    virtual std::int32_t GetTotalCardCount() const = 0;
    virtual bool TutorialIsActive() const = 0;
};

class LeagueCardModel final : public ILeagueCardModel {
public:
    // The card may be null: the model then counts 0 and the presenter shows no lock and opens
    // nothing.
    explicit LeagueCardModel(std::shared_ptr<DataContainers::CardServerData> card) : _card(std::move(card)) {}
    std::shared_ptr<DataContainers::CardServerData> CardServerData() const override { return _card; }
    std::shared_ptr<LeagueModel> PlayerLeagueData() const override;
    std::int32_t GetTotalCardCount() const override;
    bool TutorialIsActive() const override;

private:
    std::shared_ptr<DataContainers::CardServerData> _card;
};

class ILeagueCardView {
public:
    virtual ~ILeagueCardView() = default;
    virtual void Init(std::shared_ptr<DataContainers::CardServerData> card) = 0;
    virtual Engine::Event<void()>& OnButtonClicked() = 0;
    virtual void Block() = 0;
    virtual void Unblock() = 0;
    virtual void PlayOpenCard(int index) = 0;
};

// The card's own picture comes from the card setters beside it, which its base hands the card to.
class LeagueCardView : public MainMenuClasses::View::CardViewClasses::CardView, public ILeagueCardView {
public:
    // The part that shakes and swells in the opening animation.
    Engine::Ref<Engine::RectTransform> _contentHolder;
    // The opening animation needs at least three entries here and two in _glowImages; Block() and
    // Unblock() accept any number.
    std::vector<Engine::Ref<Engine::Image>> _chainImages;
    std::vector<Engine::Ref<Engine::Image>> _glowImages;
    Engine::Ref<ImageColorChanger> _imageColorChanger;

    void Init(std::shared_ptr<DataContainers::CardServerData> card) override {
        // Copied before the move below, which would leave the parameter empty.
        _card = card;
        CardView::Init(std::move(card));
    }
    Engine::Event<void()>& OnButtonClicked() override { return _onButtonClicked; }
    void OnClicked() { _onButtonClicked.Invoke(); }
    void Block() override;
    void Unblock() override;
    void PlayOpenCard(int index) override;
    // Stops the opening animation and the tweens on the content, chains and glows. It leaves them
    // as they are at that moment and does not restore the locked or free look.
    void Kill();

    // The first chain, or null when there are none.
    Engine::Image* ChainImageObject() const;
    ImageColorChanger* GetImageColorChanger() const { return _imageColorChanger.Get(); }
    const std::shared_ptr<DataContainers::CardServerData>& Card() const { return _card; }

protected:
    void Awake() override;
    // Tweens must not outlive the images and transforms they move.
    void OnDestroy() override { Kill(); }

private:
    void RecordChains();

    std::shared_ptr<DataContainers::CardServerData> _card;
    // Resting local positions, matched by index with _chainImages and filled once, before any
    // animation.
    std::vector<Engine::Vector3> _chainImagesPos;
    Engine::Event<void()> _onButtonClicked;
    // Set only while an opening animation exists; completion and Kill() both clear it.
    std::shared_ptr<Engine::Sequence> _main;
};

class LeagueCardViewPresenter : public Engine::MonoBehaviour {
public:
    void Init(ILeagueCardView* leagueCardView, std::shared_ptr<ILeagueCardModel> leagueCardModel);
    // Applies the lock state; true when the card is shown locked.
    bool Run();
    // Call before PlayOpenCard() so the card starts out chained.
    void PrepareToOpen();
    // The index is the card's place in the row and delays its start.
    void PlayOpenCard(int index);
    void OpenCardInfo();
    void ShowWarning(const DataContainers::CardServerData& card);

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    std::shared_ptr<ILeagueCardModel> _leagueCardModel;
    // Not owned, unlike the shared model; it must stay valid until OnDestroy(), which unsubscribes
    // through it.
    ILeagueCardView* _leagueCardView = nullptr;
};

} // namespace VT::MainMenu
