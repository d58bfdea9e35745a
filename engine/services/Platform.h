#pragma once
// Small platform services game code calls directly. Each records its calls (see
// engine/services/ for the recording implementations and the other services).
#include <string>
#include <string_view>

namespace engine::services {

// Hands an address to the system's opener. Only the schemes the game uses (https, http,
// market, mailto) are passed on; anything else is refused with an error line. Returns
// whether it was handed on.
bool openAddress(std::string_view address);

// Asks the frame loop to end after the current frame.
void quit();

// A stable identifier of this device, created once and kept in the data folder.
std::string deviceId();

}  // namespace engine::services
