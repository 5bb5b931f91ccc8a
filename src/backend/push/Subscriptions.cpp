/*
 * Keeps the ids subscribed to, by type, and sends changes to the backend. _map is the view that
 * queries read and that some changes alter at once; _backend holds what successful calls have
 * established. Each change goes through Send, which counts the calls under way for its type. When
 * the last of them ends, _map is set to _backend, which confirms the changes that succeeded and
 * undoes those that failed.
 */
#include "backend/push/Subscriptions.h"

#include "core/util/ParameterizedUrlBuilder.h"
#include "engine/json/Json.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <utility>

namespace VT {

Subscriptions::Subscriptions(ISubscriptionRequests& requests, std::function<std::string()> endpoint)
    : _requests(requests), _endpoint(std::move(endpoint)) {}

std::string Subscriptions::PutBody(const std::set<std::string>& ids) {
    // Starts as an array so that no ids gives an empty array rather than null. The set is sorted:
    // b and a are written as a, b.
    Engine::JsonNode body = Engine::JsonNode::array();
    for (const auto& id : ids) {
        body.push_back(id);
    }
    return Engine::JsonValue(std::move(body)).Dump();
}

// User u1 and type news give the path /subscription/v1/u1/news. An empty path gives an empty URL,
// which SubscriptionEntry::Run reports as a failed call.
std::string Subscriptions::PutUrl(std::string_view host, std::string_view userId, std::string_view type) {
    const std::string path = ParameterizedUrlBuilder::FormatPath("/subscription/v1/{0}/{1}", {userId, type});
    return path.empty() ? std::string() : "https://" + std::string(host) + path;
}

std::string Subscriptions::DeleteUrl(std::string_view host, std::string_view userId, std::string_view type,
                                     std::string_view id) {
    const std::string path = ParameterizedUrlBuilder::FormatPath("/subscription/v1/{0}/{1}/{2}", {userId, type, id});
    return path.empty() ? std::string() : "https://" + std::string(host) + path;
}

// Keeps the rule that a type without ids has no entry in the map.
void Subscriptions::Store(std::map<std::string, IdSet>& map, const std::string& type, IdSet ids) {
    if (ids.empty()) {
        map.erase(type);
    } else {
        map[type] = std::move(ids);
    }
}

// Example: the backend holds a, then b and c are added by two calls. The first succeeds and
// _backend becomes a, b, but _map keeps a, b, c as one call is still out. If the second fails,
// _map falls back to a, b.
void Subscriptions::Send(const std::string& type, std::function<SubscriptionRequest()> build,
                         std::function<void(IdSet& backend)> applied) {
    // Counted before queuing, because Enqueue may report failure at once and the callback then
    // already lowers the count.
    ++_pending[type];
    // A call may end after the component is gone: then there is no set left to change.
    _requests.Enqueue(std::move(build), [this, alive = std::weak_ptr<const int>(_alive), type,
                                         applied = std::move(applied)](bool success) {
        if (!alive.lock()) {
            return;
        }
        if (success) {
            // Looked up with contains first, since indexing alone would create an empty entry.
            IdSet backend = _backend.contains(type) ? _backend[type] : IdSet();
            applied(backend);
            Store(_backend, type, std::move(backend));
        }
        if (--_pending[type] > 0) {
            return; // a later call decides
        }
        _pending.erase(type);
        const auto held = _backend.find(type);
        Store(_map, type, held == _backend.end() ? IdSet() : held->second);
    });
}

// A PUT carries the whole set for the type, so success replaces the backend's set instead of
// merging into it.
void Subscriptions::SendPut(const std::string& userId, const std::string& type, IdSet ids) {
    Send(
        type,
        [endpoint = _endpoint, userId, type, ids] {
            return SubscriptionRequest{"PUT", PutUrl(endpoint ? endpoint() : std::string(), userId, type), PutBody(ids),
                                       userId};
        },
        [ids](IdSet& backend) { backend = ids; });
}

void Subscriptions::Add(const std::string& userId, const std::string& type, const std::string& id) {
    Add(userId, type, std::vector<std::string>{id});
}

void Subscriptions::Add(const std::string& userId, const std::string& type, const std::vector<std::string>& ids) {
    const bool existed = _map.contains(type);
    IdSet& set = _map[type];
    bool added = false;
    for (const auto& id : ids) {
        // The insert stands before the || so that it runs for each id; the other way round it
        // would be skipped after the first new one.
        added = set.insert(id).second || added;
    }
    if (!added) {
        if (!existed) {
            _map.erase(type); // drops a set that only this call created empty
        }
        return;
    }
    // The set is passed by value: a call that fails at once may erase the entry this reference
    // points to.
    SendPut(userId, type, set);
}

// Leaves _map as it is until the calls for the type have ended, so SubscriptionExists still finds
// the id meanwhile. An unknown id sends nothing.
void Subscriptions::Remove(const std::string& userId, const std::string& type, const std::string& id) {
    const auto found = _map.find(type);
    if (found == _map.end() || !found->second.contains(id)) {
        return;
    }
    Send(
        type,
        [endpoint = _endpoint, userId, type, id] {
            return SubscriptionRequest{
                "DELETE", DeleteUrl(endpoint ? endpoint() : std::string(), userId, type, id), {}, userId};
        },
        [id](IdSet& backend) { backend.erase(id); });
}

// Unlike the single form, drops the ids from _map at once and sends what remains as one PUT
// instead of a DELETE per id.
void Subscriptions::Remove(const std::string& userId, const std::string& type, const std::vector<std::string>& ids) {
    const auto found = _map.find(type);
    if (found == _map.end()) {
        return;
    }
    bool removed = false;
    for (const auto& id : ids) {
        removed = found->second.erase(id) > 0 || removed;
    }
    if (!removed) {
        return;
    }
    // Copied before the entry may be erased; an empty remainder is still sent, to clear the type
    // on the backend.
    IdSet remaining = found->second;
    if (remaining.empty()) {
        _map.erase(found);
    }
    SendPut(userId, type, std::move(remaining));
}

void Subscriptions::Set(const std::string& userId, const std::string& type, const std::string& id) {
    Set(userId, type, std::vector<std::string>{id});
}

// Sends even when nothing differs, and _map changes once the calls for the type have ended.
// Duplicate ids collapse in the set.
void Subscriptions::Set(const std::string& userId, const std::string& type, const std::vector<std::string>& ids) {
    SendPut(userId, type, IdSet(ids.begin(), ids.end()));
}

void Subscriptions::Clear(const std::string& userId, const std::string& type) {
    Set(userId, type, std::vector<std::string>{});
}

// Sends no request. The ids go into both maps, otherwise the next call to end would wipe them from
// _map.
void Subscriptions::AddLocally(const std::string&, const std::string& type, const std::vector<std::string>& ids) {
    if (ids.empty() && !_map.contains(type)) {
        return;
    }
    // The backend holds these already.
    _map[type].insert(ids.begin(), ids.end());
    // Without this check an empty list could leave an empty set in _backend.
    if (!ids.empty()) {
        _backend[type].insert(ids.begin(), ids.end());
    }
}

bool Subscriptions::SubscriptionExists(const std::string& id, const std::string& type) const {
    const auto found = _map.find(type);
    return found != _map.end() && found->second.contains(id);
}

// Returns a sorted copy, empty for an unknown type.
std::vector<std::string> Subscriptions::Ids(const std::string& type) const {
    const auto found = _map.find(type);
    return found == _map.end() ? std::vector<std::string>{}
                               : std::vector<std::string>(found->second.begin(), found->second.end());
}

} // namespace VT
