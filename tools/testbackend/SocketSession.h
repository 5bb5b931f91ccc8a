#pragma once

// Hand-over from the HTTP session to a push socket session; included only by the backend's Beast files.

#include "testbackend/SocketHub.h"

#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>

#include <memory>
#include <string>

namespace VT::Detail {

using TlsStream = boost::beast::ssl_stream<boost::beast::tcp_stream>;

// Answers the upgrade with 101 on the stream and runs the connection: records the client's frames in the
// hub, sends what the hub asks, pings at the hub's interval.
void StartSocketSession(std::shared_ptr<SocketHub> hub, TlsStream stream,
                        boost::beast::http::request<boost::beast::http::string_body> upgrade, BackendRequest recorded,
                        std::string token);

} // namespace VT::Detail
