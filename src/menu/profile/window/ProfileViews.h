#pragma once

// The profile window's views: the header (avatar, nickname, id, level), the league and rating, the statistics
// lines and the active deck. Each is filled with the profile on show; its content group hides it while the
// window loads. Also the clan card of the player's own clan, which no screen shows.

#include "core/observables/ReadOnlyObservable.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "menu/shell/widgets/RatingOverride.h"
#include "profile/model/ShortProfileModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
} // namespace Engine

namespace VT {
class MatchmakingPlayerStatsModel;
class ProfileModel;

struct ShortProfileModel;
namespace DataContainers {
class CardServerData;
}
} // namespace VT

class ProfileCardView;

namespace VT::MainMenu {
class UILeagueIcon;
}

namespace VT::Models {
class ClanModel;
}

namespace VT::Shell {
class LoadingAnimation;
}

namespace VT::MainMenuClasses::View::ProfileWindowClasses {

class ProfileWindow;

// Content opacity 1 when shown, 0 when not.
void ShowContent(const Engine::Ref<Engine::CanvasGroup>& group, bool shown);

class ProfileInfoView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::CanvasGroup> _contentCanvasGroup;
    Engine::Ref<Engine::Image> _avatarImage;
    Engine::Ref<Engine::Text> _nicknameText;
    Engine::Ref<Engine::Text> _playerIdText;
    Engine::Ref<Engine::Image> _experienceFillImage;
    Engine::Ref<Engine::Text> _levelText;
    Engine::Ref<Engine::Text> _healthCountText;
    Engine::Ref<Engine::Text> _attackCountText;

    void Show(bool value) { ShowContent(_contentCanvasGroup, value); }
    void SetData(const ProfileModel& profile);
    // `level` counts from 0.
    void SetLevel(std::int32_t level);
    void SetAvatar(std::int32_t avatarId);
    void SetNickname(const std::string& nickname);
};

class Rating : public Engine::MonoBehaviour, public Shell::IRatingOverride {
public:
    Engine::Ref<MainMenu::UILeagueIcon> _leagueIcon;
    Engine::Ref<Engine::Text> _currentLeagueText;
    Engine::Ref<Engine::Text> _teamRatingText;
    Engine::Ref<Engine::Text> _ffaRatingText;
    std::string _ratingTextFormat = "{0}";
    Engine::Ref<Engine::Text> _maxLeagueText;

    void SetProfile(const ShortProfileModel& profile);
    // Under the top league's emblem the place, rank + 1, or "-" for a negative rank.
    void SetRank(std::int32_t rank);

    // The league's localized name, with the stage in Roman numerals unless the league has exactly one stage;
    // empty for a league the data lacks.
    static std::string LeagueName(std::int32_t leagueNumber, std::int32_t stage);

    // Shown while the panel is enabled, and again each time it is enabled.
    void OverrideProfile(std::shared_ptr<ShortProfileModel> profile) override { _profileObservation.Value(profile); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ProfileObserved(std::shared_ptr<ShortProfileModel> oldValue, std::shared_ptr<ShortProfileModel> newValue);

    ObservedObject<std::shared_ptr<ShortProfileModel>> _profileObservation{nullptr};
};

// A rating panel on the object: the league emblem, the league's name, the ratings and the highest league.
Rating& AddRating(Engine::GameObject& object);

class ProfileRatingView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Rating> _profileRating;
    Engine::Ref<Engine::CanvasGroup> _contentCanvasGroup;

    void Show(bool value) { ShowContent(_contentCanvasGroup, value); }
    void SetData(const ProfileModel& profile, std::int32_t rank);
};

class ProfileStatistics : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::CanvasGroup> _contentCanvasGroup;
    Engine::Ref<Engine::Text> _totalWinsCountText;
    Engine::Ref<Engine::Text> _totalPlaytimeText;
    Engine::Ref<Engine::Text> _totalDuelsWinsCountText;
    Engine::Ref<Engine::Text> _cardsUnlockedCountText;
    std::string _cardsUnlockedCountFormat = "{0}/{1}";
    Engine::Ref<Engine::Text> _totalKillsCountText;
    Engine::Ref<Engine::Text> _goldGivenCountText;
    Engine::Ref<Engine::Text> _favouriteSpellNameText;
    Engine::Ref<Engine::Text> _questCompletedCountText;

    void Show(bool value) { ShowContent(_contentCanvasGroup, value); }
    // Without statistics the wins, duel wins and kills are 0 and the favourite spell "-".
    void SetData(const std::shared_ptr<ProfileModel>& profile, const MatchmakingPlayerStatsModel* statistics);
    // A generated profile's own figures, as bare numbers.
    void SetFakeData(const ProfileModel& profile);
    void SetStatistics(const std::string& playTime, const std::string& unlockedCards, const std::string& givenGold,
                       const std::string& completedQuests, const std::string& wins, const std::string& duelWins,
                       const std::string& kills, const std::string& spellName);
};

class ProfileBattleDeck : public Engine::MonoBehaviour {
public:
    std::vector<Engine::Ref<::ProfileCardView>> cards;
    Engine::Ref<ProfileWindow> _profileWindow;
    Engine::Ref<Engine::Text> _avgManaCount;
    Engine::Ref<Engine::Text> _titleText;
    Engine::Ref<Engine::CanvasGroup> _contentCanvasGroup;
    Engine::Event<void()> _onDeckCardClicked;

    void Show(bool value) { ShowContent(_contentCanvasGroup, value); }
    void SetData(const ProfileModel& profile);
    void OnCardClicked(::ProfileCardView* view, const std::shared_ptr<DataContainers::CardServerData>& card);
};

// A clan card: the player's own clan (name, banner, member count, leader) with a button to the clan's
// information; the profile it is given selects nothing.
class ProfileClanView : public Engine::MonoBehaviour {
public:
    std::shared_ptr<Models::ClanModel> _clan;
    Engine::Ref<Engine::Image> _clanIconImage;
    Engine::Ref<Engine::Text> _clanNameText;
    Engine::Ref<Engine::Text> _clanLeaderNameText;
    Engine::Ref<Engine::Text> _clanMembersCountText;
    std::string _clanMembersCountTextFormat = "{0}/{1}";
    Engine::Ref<Engine::GameObject> __viewGuildButton;
    Engine::Ref<Shell::LoadingAnimation> _loading;
    Engine::Ref<Engine::CanvasGroup> _contentCanvasGroup;

    void SetProfile(const ProfileModel& profile);
    void Loading(bool value);
    void ShowEmpty();
    void OnViewGuildPressed();

private:
    Engine::Task<> ShowClan();
};

} // namespace VT::MainMenuClasses::View::ProfileWindowClasses
