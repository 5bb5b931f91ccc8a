/*
 * Maps each network error to the spelling of its enumerator, as a view of a string literal that
 * stays valid for the whole run.
 */
#include "engine/transport/NetworkError.h"

namespace Engine {

std::string_view ToString(NetworkError error) {
    switch (error) {
    case NetworkError::Ok:
        return "Ok";
    case NetworkError::NotConnected:
        return "NotConnected";
    case NetworkError::WrongChannel:
        return "WrongChannel";
    case NetworkError::MessageTooLong:
        return "MessageTooLong";
    case NetworkError::BadMessage:
        return "BadMessage";
    case NetworkError::Timeout:
        return "Timeout";
    case NetworkError::InvalidAddress:
        return "InvalidAddress";
    case NetworkError::AddressInUse:
        return "AddressInUse";
    case NetworkError::NoResources:
        return "NoResources";
    case NetworkError::Refused:
        return "Refused";
    case NetworkError::WrongOperation:
        return "WrongOperation";
    case NetworkError::Full:
        return "Full";
    }
    // Reached when the byte holds no listed value, such as 200 cast to NetworkError; the switch
    // has no default, so compilers can warn about a missing case.
    return "Unknown";
}

} // namespace Engine
