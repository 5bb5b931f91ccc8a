/*
 * Declares the models behind the leaders window, split into interfaces that the presenters talk to
 * and components that implement them. On the window model, request and answer are separate: a Get
 * call returns nothing, and the board arrives through an event that carries it. The panel model
 * instead holds one board and answers its profile and rank queries through the callback passed in.
 * Boards and profiles travel as shared pointers, so a presenter can keep them across asynchronous
 * steps without copying them.
 */
#pragma once

// The models of the leaders window: the boards it shows, the player's score posted on every rating change,
// the daily snapshot of the league board in the profile; and one panel's board with its profiles.

#include "app/TelemetryInterfaces.h"
#include "core/lifetime/Singleton.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT {
class EnvironmentSingleton;
class ProfileModel;
class ShortProfileModel;
class Telemetry;
namespace Models {
class TopModel;
}
} // namespace VT

namespace VT::MainMenu {

using Top = std::shared_ptr<Models::TopModel>;
using LeagueTop = std::vector<std::shared_ptr<ShortProfileModel>>;

// A listener has to subscribe before it calls a Get method, because the answer has no other way
// back. The events are handed out by reference, so a handler added through the interface lands on
// the model's own event.
class ILeadersWindowModel {
public:
    virtual ~ILeadersWindowModel() = default;
    virtual Engine::Event<void()>& OnFFAScoresPosted() = 0;
    virtual Engine::Event<void()>& OnTeamBattleScoresPosted() = 0;
    virtual Engine::Event<void()>& OnServiceConnected() = 0;
    virtual Engine::Event<void(Top)>& OnGlobalFFATopReceived() = 0;
    virtual Engine::Event<void(Top)>& OnGlobalTeamBattleTopReceived() = 0;
    virtual Engine::Event<void(Top)>& OnLocalFFATopReceived() = 0;
    virtual Engine::Event<void(Top)>& OnLocalTeamBattleTopReceived() = 0;
    virtual Engine::Event<void(Top)>& OnLastLeagueTopReceived() = 0;
    // The board, whether a server day has passed since the snapshot, and the snapshot's ids (none when there
    // is no snapshot of the current league).
    virtual Engine::Event<void(const LeagueTop&, bool dayPassed, const std::optional<std::string>& oldIds)>&
    OnLeagueTopReceived() = 0;
    virtual void GetGlobalFFATop() = 0;
    virtual void GetLocalFFATop() = 0;
    virtual void GetGlobalTeamBattleTop() = 0;
    virtual void GetLocalTeamBattleTop() = 0;
    virtual void GetLeagueTop() = 0;
    // Replaces the snapshot that later boards are compared with. The ids must be in board order,
    // since a player's position in this list becomes the old place from which the row's change is
    // counted.
    virtual void SaveLeagueTopList(const std::vector<std::string>& ids) = 0;
};

// The presenter finds this component through GetComponent by its interface, so the class has to
// derive from both bases.
class LeadersWindowModel : public Engine::MonoBehaviour, public ILeadersWindowModel {
public:
    static constexpr std::int32_t BoardLimit = 99;
    static constexpr const char* DefaultCountry = "Russian Federation";

    Engine::Event<void()>& OnFFAScoresPosted() override { return _onFFAScoresPosted; }
    Engine::Event<void()>& OnTeamBattleScoresPosted() override { return _onTeamBattleScoresPosted; }
    Engine::Event<void()>& OnServiceConnected() override { return _onServiceConnected; }
    Engine::Event<void(Top)>& OnGlobalFFATopReceived() override { return _onGlobalFFATopReceived; }
    Engine::Event<void(Top)>& OnGlobalTeamBattleTopReceived() override { return _onGlobalTeamBattleTopReceived; }
    Engine::Event<void(Top)>& OnLocalFFATopReceived() override { return _onLocalFFATopReceived; }
    Engine::Event<void(Top)>& OnLocalTeamBattleTopReceived() override { return _onLocalTeamBattleTopReceived; }
    Engine::Event<void(Top)>& OnLastLeagueTopReceived() override { return _onLastLeagueTopReceived; }
    Engine::Event<void(const LeagueTop&, bool, const std::optional<std::string>&)>& OnLeagueTopReceived() override {
        return _onLeagueTopReceived;
    }
    void GetGlobalFFATop() override;
    void GetLocalFFATop() override;
    void GetGlobalTeamBattleTop() override;
    void GetLocalTeamBattleTop() override;
    void GetLeagueTop() override;
    void SaveLeagueTopList(const std::vector<std::string>& ids) override;

    // The country of the player's geo location, or the default one.
    static std::string Country();
    void PostFFAScores(std::int64_t oldRating, std::int64_t newRating);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // The event is taken by reference and belongs to the model, so a read that ends late must not
    // touch it once the model is destroyed.
    void ReadBoard(bool local, Engine::Event<void(Top)>& raised);
    Engine::Task<> ReadLeagueTop();
    void OnEnvironmentChanged(Singleton<EnvironmentSingleton>* sender, EnvironmentSingleton* oldValue,
                              EnvironmentSingleton* newValue);
    void ServicesConnectionChanged(ConnectionStatus oldValue, ConnectionStatus newValue);

    // A shared pointer and not a plain bool: a copy held by a pending callback stays readable
    // after the model itself is gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    bool _started = false;
    bool _postingSubscribed = false;
    Engine::Ref<VT::Telemetry> _telemetry;
    Engine::Event<void()> _onFFAScoresPosted;
    Engine::Event<void()> _onTeamBattleScoresPosted;
    Engine::Event<void()> _onServiceConnected;
    Engine::Event<void(Top)> _onGlobalFFATopReceived;
    Engine::Event<void(Top)> _onGlobalTeamBattleTopReceived;
    Engine::Event<void(Top)> _onLocalFFATopReceived;
    Engine::Event<void(Top)> _onLocalTeamBattleTopReceived;
    Engine::Event<void(Top)> _onLastLeagueTopReceived;
    Engine::Event<void(const LeagueTop&, bool, const std::optional<std::string>&)> _onLeagueTopReceived;
};

// One instance serves one panel. The presenter calls SetData before the queries, so the stored
// board is already the new one when the profiles, the leader and the rank are asked for.
class ILeadersPanelModel {
public:
    virtual ~ILeadersPanelModel() = default;
    virtual void SetData(Top model) = 0;
    virtual Top GetData() = 0;
    // The callback may not come at all, so a caller must not leave anything half done that only
    // the callback would complete.
    virtual void GetProfiles(const std::vector<std::string>& userIds,
                             std::function<void(const LeagueTop&)> callback) = 0;
    virtual void GetLeaderProfile(const std::string& userId,
                                  std::function<void(std::shared_ptr<ProfileModel>)> callback) = 0;
    virtual void GetPlayerRankInTop(std::function<void(std::int32_t)> callback) = 0;
};

// Failed reads call nothing: the panel keeps what it shows.
class LeadersPanelModel : public Engine::MonoBehaviour, public ILeadersPanelModel {
public:
    void SetData(Top model) override { _model = std::move(model); }
    // Null until the first SetData. The result shares ownership, so a caller's board survives a
    // later SetData that replaces it here.
    Top GetData() override { return _model; }
    void GetProfiles(const std::vector<std::string>& userIds, std::function<void(const LeagueTop&)> callback) override;
    void GetLeaderProfile(const std::string& userId,
                          std::function<void(std::shared_ptr<ProfileModel>)> callback) override;
    void GetPlayerRankInTop(std::function<void(std::int32_t)> callback) override;

private:
    Top _model;
};

} // namespace VT::MainMenu
