/*
 * Fills the watcher's statistics window from a finished match record and runs its time on screen.
 * SpectatorStatisticWindow::Init makes the bars, gives each result to the bar at its Order, and
 * passes the record or the winning result on to the header, place and background views. Show then
 * turns on the layout, fades it in and starts the countdown that ends in Hide; it fills nothing
 * itself, so Init has to come first. Places and levels are counted from 0 in the data and from 1
 * on screen. The small views skip references that are not set, so a layout may leave parts out.
 */
#include "match/flow/spectator/SpectatorStatistics.h"

#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/scene/TransformExtensions.h"
#include "core/util/StringExtensions.h"
#include "data/localization/Localization.h"
#include "data/records/CardServerData.h"
#include "data/records/GameModeType.h"
#include "data/records/MapRecords.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/flow/HudText.h"
#include "match/flow/PlaceText.h"
#include "match/session/GameSession.h"
#include "match/session/SessionPlayers.h"

#include <algorithm>

namespace VT {

namespace {

constexpr const char* StatisticsMapViewDataPath = "DataContainers/Application/Maps/MapViewData";

} // namespace

void SpectatorAvatarStatistic::Init(const PlayerResultDataModel& result) {
    if (const auto avatars = RecordsRegistryData::AvatarList(); avatars && _avatarImage) {
        _avatarImage->setSprite(avatars->GetAvatar(result.AvatarId));
    }
    if (_levelText) {
        // Levels are stored from 0, so a stored 9 reads "10".
        _levelText->setText(std::to_string(result.Level + 1));
    }
    // Place 0 is first. This one flag picks the frame, the level plate and the crown; an unset
    // place of -1 gets the look of the others.
    const bool winner = result.Place == 0;
    if (_avatarFrameImage) {
        _avatarFrameImage->setSprite(winner ? _winnerFrameSprite : _othersFrameSprite);
    }
    if (_levelImage) {
        _levelImage->setSprite(winner ? _winnerLevelSprite : _otherLevelSprite);
    }
    if (_crownImage) {
        _crownImage->setEnabled(winner);
    }
}

void SpectatorNicknameStatistic::Init(const PlayerResultDataModel& result) {
    SetNickname(result.IsProfileRemoved ? "Profile Removed. Id: " + result.UserId : result.Nickname);
}

void SpectatorNicknameStatistic::SetNickname(const std::string& text) {
    if (_nicknameText) {
        _nicknameText->setText(text);
    }
}

void SpectatorOtherStatistic::Init(const PlayerResultDataModel& result) {
    Show(_killsText.Get(), result.Kills, result.IsKillsMax, _markMaxKills);
    Show(_damageText.Get(), result.Damage, result.IsDamageMax, _markMaxDamage);
    if (_healText) {
        Show(_healText.Get(), result.Heal, result.IsHealMax, _markMaxHeal);
    }
}

// A null label returns before the default material is read, so an absent label cannot become its
// source.
void SpectatorOtherStatistic::Show(Engine::Text* label, std::int32_t value, bool isMax, bool markSwitch) {
    if (!label) {
        return;
    }
    // One default for all three labels, read from the first one written.
    if (!_defaultRead) {
        // Must be read before any label is given the best-value material, or a later reset would
        // restore that one. The separate flag also covers a label whose own material is null.
        _defaultmaterial = label->fontSharedMaterial();
        _defaultRead = true;
    }
    // Back to the plain look first, so a label filled a second time loses its earlier mark.
    label->setFontSharedMaterial(_defaultmaterial);
    label->setColor({1, 1, 1, 1});
    // Being empty wins over being best: if nobody has a kill, a 0 flagged as the maximum is still
    // drawn in the empty colour.
    if (value < 1) {
        label->setColor(_emptyColor);
    } else if (isMax && markSwitch) {
        label->setFontSharedMaterial(_maxMetarial);
    }
    label->setText(std::to_string(value));
}

std::string SpectatorPlaceStatistic::LongPlaceText(std::int32_t place) {
    return PlaceText::Long(place);
}

// Null means that no winner was found; the labels then keep what they had.
void SpectatorPlaceStatistic::Init(const PlayerResultDataModel* result) {
    if (!result) {
        return;
    }
    Engine::Text* label = _placeText.Get();
    // The sides are relative: a TeamIndex equal to MyTeamIndex is blue. With TeamIndex 1 and
    // MyTeamIndex 0 the line reads "RED TEAM WIN". The return below keeps the rating and the place
    // out of a team match.
    if (result->Mode == GameModeType::Team) {
        const bool blueWon = result->TeamIndex == result->MyTeamIndex;
        if (label) {
            label->setFontSharedMaterial(blueWon ? _victoryMaterial : _loseMaterial);
            label->setText(StringExtensions::ToUpper(blueWon ? "Blue Team Win" : "Red Team Win"));
        }
        return;
    }
    if (_ratingText) {
        // The rating after the match, never below 0: 10 with a change of -25 shows 0.
        _ratingText->setText(std::to_string(std::max(0, result->Rating + result->RatingDelta)));
    }
    if (!label) {
        return;
    }
    const std::int32_t place = result->Place;
    // A place of -1 matches none of the first three and takes the material of the other places.
    label->setFontSharedMaterial(place == 0   ? _firstPlaceMaterial
                                 : place == 1 ? _secondPlaceMaterial
                                 : place == 2 ? _thirdPlaceMaterial
                                              : _otherPlaceMaterial);
    // The short form shows place 0 as "1" and a negative place, which stands for no place yet, as
    // "-".
    if (_useShortText) {
        label->setText(place < 0 ? "-" : std::to_string(place + 1));
    } else {
        label->setText(LongPlaceText(place));
    }
}

void SpectatorCardStatistic::Init(std::int32_t level, std::shared_ptr<Engine::Sprite> spellSprite,
                                  std::shared_ptr<Engine::Sprite> frameSprite) {
    if (_levelText) {
        std::string format = Localization::GetText("UI_PROFILE_PROFILE_TXT_LVL");
        // Swaps the space before the number for a size tag: a format "Lvl {0}" with level 4
        // becomes "Lvl<size=26>5". A format without " {0}" is used as it is.
        if (const std::size_t at = format.find(" {0}"); at != std::string::npos) {
            format.replace(at, 4, "<size=26>{0}");
        }
        _levelText->setText(HudText::Format(format, std::to_string(level + 1)));
    }
    // The two pictures treat null differently: a null spell sprite replaces the picture, a null
    // frame sprite leaves the frame alone.
    if (_spellImage) {
        _spellImage->setSprite(std::move(spellSprite));
    }
    if (_frameImage && frameSprite) {
        _frameImage->setSprite(std::move(frameSprite));
    }
}

void SpectatorDeckStatistic::Init(const std::vector<std::pair<std::string, std::int32_t>>& usedCards) {
    // Stops at the shorter list: cards beyond the slots are dropped, and with five cards for eight
    // slots the last three are left untouched.
    for (std::size_t slot = 0; slot < usedCards.size() && slot < _cards.size(); ++slot) {
        if (SpectatorCardStatistic* card = _cards[slot].Get()) {
            const auto meta = RecordsRegistryData::GetCardMetaDataById(usedCards[slot].first);
            // A card without metadata still shows its level, but gets a null sprite. The frame is
            // passed as null, so the slot keeps its own.
            card->Init(usedCards[slot].second, meta ? meta->Sprite : nullptr, nullptr);
        }
    }
}

void SpectatorRuneStatistic::Init(const std::string& runeId) {
    const auto found = std::find_if(_icons.begin(), _icons.end(),
                                    [&](const RuneIcon& icon) { return StringExtensions::strcmpic(icon.Id, runeId); });
    if (_iconImage) {
        // A rune with no entry in _icons gets a null sprite; the icon object itself remains and
        // keeps its place among the others.
        _iconImage->setSprite(found == _icons.end() ? nullptr : found->Sprite);
    }
}

void SpectatorAllRuneStatistic::Init(const PlayerResultDataModel& result) {
    // Clears the icons of an earlier call, so filling the view again does not add to them.
    TransformExtensions::DestroyChildrenImmediate(transform());
    for (const std::string& rune : result.CollectedRunes()) {
        Engine::GameObject* icon = Engine::Object::Instantiate(_runeTemplate, &transform());
        if (SpectatorRuneStatistic* view = icon ? icon->GetComponent<SpectatorRuneStatistic>() : nullptr) {
            view->Init(rune);
        }
    }
}

// Expects a newly made panel: slots are only switched on here, so one filled twice could keep
// pictures from the first time. The window makes new panels on each Init.
void SpectatorSuperSpellStatistic::Init(const PlayerResultDataModel& result) {
    if (_avatarStatistic) {
        _avatarStatistic->Init(result);
    }
    const auto& spells = result.SuperSpells();
    // Super spells beyond the available pictures are left out.
    for (std::size_t i = 0; i < spells.size() && i < _spellImages.size(); ++i) {
        Engine::Image* image = _spellImages[i].Get();
        if (!image) {
            continue;
        }
        // Without a battle record the slot keeps its template picture.
        if (const auto record = RecordsRegistryData::GetCardBattleMetaDataById(spells[i])) {
            image->setSprite(record->ButtonSprite);
        }
        image->gameObject().SetActive(true);
    }
}

void SpectatorHeaderStatistic::Init(const MatchResultDataModel& match) {
    if (_modeText) {
        const bool team = match.Mode == GameModeType::Team;
        _modeText->setText(Localization::GetText(team ? "HUD_RESULT_TXT_MODETEAM" : "HUD_RESULT_TXT_MODEFFA"));
        _modeText->setFontSharedMaterial(team ? _teamMaterial : _ffaMaterial);
    }
    if (!_nameText) {
        return;
    }
    if (match.MapName.empty()) {
        _nameText->setText("-");
        return;
    }
    const auto maps = Engine::Resources::Load<DataContainers::MapViewData>(StatisticsMapViewDataPath);
    const DataContainers::MapData* map = maps ? maps->GetById(match.MapName) : nullptr;
    // A map that is missing from the view data has its own name looked up as the localization key.
    _nameText->setText(Localization::GetText(map ? map->LocalizationKey : match.MapName));
}

// Uses the same blue and red rule as SpectatorPlaceStatistic, so that the colours and the winner
// line agree. With no winner both backgrounds stay as they are.
void SpectatorBackgroundStatistic::Init(const PlayerResultDataModel* winner) {
    if (!winner) {
        return;
    }
    const bool blueWon = winner->TeamIndex == winner->MyTeamIndex;
    if (_winnersBackground) {
        _winnersBackground->setSprite(blueWon ? _bluesImage : _redsImage);
    }
    if (_loserBackground) {
        _loserBackground->setSprite(blueWon ? _redsImage : _bluesImage);
    }
}

void SpectatorStatisticBar::Init(const PlayerResultDataModel& result) {
    if (_avatarStatistic) {
        _avatarStatistic->Init(result);
    }
    if (_nicknameStatistic) {
        _nicknameStatistic->Init(result);
    }
    if (_otherStatistic) {
        _otherStatistic->Init(result);
    }
    if (_deckStatistic) {
        _deckStatistic->Init(result.UsedCards());
    }
    if (_allRunesHolder) {
        _allRunesHolder->Init(result);
    }
    // The mode is read from the result, not from the window, and only a deathmatch result writes a
    // place.
    if (result.Mode == GameModeType::Deathmatch && _placeStatistic) {
        _placeStatistic->Init(&result);
    }
    // Last, so the bar appears with its parts already filled.
    if (_content) {
        _content->SetActive(true);
    }
}

void SpectatorStatisticWindow::Init(const MatchResultDataModel& match) {
    // Kept for Show, which falls back on it when no session is left.
    _mode = match.Mode;
    // Bars of an earlier Init are removed at once, before the new ones go into the holder.
    for (const auto& bar : _playerBars) {
        if (SpectatorStatisticBar* made = bar.Get()) {
            Engine::Object::DestroyImmediate(&made->gameObject());
        }
    }
    _playerBars.clear();
    const bool team = match.Mode == GameModeType::Team;
    const std::string& barTemplate = team ? _teamPlayerBar : _ffaPlayerBar;
    Engine::Transform* holder = (team ? _teamPlayerBarsHolder : _ffaPlayerBarsHolder).Get();
    // As many bars as the match has players; outside a match, one per result.
    GameSession* session = GameSession::Instance();
    // The two counts can differ: with six session players and five results, six bars are made and
    // one keeps its content hidden.
    const std::size_t count = session ? session->SessionPlayers().AllPlayers().size() : match.PlayerResults.size();
    for (std::size_t i = 0; i < count; ++i) {
        Engine::GameObject* object = Engine::Object::Instantiate(barTemplate, holder);
        // A failed bar is stored as null, not skipped, because the index in _playerBars has to
        // equal a result's Order.
        _playerBars.emplace_back(object ? object->GetComponent<SpectatorStatisticBar>() : nullptr);
    }
    for (const PlayerResultDataModel& result : match.PlayerResults) {
        // The sign is tested before the cast, since -1 would turn into a huge index. With six
        // bars, Orders 0 to 5 are accepted; two results sharing an Order would write to the same
        // bar, the later one last.
        if (result.Order < 0 || static_cast<std::size_t>(result.Order) >= _playerBars.size()) {
            continue;
        }
        if (SpectatorStatisticBar* bar = _playerBars[static_cast<std::size_t>(result.Order)].Get()) {
            bar->Init(result);
        }
    }
    bool madeSpells = false;
    if (Engine::Transform* spells = _superSpellsHolder.Get()) {
        TransformExtensions::DestroyChildrenImmediate(*spells);
        for (const PlayerResultDataModel& result : match.PlayerResults) {
            if (result.SuperSpells().empty()) {
                continue;
            }
            Engine::GameObject* panel = Engine::Object::Instantiate(_superSpellTemplate, spells);
            if (auto* view = panel ? panel->GetComponent<SpectatorSuperSpellStatistic>() : nullptr) {
                view->Init(result);
                madeSpells = true;
            }
        }
    }
    if (_superSpellContent) {
        // Set either way, so filling the window again without super spells also hides the section.
        _superSpellContent->SetActive(madeSpells);
    }
    if (_headerStatistic) {
        _headerStatistic->Init(match);
    }
    const auto winner = std::find_if(match.PlayerResults.begin(), match.PlayerResults.end(),
                                     [](const PlayerResultDataModel& result) { return result.Won(); });
    // Points into match.PlayerResults, so it holds only while the record does; the views read it
    // during Init and do not keep it.
    const PlayerResultDataModel* won = winner == match.PlayerResults.end() ? nullptr : &*winner;
    if (_placeStatistic) {
        _placeStatistic->Init(won);
    }
    if (_backgroundStatistic) {
        _backgroundStatistic->Init(won);
    }
}

void SpectatorStatisticWindow::Show() {
    gameObject().SetActive(true);
    // The registry is given the topmost object, so the whole tree holding the window is kept.
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(transform().root().gameObject());
    GameSession* session = GameSession::Instance();
    // A live session's mode takes precedence over the one from Init. The two must agree, because
    // Init put the bars into the layout of the record's mode.
    const bool team = (session ? session->LocalGameModeType.Get() : _mode) == GameModeType::Team;
    if (Engine::GameObject* layout = (team ? _teamBattleContent : _freeForAllContent).Get()) {
        layout->SetActive(true);
    }
    if (_contentCanvasGroup) {
        Engine::Tweens::FadeTo(*_contentCanvasGroup, 1, ShowSeconds);
    }
    if (_autoHide) {
        // A second Show restarts the countdown; without the stop, the older one would close the
        // window early.
        if (_autoHideTask) {
            StopCoroutine(*_autoHideTask);
        }
        // The countdown runs alongside the fade: of the default 15 seconds, the first 1.5 go to
        // fading in.
        _autoHideTask = StartCoroutine(HideAfter(_timeToHide));
    }
}

Engine::Task<> SpectatorStatisticWindow::HideAfter(float seconds) {
    co_await Engine::WaitForSeconds(seconds);
    // The wait is over, so the handle is dropped before hiding: AutoHideRunning now answers false
    // and DontClose finds nothing to stop.
    _autoHideTask.reset();
    Hide();
}

// Final: the object is destroyed, so showing statistics again takes a new window. The alpha goes
// to 0 first, so nothing stays visible should the destruction take effect later.
void SpectatorStatisticWindow::Hide() {
    if (_contentCanvasGroup) {
        _contentCanvasGroup->setAlpha(0);
    }
    Destroy(&gameObject());
}

// Does nothing when no countdown is running, so repeated clicks are harmless. _autoHide is left as
// it is, and another Show would start a new countdown.
void SpectatorStatisticWindow::DontClose() {
    if (_autoHideTask) {
        StopCoroutine(*_autoHideTask);
        _autoHideTask.reset();
    }
}

} // namespace VT
