#pragma once

#include "backend/push/ServerTime.h"

#include <cstdint>
#include <functional>
#include <string>

namespace VT::Testing {

// The server's clock, answering at once with one fixed moment.
struct FixedTimeRequests final : IServerTimeRequests {
    static constexpr std::int64_t Now = 1'700'000'000;
    bool SendServerTimeRequest(std::function<void(bool, std::string)> done) override {
        // Runs before the send returns, with the text "1700000000".
        done(true, std::to_string(Now));
        return true;
    }
};

struct ReadyTimeContext final : IServerTimeContext {
    bool IsReady() const override { return true; }
    bool HasCurrentProfile() const override { return true; }
    double DeltaLocalTime() const override { return 0; }
};

} // namespace VT::Testing
