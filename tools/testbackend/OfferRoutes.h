#pragma once

#include <memory>
#include <string>

namespace VT {

class TestBackend;

// The season event and special offer routes, on a started test backend:
//   GET /events/v1/filter  the season events (a JSON array); with "_id.eq" only the events whose "id"
//                          is that value
//   GET /offer/v1          the special offers (a JSON array), whatever the platform, country and language
// Both answer empty arrays until set. Thread-safe.
class OfferRoutes {
public:
    explicit OfferRoutes(TestBackend& backend);
    ~OfferRoutes();
    OfferRoutes(const OfferRoutes&) = delete;
    OfferRoutes& operator=(const OfferRoutes&) = delete;

    void SetEvents(std::string jsonArray);
    void SetOffers(std::string jsonArray);

private:
    struct State;
    std::shared_ptr<State> _state;
};

} // namespace VT
