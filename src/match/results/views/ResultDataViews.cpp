/*
 * Draws match and player results onto the texts, images and icons of the result screens.
 * ResultDataWatcher calls a watcher's Draw from Awake if the holder already has a model, and again
 * when another model object is put in, so a Draw may run many times on the same widgets. Widgets
 * that are not wired are skipped. SuperSpellsView starts from a whole match instead and makes
 * panels whose own holders feed their watchers.
 */
#include "match/results/views/ResultDataViews.h"

#include "core/scene/TransformExtensions.h"
#include "core/util/StringExtensions.h"
#include "data/localization/Localization.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/records/CardServerData.h"
#include "data/records/GameModeType.h"
#include "data/records/MapRecords.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/flow/PlaceText.h"

#include <algorithm>

namespace VT {

namespace {

constexpr const char* MapViewDataPath = "DataContainers/Application/Maps/MapViewData";

} // namespace

std::string PlaceView::LongPlaceText(std::int32_t place) {
    return PlaceText::Long(place);
}

std::string PlaceView::PlacedText(std::int32_t number) {
    return PlaceText::Placed(number);
}

void PlaceView::Draw(const PlayerResultDataModel& data) {
    Engine::Text* label = _placeText.Get();
    if (!label) {
        return;
    }
    if (GameModeType::IsTeamBattle(data.Mode)) {
        label->setFontSharedMaterial(data.Won() ? _victoryMaterial : _loseMaterial);
        label->setText(StringExtensions::ToUpper(
            Localization::GetText(data.Won() ? "HUD_ENDGAME_TXT_VICTORY" : "HUD_ENDGAME_TXT_LOSE")));
        return;
    }
    // Place counts from 0, so 0, 1 and 2 take the first three materials; a negative place shares
    // the last one with the lower places.
    const std::int32_t place = data.Place;
    label->setFontSharedMaterial(place == 0   ? _firstPlaceMaterial
                                 : place == 1 ? _secondPlaceMaterial
                                 : place == 2 ? _thirdPlaceMaterial
                                              : _otherPlaceMaterial);
    if (_useShortText) {
        // Place 0 reads "1" and place 3 reads "4"; a negative place has no number and reads "-".
        label->setText(place < 0 ? "-" : std::to_string(place + 1));
    } else {
        label->setText(LongPlaceText(place));
    }
}

void PlayerAvatarView::Draw(const PlayerResultDataModel& data) {
    const auto avatars = RecordsRegistryData::AvatarList();
    if (_avatarImage && avatars) {
        _avatarImage->setSprite(avatars->GetAvatar(data.AvatarId));
    }
}

Engine::Color PlayerAvatarFrameView::FrameColor(const PlayerResultDataModel& data,
                                                const DataContainers::PlayerColorSettings& colors) {
    if (GameModeType::IsTeamBattle(data.Mode)) {
        if (data.TeamIndex != data.MyTeamIndex) {
            return colors.NotAllyColor;
        }
        const auto& allies = colors.AllyColors;
        // An empty list would make the remainder below divide by zero, so the other side's colour
        // stands in.
        if (!allies || allies->empty()) {
            return colors.NotAllyColor;
        }
        const auto count = static_cast<std::int32_t>(allies->size());
        // Order wraps at three, then at the list's size. C++ remainders keep a negative sign,
        // hence the added count: with two colours, Order 4 gives 1, Order 2 gives 0 and Order -1
        // gives -1 + 2 = 1.
        return (*allies)[static_cast<std::size_t>(((data.Order % 3) % count + count) % count)];
    }
    // Winning is tested before self, so the local player in first place gets WinnerColor, not
    // MyColor.
    if (data.Place == 0) {
        return colors.WinnerColor;
    }
    return data.Me ? colors.MyColor : colors.EnemyColor;
}

void PlayerAvatarFrameView::Draw(const PlayerResultDataModel& data) {
    if (_playerColorSettings) {
        const Engine::Color color = FrameColor(data, *_playerColorSettings);
        if (_avatarFrameImage) {
            _avatarFrameImage->setColor(color);
        }
        if (_levelImage) {
            _levelImage->setColor(color);
        }
    }
    if (_crownImage) {
        _crownImage->setEnabled(data.Place == 0);
    }
}

void PlayerNicknameView::Draw(const PlayerResultDataModel& data) {
    if (!_nicknameText) {
        return;
    }
    _nicknameText->setText(data.IsProfileRemoved ? "Profile Removed. Id: " + data.UserId : data.Nickname);
    _nicknameText->setColor(data.Me ? _selfColor : _otherColor);
}

void PlayerLevelView::Draw(const PlayerResultDataModel& data) {
    if (_levelText) {
        _levelText->setText(std::to_string(data.Level + 1));
    }
}

void PlayerRatingView::Draw(const PlayerResultDataModel& data) {
    if (_ratingText) {
        // The rating after the match, never below zero: 5 with a change of -8 shows 0, not -3.
        _ratingText->setText(std::to_string(std::max(0, data.Rating + data.RatingDelta)));
    }
}

void LeagueEmblemView::Init(std::int32_t league, std::int32_t stage) {
    _league = league;
    _stage = stage;
    OnChanged.Invoke();
}

void LeagueEmblemView::SetRank(std::int32_t rank) {
    _rank = rank;
    OnChanged.Invoke();
}

// Weighs the league and stage the model carries against those the trophy road gives for the new
// rating. A loss shows the new pair only once the rating is below the old stage's floor. Without
// road data, or with a league or stage outside its lists, a loss leaves the model's pair standing.
std::pair<std::int32_t, std::int32_t> PlayerLeagueView::ShownLeague(const PlayerResultDataModel& data) {
    const std::pair<std::int32_t, std::int32_t> own{data.LeagueNumber, data.LeagueStage};
    const auto road = MetaRegistryData::TrophyRoadServerData();
    if (!road) {
        return own;
    }
    const std::int32_t rating = std::max(0, data.Rating + data.RatingDelta);
    const std::pair<std::int32_t, std::int32_t> after{road->GetLeagueID(rating), road->GetStageID(rating)};
    if (data.RatingDelta >= 0) {
        // Pairs compare by league first, then stage, so (2, 0) beats (1, 3). A gain therefore
        // cannot lower an emblem that stands above its rating.
        return after >= own ? after : own;
    }
    const auto& leagues = road->GetAllLeaguesExceptTutorial();
    if (data.LeagueNumber < 0 || static_cast<std::size_t>(data.LeagueNumber) >= leagues.size() ||
        !leagues[static_cast<std::size_t>(data.LeagueNumber)]) {
        return own;
    }
    const auto& stages = leagues[static_cast<std::size_t>(data.LeagueNumber)]->Stages;
    if (!stages || data.LeagueStage < 0 || static_cast<std::size_t>(data.LeagueStage) >= stages->size()) {
        return own;
    }
    // With X1 at 500 and FallDelta at 20 the floor is 480: a rating of 480 keeps the old emblem,
    // 479 takes the new one. Where the floor comes to 0 the old emblem stays, since the rating is
    // never negative.
    const double floor = std::max(0.0, static_cast<double>((*stages)[static_cast<std::size_t>(data.LeagueStage)].X1) -
                                           static_cast<double>(road->FallDelta));
    return static_cast<double>(rating) < floor ? after : own;
}

void PlayerLeagueView::Draw(const PlayerResultDataModel& data) {
    if (_leagueIcon) {
        const auto [league, stage] = ShownLeague(data);
        _leagueIcon->Init(league, stage);
    }
}

void PlayerStatisticView::Show(std::int32_t value, bool isMax) {
    Engine::Text* label = _valueText.Get();
    if (!label) {
        return;
    }
    // The label's own material is taken once, before this view replaces it; taking it on a later
    // call could store _maxMaterial as the default.
    if (!_defaultStored) {
        _defaultmaterial = label->fontSharedMaterial();
        _defaultStored = true;
    }
    // Both are reset first, because the label may still carry the empty colour or the best-value
    // material of the previous model.
    label->setFontSharedMaterial(_defaultmaterial);
    label->setColor({1, 1, 1, 1});
    // Tested before isMax, so a value of 0 takes the empty colour even when flagged as best.
    if (value < 1) {
        label->setColor(_emptyColor);
    } else if (isMax && _markMax && _maxMaterial) {
        label->setFontSharedMaterial(_maxMaterial);
    }
    label->setText(std::to_string(value));
}

void ResultBackgroundView::SetBackground(bool me) {
    if (_backgroundImage) {
        _backgroundImage->setEnabled(me);
    }
}

void RuneIconView::SetData(const std::string& runeId) {
    ShownId = runeId;
    const auto found = std::find_if(_icons.begin(), _icons.end(),
                                    [&](const RuneIcon& icon) { return StringExtensions::strcmpic(icon.Id, runeId); });
    if (_iconImage) {
        // A rune without an entry clears the sprite, so no earlier rune's icon is left behind;
        // ShownId still holds its id.
        _iconImage->setSprite(found == _icons.end() ? nullptr : found->Sprite);
    }
}

void RuneIconsView::Draw(const PlayerResultDataModel& data) {
    Engine::Transform* holder = _runesHolder.Get();
    if (!holder) {
        return;
    }
    // A redraw would otherwise add a second set of icons beside the first. Everything under the
    // holder goes, so keep nothing else there.
    TransformExtensions::DestroyChildrenImmediate(*holder);
    for (const std::string& rune : data.CollectedRunes()) {
        Engine::GameObject* icon = Engine::Object::Instantiate(_runeIconTemplate, holder);
        if (RuneIconView* view = icon ? icon->GetComponent<RuneIconView>() : nullptr) {
            view->SetData(rune);
        }
    }
}

void SuperSpellsPanelView::Draw(const PlayerResultDataModel& data) {
    const auto& spells = data.SuperSpells();
    for (std::size_t i = 0; i < spells.size() && i < _spellImages.size(); ++i) {
        Engine::Image* image = _spellImages[i].Get();
        if (!image) {
            continue;
        }
        if (const auto record = RecordsRegistryData::GetCardBattleMetaDataById(spells[i])) {
            image->setSprite(record->ButtonSprite);
        }
        image->gameObject().SetActive(true);
    }
}

void SuperSpellsView::SetData(const std::shared_ptr<MatchResultDataModel>& match) {
    Engine::Transform* holder = _holder.Get();
    if (!match || !holder) {
        return;
    }
    // Panels are gathered before any is destroyed, since removing children while counting through
    // them would shift the indexes. Children without a PlayerResultDataView stay in place.
    std::vector<Engine::GameObject*> panels;
    for (int i = 0; i < holder->childCount(); ++i) {
        if (holder->GetChild(i)->gameObject().GetComponent<PlayerResultDataView>()) {
            panels.push_back(&holder->GetChild(i)->gameObject());
        }
    }
    for (Engine::GameObject* panel : panels) {
        Engine::Object::DestroyImmediate(panel);
    }
    bool made = false;
    for (PlayerResultDataModel& line : match->PlayerResults) {
        if (line.SuperSpells().empty()) {
            continue;
        }
        Engine::GameObject* panel = Engine::Object::Instantiate(_panelTemplate, holder);
        if (auto* view = panel ? panel->GetComponent<PlayerResultDataView>() : nullptr) {
            // The pointer aliases the match: it points at the line inside PlayerResults but shares
            // ownership of the whole match, so nothing is copied and the match lives while a panel
            // holds it. PlayerResults must not be resized meanwhile, as that could move the lines.
            view->SetPlayerResultData(std::shared_ptr<PlayerResultDataModel>(match, &line));
            made = true;
        }
    }
    if (_container) {
        _container->SetActive(made);
    }
}

void MatchModeView::Draw(const MatchResultDataModel& data) {
    if (!_modeText) {
        return;
    }
    const bool team = GameModeType::IsTeamBattle(data.Mode);
    _modeText->setText(Localization::GetText(team ? "HUD_RESULT_TXT_MODETEAM" : "HUD_RESULT_TXT_MODEFFA"));
    _modeText->setFontSharedMaterial(team ? _teamMaterial : _ffaMaterial);
}

void MatchMapNameView::Draw(const MatchResultDataModel& data) {
    if (!_nameText) {
        return;
    }
    if (data.MapName.empty()) {
        _nameText->setText("-");
        return;
    }
    const auto maps = Engine::Resources::Load<DataContainers::MapViewData>(MapViewDataPath);
    const DataContainers::MapData* map = maps ? maps->GetById(data.MapName) : nullptr;
    // A map not found in the view data falls back to its own name as the localization key.
    _nameText->setText(Localization::GetText(map ? map->LocalizationKey : data.MapName));
}

void MatchDateView::Draw(const MatchResultDataModel& data) {
    if (_dateText) {
        _dateText->setText(Localization::ToDate(data.EndTime).value_or(std::string()));
    }
}

} // namespace VT
