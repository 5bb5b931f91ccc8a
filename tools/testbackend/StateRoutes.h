#pragma once

#include "testbackend/TestBackend.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace VT {

// Adds a route whose handler works on state its owner shares with the backend's I/O thread; once the owner
// (and so the state) is gone, the route answers 410, passing the request on to the earlier routes.
template <class State>
void RouteToState(TestBackend& backend, std::weak_ptr<State> weak, std::string method, std::string path,
                  std::function<BackendResponse(State&, const BackendRequest&)> handler) {
    backend.Route(std::move(method), std::move(path),
                  [weak = std::move(weak), handler = std::move(handler)](const BackendRequest& request) {
                      std::shared_ptr<State> state = weak.lock();
                      return state ? handler(*state, request) : PassOn({410, {}, ""});
                  });
}

} // namespace VT
