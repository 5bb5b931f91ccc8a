/*
 * Replaces the gift acceptance in service tests: a claim is stored first, then the callback runs,
 * and the returned handle completes after that, so the callback finds the claim kept but the
 * handle still open.
 */
#pragma once

#include "profile/services/GiftAcceptance.h"

#include <functional>
#include <memory>
#include <vector>

namespace VT::ProfileTest {

// Grants nothing; answers at once as told and keeps the claims.
class FakeAcceptance : public Services::IGiftAcceptance {
public:
    bool succeed = true;
    std::vector<Services::GiftClaim> claims;

    std::shared_ptr<AsyncOperation<bool>> Accept(Services::GiftClaim claim,
                                                 std::function<void(bool)> onResult) override {
        claims.push_back(std::move(claim));
        auto op = std::make_shared<AsyncOperation<bool>>();
        onResult(succeed);
        op->CompleteWithData(succeed);
        return op;
    }
};

} // namespace VT::ProfileTest
