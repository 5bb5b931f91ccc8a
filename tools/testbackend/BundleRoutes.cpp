/*
 * Serves named byte strings from memory under a folder prefix, to GET and HEAD alike. SetBundle
 * and the handlers share one locked State, so a bundle can be added or replaced between requests.
 */
#include "testbackend/BundleRoutes.h"

#include "testbackend/TestBackend.h"

#include <map>
#include <mutex>

namespace VT {

struct BundleRoutes::State {
    std::mutex Lock;
    std::string Folder;
    std::map<std::string, std::string> Bundles;
};

BundleRoutes::BundleRoutes(TestBackend& backend, std::string folder) : _state(std::make_shared<State>()) {
    _state->Folder = folder;
    // The handlers own the state jointly with this object, so they can still answer from it after
    // the object is destroyed.
    std::shared_ptr<State> state = _state;
    for (const char* method : {"GET", "HEAD"}) {
        const bool head = std::string_view(method) == "HEAD";
        backend.Route(method, folder + "*", [state, head](const BackendRequest& request) {
            std::lock_guard lock(state->Lock);
            // With folder "/b/", the path "/b/x.bin" gives "x.bin"; the min keeps substr from
            // throwing on a path shorter than the folder.
            const std::string name = request.Path.substr(std::min(state->Folder.size(), request.Path.size()));
            const auto found = state->Bundles.find(name);
            if (found == state->Bundles.end()) {
                return BackendResponse{404, {}, "no such bundle"};
            }
            BackendResponse response{200, {{"Content-Type", "application/octet-stream"}}, found->second};
            if (head) {
                response.Headers.push_back({"X-Bundle-Size", std::to_string(found->second.size())});
            }
            return response;
        });
    }
}

BundleRoutes::~BundleRoutes() = default;

void BundleRoutes::SetBundle(std::string name, std::string bytes) {
    std::lock_guard lock(_state->Lock);
    _state->Bundles[std::move(name)] = std::move(bytes);
}

} // namespace VT
