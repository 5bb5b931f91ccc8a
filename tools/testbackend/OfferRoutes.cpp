#include "testbackend/OfferRoutes.h"

#include "testbackend/TestBackend.h"

#include <nlohmann/json.hpp>

#include <mutex>

namespace VT {

struct OfferRoutes::State {
    std::mutex Lock;
    std::string Events = "[]";
    std::string Offers = "[]";
};

namespace {

bool HasId(const nlohmann::json& event, const std::string& id) {
    if (!event.is_object() || !event.contains("id")) {
        return false;
    }
    const nlohmann::json& value = event["id"];
    return value.is_string() ? value.get<std::string>() == id : value.dump() == id;
}

} // namespace

OfferRoutes::OfferRoutes(TestBackend& backend) : _state(std::make_shared<State>()) {
    std::shared_ptr<State> state = _state;
    backend.Route("GET", "/events/v1/filter", [state](const BackendRequest& request) {
        std::string events;
        {
            std::lock_guard lock(state->Lock);
            events = state->Events;
        }
        const std::optional<std::string> id = request.QueryParameter("_id.eq");
        if (!id) {
            return JsonReply(200, events);
        }
        nlohmann::json all = nlohmann::json::parse(events, nullptr, false);
        nlohmann::json found = nlohmann::json::array();
        if (all.is_array()) {
            for (const auto& event : all) {
                if (HasId(event, *id)) {
                    found.push_back(event);
                }
            }
        }
        return JsonReply(200, found.dump());
    });
    backend.Route("GET", "/offer/v1", [state](const BackendRequest&) {
        std::lock_guard lock(state->Lock);
        return JsonReply(200, state->Offers);
    });
}

OfferRoutes::~OfferRoutes() = default;

void OfferRoutes::SetEvents(std::string jsonArray) {
    std::lock_guard lock(_state->Lock);
    _state->Events = std::move(jsonArray);
}

void OfferRoutes::SetOffers(std::string jsonArray) {
    std::lock_guard lock(_state->Lock);
    _state->Offers = std::move(jsonArray);
}

} // namespace VT
