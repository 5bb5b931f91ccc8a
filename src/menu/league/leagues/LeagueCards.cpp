/*
 * Shows a card as locked or free for the current profile and plays its opening animation. The
 * presenter asks the model for the card, the tutorial state and the player's league, then has the
 * view chain or free the card. The view remembers where the chains rest, because the animation
 * moves them away and blocking must put them back. An animation is one main sequence plus ring
 * rotations started outside it, and Kill() stops both. Until Init() gives the presenter its view
 * and model, its calls leave the view alone.
 */
#include "menu/league/leagues/LeagueCards.h"

#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/records/CardServerData.h"
#include "data/records/CardUpgradeServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "menu/cards/info/CardInfoWindow.h"
#include "menu/league/leagues/LeagueWindow.h"
#include "menu/shell/WarningWindow.h"
#include "profile/model/LeagueModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <cctype>

namespace VT::MainMenu {

namespace {

// Without a profile this is false, so the lock check falls through to the league rule.
bool HardTutorial() {
    std::shared_ptr<ProfileModel> profile = VT::Profile::Current();
    return profile && profile->HardTutorialIsActive();
}

// No profile or no league reads as league 0: a card with UnlockedInLeague() of 0 is then open, one
// with 1 is locked.
std::int32_t PlayerLeague() {
    std::shared_ptr<ProfileModel> profile = VT::Profile::Current();
    const auto& league = profile ? profile->League().Value() : nullptr;
    return league ? league->Number().Value() : 0;
}

} // namespace

std::shared_ptr<LeagueModel> LeagueCardModel::PlayerLeagueData() const {
    std::shared_ptr<ProfileModel> profile = VT::Profile::Current();
    return profile ? profile->League().Value() : nullptr;
}

// Adds the balance's duplicates figure for the card's rarity and current level to the copies the
// profile holds, for example 10 + 4 = 14. Without a profile, a balance or a card the result is 0.
std::int32_t LeagueCardModel::GetTotalCardCount() const {
    std::shared_ptr<ProfileModel> profile = VT::Profile::Current();
    auto balance = RecordsRegistryData::CardUpgradeBalance();
    if (!profile || !balance || !_card) {
        return 0;
    }
    return balance->GetCardDublicatesCount(_card->Rarity(), profile->GetCardLevel(_card->Id)) +
           profile->GetCardCount(_card->Id);
}

bool LeagueCardModel::TutorialIsActive() const {
    return HardTutorial();
}

void LeagueCardView::Awake() {
    RecordChains();
}

// Once, before any animation moves the chains (a template may set them up after the view woke).
void LeagueCardView::RecordChains() {
    // Equal sizes mean the positions are already held. Recording again after an animation would
    // save the moved positions as the resting ones.
    if (_chainImagesPos.size() == _chainImages.size()) {
        return;
    }
    _chainImagesPos.clear();
    for (const auto& chain : _chainImages) {
        Engine::Image* image = chain.Get();
        // An empty reference still gets an entry, which keeps both lists matched by index.
        _chainImagesPos.push_back(image ? image->transform().localPosition() : Engine::Vector3{});
    }
}

Engine::Image* LeagueCardView::ChainImageObject() const {
    return _chainImages.empty() ? nullptr : _chainImages.front().Get();
}

void LeagueCardView::Block() {
    RecordChains();
    for (std::size_t i = 0; i < _chainImages.size(); ++i) {
        if (Engine::Image* chain = _chainImages[i].Get()) {
            if (i < _chainImagesPos.size()) {
                // PlayOpenCard() leaves the chains moved and faded out, so position, visibility
                // and full opacity are all restored here.
                chain->transform().setLocalPosition(_chainImagesPos[i]);
            }
            chain->setEnabled(true);
            chain->setColor({1, 1, 1, 1});
        }
    }
    if (ImageColorChanger* changer = _imageColorChanger.Get()) {
        changer->SetDeactiveColor();
    }
}

// Takes the chains off at once, without animation. Only alpha changes in the colour, so the tint
// stays; Block() later sets the colour to opaque white.
void LeagueCardView::Unblock() {
    for (const auto& chain : _chainImages) {
        if (Engine::Image* image = chain.Get()) {
            Engine::Color color = image->color();
            color.a = 0;
            image->setColor(color);
            image->setEnabled(false);
        }
    }
    if (ImageColorChanger* changer = _imageColorChanger.Get()) {
        changer->SetActiveColor();
    }
}

// Can be called with nothing running: _main is then null and the per-object kills remain.
void LeagueCardView::Kill() {
    if (_main) {
        _main->Kill();
        _main = nullptr;
    }
    if (Engine::RectTransform* content = _contentHolder.Get()) {
        Engine::Tweens::Kill(content);
    }
    for (const auto* list : {&_chainImages, &_glowImages}) {
        for (const auto& image : *list) {
            if (Engine::Image* live = image.Get()) {
                // Fades are started on the image and moves or turns on its transform, so both have
                // to be killed. This also reaches the ring rotations, which are not part of _main.
                Engine::Tweens::Kill(live);
                Engine::Tweens::Kill(&live->transform());
            }
        }
    }
}

void LeagueCardView::PlayOpenCard(int index) {
    // The resting positions must be known before the chains move, and an earlier animation must be
    // stopped before new tweens start on the same objects.
    RecordChains();
    Kill();
    Engine::RectTransform* content = _contentHolder.Get();
    // The code below indexes three chains and two glows, so fewer of either means no animation at
    // all; further chains stay unanimated.
    if (!content || _chainImages.size() < 3 || _glowImages.size() < 2) {
        KLogger::LogError("A league card needs its content, three chains and two glows to open");
        return;
    }
    // Five moves of 0.05 seconds make one pass of 0.25 seconds. It ends at the local origin, so
    // the repeat starts from rest.
    auto shake = Engine::Tweens::NewSequence();
    for (const Engine::Vector3& to : {Engine::Vector3{2, 2, 0}, Engine::Vector3{-4, -4, 0}, Engine::Vector3{2, -2, 0},
                                      Engine::Vector3{-2, 2, 0}, Engine::Vector3{0, 0, 0}}) {
        shake->Append(Engine::Tweens::LocalMoveTo(*content, to, 0.05F));
    }
    shake->SetLoops(2);

    // Each chain flies to its own corner. The fade (0.15 s) outlasts the move (0.12 s), so a chain
    // is still fading as it arrives.
    auto chains = Engine::Tweens::NewSequence();
    const Engine::Vector3 targets[3] = {{80, 80, 0}, {80, -80, 0}, {-80, -80, 0}};
    for (int i = 0; i < 3; ++i) {
        Engine::Image& chain = *_chainImages[static_cast<std::size_t>(i)].Get();
        chains->Join(Engine::Tweens::LocalMoveTo(chain.transform(), targets[i], 0.12F));
        chains->Join(Engine::Tweens::FadeTo(chain, 0.0F, 0.15F));
    }

    auto glow = Engine::Tweens::NewSequence();
    Engine::Image* ring0 = _glowImages[0].Get();
    Engine::Image* ring1 = _glowImages[1].Get();
    glow->AppendCallback([ring0, ring1, self = Engine::Ref<LeagueCardView>(this)] {
        // The callback runs later, when the view may be gone, so the view is checked before the
        // ring pointers are used.
        if (!self.Get()) {
            return;
        }
        // The two rings turn in opposite directions, 5 seconds a turn.
        for (auto [ring, turn] : {std::pair{ring0, -360.0F}, std::pair{ring1, 360.0F}}) {
            if (ring) {
                Engine::Tweens::LocalRotateTo(ring->transform(), {0, 0, turn}, 5.0F, Engine::RotateMode::FastBeyond360)
                    ->SetEase(Engine::Ease::Linear)
                    .SetLoops(-1);
            }
        }
    });
    // The glow fades in for 0.1 s, holds for 0.2 s and fades out for 0.1 s, both rings together.
    // With either ring missing there is no fade.
    if (ring0 && ring1) {
        glow->Join(Engine::Tweens::FadeTo(*ring0, 1.0F, 0.1F));
        glow->Join(Engine::Tweens::FadeTo(*ring1, 1.0F, 0.1F));
        glow->AppendInterval(0.2F);
        glow->Append(Engine::Tweens::FadeTo(*ring0, 0.0F, 0.1F));
        glow->Join(Engine::Tweens::FadeTo(*ring1, 0.0F, 0.1F));
    }

    _main = Engine::Tweens::NewSequence();
    // Staggers a row of cards by 0.07 s each: index 0 starts at once, index 3 after 0.21 s.
    _main->AppendInterval(static_cast<float>(index) * 0.07F);
    _main->Append(shake);
    _main->Append(Engine::Tweens::ScaleTo(*content, 1.2F, 0.07F));
    // The card takes its active colours at the peak of the swell, just before the chains fly off
    // and it shrinks back to normal size.
    _main->AppendCallback([self = Engine::Ref<LeagueCardView>(this)] {
        if (LeagueCardView* live = self.Get()) {
            if (ImageColorChanger* changer = live->_imageColorChanger.Get()) {
                changer->SetActiveColor();
            }
        }
    });
    _main->Append(Engine::Tweens::ScaleTo(*content, 1.0F, 0.07F));
    _main->Join(chains);
    _main->Join(glow);
    _main->OnComplete([self = Engine::Ref<LeagueCardView>(this)] {
        if (LeagueCardView* live = self.Get()) {
            // Dropped first so that Kill() does not kill the sequence that is just completing; the
            // call is still needed to end the looping rings.
            live->_main = nullptr;
            live->Kill();
        }
    });
    _main->Play();
}

// Shows the card and listens for taps, but does not apply the lock state; that takes Run(), called
// directly or by OnEnable().
void LeagueCardViewPresenter::Init(ILeagueCardView* leagueCardView, std::shared_ptr<ILeagueCardModel> leagueCardModel) {
    _leagueCardView = leagueCardView;
    _leagueCardModel = std::move(leagueCardModel);
    if (_leagueCardView && _leagueCardModel) {
        _leagueCardView->Init(_leagueCardModel->CardServerData());
        _leagueCardView->OnButtonClicked() += {this, &LeagueCardViewPresenter::OpenCardInfo};
    }
}

// The league or the tutorial may have changed while the object was disabled, so the card and its
// lock are refreshed on each enabling.
void LeagueCardViewPresenter::OnEnable() {
    if (_leagueCardView && _leagueCardModel) {
        _leagueCardView->Init(_leagueCardModel->CardServerData());
        Run();
    }
}

void LeagueCardViewPresenter::OnDestroy() {
    if (_leagueCardView) {
        // Has to name the same object and method pair that Init() added.
        _leagueCardView->OnButtonClicked() -= {this, &LeagueCardViewPresenter::OpenCardInfo};
    }
}

bool LeagueCardViewPresenter::Run() {
    auto card = _leagueCardModel ? _leagueCardModel->CardServerData() : nullptr;
    if (!card || !_leagueCardView) {
        return false;
    }
    // During the tutorial only the tutorial mark counts and the league is ignored. Otherwise a
    // card unlocked in league 3 is locked in league 2 and free in league 3.
    bool locked = false;
    if (_leagueCardModel->TutorialIsActive()) {
        locked = !card->IsTutorialCard();
    } else {
        auto league = _leagueCardModel->PlayerLeagueData();
        locked = (league ? league->Number().Value() : 0) < card->UnlockedInLeague();
    }
    locked ? _leagueCardView->Block() : _leagueCardView->Unblock();
    return locked;
}

// Chains the card whatever the player's league, so that PlayOpenCard() has chains to break even
// though the card is already unlocked.
void LeagueCardViewPresenter::PrepareToOpen() {
    if (_leagueCardView) {
        _leagueCardView->Block();
    }
}

void LeagueCardViewPresenter::PlayOpenCard(int index) {
    if (_leagueCardView) {
        _leagueCardView->PlayOpenCard(index);
    }
}

void LeagueCardViewPresenter::OpenCardInfo() {
    auto card = _leagueCardModel ? _leagueCardModel->CardServerData() : nullptr;
    if (!card) {
        return;
    }
    // Decided afresh at the tap by the same rule as Run(), not read from what the view shows.
    const bool open = HardTutorial() ? card->IsTutorialCard() : PlayerLeague() >= card->UnlockedInLeague();
    if (open) {
        if (CardInfoWindow* window = CardInfoWindow::Instance()) {
            window->OpenWindow(VT::Profile::Current(), card, false, false);
        }
        return;
    }
    ShowWarning(*card);
}

void LeagueCardViewPresenter::ShowWarning(const DataContainers::CardServerData& card) {
    ShowLockedCardToast(card);
}

} // namespace VT::MainMenu
