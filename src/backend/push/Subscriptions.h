#pragma once

#include "engine/core/MonoBehaviour.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace VT {

// One subscription call as it goes on the wire. The address is built when the request runs, so it uses the
// backend host of that moment.
struct SubscriptionRequest {
    std::string Method; // "PUT" or "DELETE"
    std::string Url;
    std::string Body;      // PUT only
    std::string ProfileId; // the "X-Profile-Id" header
};

// Where subscription calls go: the end of the request queue, run one after another. `build` is called when
// the call runs; `done` gets whether it ended without a network error and with a status below 400.
class ISubscriptionRequests {
public:
    virtual ~ISubscriptionRequests() = default;
    virtual void Enqueue(std::function<SubscriptionRequest()> build, std::function<void(bool success)> done) = 0;
};

// Per push type, the ids the player is subscribed to, mirrored to the backend. Every PUT replaces the
// backend's set with the whole local set, and calls run one after another. The component keeps what the
// backend holds as its answers tell it; once the last call of a type has ended, the local set is exactly
// that, so a failed call rolls back to the backend's set, and one that a later successful call overtook
// rolls back nothing.
class Subscriptions : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view SUBSCRIPTION_PLAYER_STATUS = "playerStatus";
    static constexpr std::string_view SubscriptionPath = "/subscription/v1/{0}/{1}";
    static constexpr std::string_view SubscriptionIdPath = "/subscription/v1/{0}/{1}/{2}";

    // endpoint: the backend host, read when a call runs.
    Subscriptions(ISubscriptionRequests& requests, std::function<std::string()> endpoint);

    void Add(const std::string& userId, const std::string& type, const std::string& id);
    void Add(const std::string& userId, const std::string& type, const std::vector<std::string>& ids);
    void Remove(const std::string& userId, const std::string& type, const std::string& id);
    void Remove(const std::string& userId, const std::string& type, const std::vector<std::string>& ids);
    void Set(const std::string& userId, const std::string& type, const std::string& id);
    void Set(const std::string& userId, const std::string& type, const std::vector<std::string>& ids);
    void Clear(const std::string& userId, const std::string& type);
    void AddLocally(const std::string& userId, const std::string& type, const std::vector<std::string>& ids);
    bool SubscriptionExists(const std::string& id, const std::string& type) const;

    // The ids of a type, empty when it has no set.
    std::vector<std::string> Ids(const std::string& type) const;
    bool HasSet(const std::string& type) const { return _map.contains(type); }

    // The wire forms. Ids are JSON-escaped in the body and percent-encoded in the path, so an id can
    // neither break the body nor reach another route.
    static std::string PutBody(const std::set<std::string>& ids);
    static std::string PutUrl(std::string_view host, std::string_view userId, std::string_view type);
    static std::string DeleteUrl(std::string_view host, std::string_view userId, std::string_view type,
                                 std::string_view id);

private:
    using IdSet = std::set<std::string>;

    void SendPut(const std::string& userId, const std::string& type, IdSet ids);
    // Enqueues a call of the type; `applied` changes the backend's set when the call succeeds.
    void Send(const std::string& type, std::function<SubscriptionRequest()> build,
              std::function<void(IdSet& backend)> applied);
    void Store(std::map<std::string, IdSet>& map, const std::string& type, IdSet ids);

    ISubscriptionRequests& _requests;
    std::function<std::string()> _endpoint;
    std::map<std::string, IdSet> _map;
    // What the backend holds per type, and the calls of each type not yet ended.
    std::map<std::string, IdSet> _backend;
    std::map<std::string, int> _pending;
    std::shared_ptr<const int> _alive = std::make_shared<const int>(0);
};

} // namespace VT
