#include "sdk/attribution/InstallAttribution.h"

#include "engine/perworld/PerWorld.h"

#include <utility>

namespace Sdk {

namespace {

struct State {
    AttributionRecord Attribution;
    std::string DeepLinkUrl;
    std::string OpeningUrl;
};

Engine::PerWorld<State> s_state;

} // namespace

AttributionRecord InstallAttribution::Attribution() {
    return s_state->Attribution;
}

void InstallAttribution::SetAttribution(AttributionRecord record) {
    s_state->Attribution = std::move(record);
}

std::string InstallAttribution::DeepLinkUrl() {
    return s_state->DeepLinkUrl;
}

void InstallAttribution::SetDeepLinkUrl(std::string url) {
    s_state->DeepLinkUrl = std::move(url);
}

std::string InstallAttribution::OpeningUrl() {
    return s_state->OpeningUrl;
}

void InstallAttribution::SetOpeningUrl(std::string url) {
    s_state->OpeningUrl = std::move(url);
}

void InstallAttribution::Reset() {
    s_state.Get() = State{};
}

} // namespace Sdk
