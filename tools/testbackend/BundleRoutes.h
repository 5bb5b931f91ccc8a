#pragma once

#include <memory>
#include <string>

namespace VT {

class TestBackend;

// The asset bundle folder of the content host, on a started test backend:
//   GET  <folder><name>  the bundle's bytes (application/octet-stream); 404 for a bundle not set
//   HEAD <folder><name>  the same headers without the body
// The folder is a path prefix such as "/127.0.0.1:443/Bundles/". Thread-safe.
class BundleRoutes {
public:
    BundleRoutes(TestBackend& backend, std::string folder);
    ~BundleRoutes();
    BundleRoutes(const BundleRoutes&) = delete;
    BundleRoutes& operator=(const BundleRoutes&) = delete;

    void SetBundle(std::string name, std::string bytes);

private:
    struct State;
    std::shared_ptr<State> _state;
};

} // namespace VT
