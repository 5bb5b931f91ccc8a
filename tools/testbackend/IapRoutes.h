#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace VT {

class TestBackend;

// The in-app purchase routes, on a started test backend:
//   POST /iap/v1/receipt  verifies a receipt: {"status": "paid"} unless scripted
//   POST /iap/v2/consume  consumes a purchase: "fulfilled" (a JSON text) unless scripted
// Each route answers its scripted answers in order, then its default. Every body received is kept. Thread-safe.
class IapRoutes {
public:
    struct Answer {
        int Status = 200;
        std::string Body;
    };

    explicit IapRoutes(TestBackend& backend);
    ~IapRoutes();
    IapRoutes(const IapRoutes&) = delete;
    IapRoutes& operator=(const IapRoutes&) = delete;

    void AddVerifyAnswer(Answer answer);
    void AddConsumeAnswer(Answer answer);
    // The bodies received, in order.
    std::vector<std::string> VerifiedReceipts() const;
    std::vector<std::string> ConsumedReceipts() const;
    // The "userId" query of each consume, in order.
    std::vector<std::string> ConsumeUserIds() const;

private:
    struct State;
    std::shared_ptr<State> _state;
};

} // namespace VT
