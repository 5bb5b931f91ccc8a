#include "backend/client/BackendServices.h"

#include <cstdlib>

namespace VT {

GeoLocService::GeoLocService() : _url(DefaultUrl) {
    if (const char* text = std::getenv(UrlSetting); text && *text) {
        _url = text;
    }
}

} // namespace VT
