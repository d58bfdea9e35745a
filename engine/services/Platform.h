#pragma once
// Small platform services game code calls directly. Each records its calls (see
// engine/services/ for the recording implementations and the other services).
#include <cstddef>
#include <cstdint>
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

// `byteCount` bytes from the system's cryptographic random source (the kernel's on the
// desktop, the browser's crypto.getRandomValues in a page), as 2 * byteCount lower-case hex
// digits. Falls back to the C++ library's random device, with one error line, when the
// system's source fails.
std::string randomHex(std::size_t byteCount);
// A number from 0 to bound - 1 (bound > 0), uniform, from the same source.
std::uint32_t randomBelow(std::uint32_t bound);

// True once quit() was called; the frame loop reads it after each frame.
bool quitRequested();
// Clears the quit request (a new run of the loop, tests).
void resetQuit();

// Whether accepted addresses are really handed to the opener. Tests and headless runs
// switch it off (the setting LEXITORN_NO_OPEN=1 does the same); openAddress() still checks
// and records every address and answers as if it had been handed on.
void setAddressLaunching(bool on);
// The program that opens addresses: "xdg-open" unless set. It gets the address as its one
// argument, never through a shell.
void setOpenerProgram(std::string program);
// Forgets the remembered device id, so the next deviceId() reads the file again (tests).
void forgetDeviceId();

}  // namespace engine::services
