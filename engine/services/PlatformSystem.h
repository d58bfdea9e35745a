#pragma once
// What the platform services (Platform.h) ask of the system they run on: the desktop's
// (DesktopPlatform.cpp) or the browser's (web/WebPlatform.cpp).
#include <cstddef>
#include <string>

namespace engine::services::detail {

// Opens an address already checked by openAddress(); false with the reason when it cannot.
bool launchOpener(const std::string& program, const std::string& address, std::string& why);
// This device's id as stored, made and stored first when there is none (or it is damaged).
std::string storedDeviceId();
// Hands a text to the system's own share facility: the page's share sheet in a browser,
// else its clipboard. False where the system has none (the desktop).
bool systemShare(const std::string& subject, const std::string& text);
// Fills `bytes` from the system's cryptographic random source; false when it gave none.
bool systemRandom(unsigned char* bytes, std::size_t count);

}  // namespace engine::services::detail
