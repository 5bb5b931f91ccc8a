#pragma once

// The holders of a match or player result on a result screen element, and the small views that watch a
// holder on their own object and redraw when a new model object is put into it.

#include "core/observables/ObservableField.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/reflect/HandlerList.h"
#include "match/session/MatchResultDataModel.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class GameObject;
class Image;
class Material;
class Sprite;
class Text;
class Transform;
} // namespace Engine

namespace VT {

namespace DataContainers {
class PlayerColorSettings;
}

template <class Model> class ResultDataHolder : public Engine::MonoBehaviour {
public:
    using Pointer = std::shared_ptr<Model>;
    using Field = Nimbra::ObservableField<ResultDataHolder, Pointer>;
    using Watcher = typename Field::ChangedDelegate;

    Engine::Event<void(Pointer data)> OnDataChanged;

    Field& DataObservation() {
        if (!_internalObservableData) {
            _internalObservableData =
                Field::Create(this, {this, &ResultDataHolder::Store}, {this, &ResultDataHolder::Peek});
        }
        return *_internalObservableData;
    }
    Pointer Data() const { return _internalData; }
    // Stores always; the watchers are told only of another object.
    void Data(Pointer data) { DataObservation().Value(std::move(data)); }
    // The editor's validation pass: every watcher redraws the held model.
    void OnValidate();

protected:
    void SetData(Pointer data) {
        Data(data);
        OnDataChanged.Invoke(data);
    }

private:
    void Store(Pointer data) { _internalData = std::move(data); }
    Pointer Peek() { return _internalData; }

    Pointer _internalData;
    std::unique_ptr<Field> _internalObservableData;
};

class MatchResultDataView : public ResultDataHolder<MatchResultDataModel> {
public:
    void SetMatchResultData(Pointer data) { SetData(std::move(data)); }
};

class PlayerResultDataView : public ResultDataHolder<PlayerResultDataModel> {
public:
    void SetPlayerResultData(Pointer data) { SetData(std::move(data)); }
};

// A view of its object's holder: drawn at once when made, then on every new model; none is ignored.
template <class Holder> class ResultDataWatcher : public Engine::MonoBehaviour {
public:
    using Pointer = typename Holder::Pointer;

    Engine::Ref<Holder> _dataView;

protected:
    void Awake() override {
        _dataView = GetComponent<Holder>();
        if (Holder* holder = _dataView.Get()) {
            holder->DataObservation().Subscribe({this, &ResultDataWatcher::Changed});
            Changed(holder, nullptr, holder->Data());
        }
    }
    void OnDestroy() override {
        if (Holder* holder = _dataView.Get()) {
            holder->DataObservation().Unsubscribe({this, &ResultDataWatcher::Changed});
        }
    }
    virtual void Draw(const typename Pointer::element_type& data) = 0;

private:
    void Changed(ResultDataHolder<typename Pointer::element_type>*, Pointer, Pointer data) {
        if (data) {
            Draw(*data);
        }
    }
};

using MatchResultWatcher = ResultDataWatcher<MatchResultDataView>;
using PlayerResultWatcher = ResultDataWatcher<PlayerResultDataView>;

// The text is the localized place (or, in team matches, victory or defeat) in the place's material.
class PlaceView : public PlayerResultWatcher {
public:
    Engine::Ref<Engine::Text> _placeText;
    std::shared_ptr<Engine::Material> _firstPlaceMaterial;
    std::shared_ptr<Engine::Material> _secondPlaceMaterial;
    std::shared_ptr<Engine::Material> _thirdPlaceMaterial;
    std::shared_ptr<Engine::Material> _otherPlaceMaterial;
    std::shared_ptr<Engine::Material> _victoryMaterial;
    std::shared_ptr<Engine::Material> _loseMaterial;
    bool _useShortText = true;

    // "HUD_ENDGAME_TXT_PLACED" with the place counted from 1 and its ordinal suffix when the language has
    // one, upper-cased; first place and better read as victory.
    static std::string LongPlaceText(std::int32_t place);
    // "HUD_ENDGAME_TXT_PLACED" with the number and its ordinal suffix when the language has one, upper-cased.
    static std::string PlacedText(std::int32_t number);

protected:
    void Draw(const PlayerResultDataModel& data) override;
};

class PlayerAvatarView : public PlayerResultWatcher {
public:
    Engine::Ref<Engine::Image> _avatarImage;

protected:
    void Draw(const PlayerResultDataModel& data) override;
};

class PlayerAvatarFrameView : public PlayerResultWatcher {
public:
    Engine::Ref<Engine::Image> _avatarFrameImage;
    Engine::Ref<Engine::Image> _crownImage;
    Engine::Ref<Engine::Image> _levelImage;
    std::shared_ptr<DataContainers::PlayerColorSettings> _playerColorSettings;

