#pragma once

#include <string_view>

namespace torvane {

// True for an address of this machine's loopback: 127.0.0.0/8, ::1, and 127.x.y.z mapped into
// IPv6 (::ffff:127.x.y.z).
bool IsLoopbackAddress(std::string_view address);

}  // namespace torvane