    // The frame's colour: team matches by side (allies by ranking order), others by place and self.
    static Engine::Color FrameColor(const PlayerResultDataModel& data,
                                    const DataContainers::PlayerColorSettings& colors);

protected:
    void Draw(const PlayerResultDataModel& data) override;
};

class PlayerNicknameView : public PlayerResultWatcher {
public:
    Engine::Ref<Engine::Text> _nicknameText;
    Engine::Color _selfColor{1, 1, 1, 1};
    Engine::Color _otherColor{1, 1, 1, 1};

protected:
    void Draw(const PlayerResultDataModel& data) override;
};

class PlayerLevelView : public PlayerResultWatcher {
public:
    Engine::Ref<Engine::Text> _levelText;

protected:
    void Draw(const PlayerResultDataModel& data) override;
};

class PlayerRatingView : public PlayerResultWatcher {
public:
    Engine::Ref<Engine::Text> _ratingText;

protected:
    void Draw(const PlayerResultDataModel& data) override;
};

// A league emblem as the result screens see it: the league and stage shown and the top rank. The menu's
// league icon draws from it.
class LeagueEmblemView : public Engine::MonoBehaviour {
public:
    Engine::Event<void()> OnChanged;

    void Init(std::int32_t league, std::int32_t stage);
    void SetRank(std::int32_t rank);
    std::int32_t League() const { return _league; }
    std::int32_t Stage() const { return _stage; }
    // -1 until a rank is set.
    std::int32_t Rank() const { return _rank; }

private:
    std::int32_t _league = 0;
    std::int32_t _stage = 0;
    std::int32_t _rank = -1;
};

// The emblem after the match's rating change; a loss within the fall allowance keeps the old emblem.
class PlayerLeagueView : public PlayerResultWatcher {
public:
    Engine::Ref<LeagueEmblemView> _leagueIcon;

    // (league, stage) shown for the result.
    static std::pair<std::int32_t, std::int32_t> ShownLeague(const PlayerResultDataModel& data);

protected:
    void Draw(const PlayerResultDataModel& data) override;
};

// A statistic figure: below 1 in the empty colour, else in the best-value material when marked.
class PlayerStatisticView : public PlayerResultWatcher {
public:
    Engine::Ref<Engine::Text> _valueText;
    Engine::Color _emptyColor{0, 0, 0, 0};
    bool _markMax = true;
    std::shared_ptr<Engine::Material> _maxMaterial;
    std::shared_ptr<Engine::Material> _defaultmaterial;

protected:
    void Show(std::int32_t value, bool isMax);

private:
    bool _defaultStored = false;
};

class PlayerDamageView : public PlayerStatisticView {
protected:
    void Draw(const PlayerResultDataModel& data) override { Show(data.Damage, data.IsDamageMax); }
};

class PlayerHealView : public PlayerStatisticView {
protected:
    void Draw(const PlayerResultDataModel& data) override { Show(data.Heal, data.IsHealMax); }
};

// Shows the amulet change, which the server keeps equal to the kills outside the duels.
class PlayerKillsView : public PlayerStatisticView {
protected:
    void Draw(const PlayerResultDataModel& data) override { Show(data.AmuletsChange, data.IsKillsMax); }
};

class ResultBackgroundView : public PlayerResultWatcher {
public:
    Engine::Ref<Engine::Image> _backgroundImage;

    void SetBackground(bool me);

protected:
    void Draw(const PlayerResultDataModel& data) override { SetBackground(data.Me); }
};

class RuneIconView : public Engine::MonoBehaviour {
public:
    struct RuneIcon {
        std::string Id;
        std::shared_ptr<Engine::Sprite> Sprite;
    };
    Engine::Ref<Engine::Image> _iconImage;
    std::vector<RuneIcon> _icons;
    std::string ShownId;

    void SetData(const std::string& runeId);
};

class RuneIconsView : public PlayerResultWatcher {
public:
    // The template of one icon (a registered object template carrying a RuneIconView).
    std::string _runeIconTemplate;
    Engine::Ref<Engine::Transform> _runesHolder;

protected:
    void Draw(const PlayerResultDataModel& data) override;
};

class SuperSpellsPanelView : public PlayerResultWatcher {
public:
    std::vector<Engine::Ref<Engine::Image>> _spellImages;

protected:
    void Draw(const PlayerResultDataModel& data) override;
};

// One panel per player who got super spells.
class SuperSpellsView : public Engine::MonoBehaviour {
public:
    // The template of a panel: a PlayerResultDataView with a SuperSpellsPanelView.
    std::string _panelTemplate;
    Engine::Ref<Engine::GameObject> _container;
    Engine::Ref<Engine::Transform> _holder;

    void SetData(const std::shared_ptr<MatchResultDataModel>& match);
};

class MatchModeView : public MatchResultWatcher {
public:
    Engine::Ref<Engine::Text> _modeText;
    std::shared_ptr<Engine::Material> _teamMaterial;
    std::shared_ptr<Engine::Material> _ffaMaterial;

protected:
    void Draw(const MatchResultDataModel& data) override;
};

class MatchMapNameView : public MatchResultWatcher {
public:
    Engine::Ref<Engine::Text> _nameText;

protected:
    void Draw(const MatchResultDataModel& data) override;
};

// The date of a stored match (only those carry an end time).
class MatchDateView : public MatchResultWatcher {
public:
    Engine::Ref<Engine::Text> _dateText;

protected:
    void Draw(const MatchResultDataModel& data) override;
};

template <class Model> void ResultDataHolder<Model>::OnValidate() {
    Pointer held = _internalData;
    _internalData = nullptr;
    Data(held);
}

} // namespace VT
