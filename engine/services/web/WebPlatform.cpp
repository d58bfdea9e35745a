// The browser's side of the platform services: an address opens in a new tab (http, https,
// mailto; a store address has no meaning in a browser and is refused), and the device id is
// kept in the browser's storage, made from its cryptographic random source.
#include <emscripten.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/services/PlatformSystem.h"

// clang-format off
EM_JS(int, lexi_open_address, (const char* address), {
    try {
        window.open(UTF8ToString(address), "_blank", "noopener");
        return 1;
    } catch (e) {
        return 0;
    }
});
// The stored id (32 hex digits), or a new one stored first; malloc'd. `stored` is set to 0
// when the browser would not keep it.
EM_JS(char*, lexi_device_id, (int* stored), {
    const name = "lexitorn:device-id";
    let id = null;
    try { id = window.localStorage.getItem(name); } catch (e) {}
    HEAP32[stored >> 2] = 1;
    if (!id || !/^[0-9a-f]{32}$/.test(id)) {
        const bytes = new Uint8Array(16);
        crypto.getRandomValues(bytes);
        id = Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("");
        try { window.localStorage.setItem(name, id); } catch (e) { HEAP32[stored >> 2] = 0; }
    }
    const out = _malloc(33);
    stringToUTF8(id, out, 33);
    return out;
});
// Shares through the page's share sheet where the browser has one, else copies the text to
// the clipboard; 0 when neither is there.
EM_JS(int, lexi_share_text, (const char* subject, const char* text), {
    const title = UTF8ToString(subject);
    const body = UTF8ToString(text);
    try {
        if (navigator.share) {
            navigator.share({title: title, text: body}).catch(() => {});
            return 1;
        }
        if (navigator.clipboard && navigator.clipboard.writeText) {
            navigator.clipboard.writeText(body).catch(() => {});
            return 1;
        }
    } catch (e) {}
    return 0;
});
// Fills `count` bytes at `bytes` from the browser's cryptographic source (at most 65536 a
// call, so longer requests are filled in pieces); 0 when the page has none.
EM_JS(int, lexi_random_bytes, (unsigned char* bytes, int count), {
    try {
        for (let at = 0; at < count; at += 65536)
            crypto.getRandomValues(HEAPU8.subarray(bytes + at, bytes + Math.min(count, at + 65536)));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

namespace engine::services::detail {

bool launchOpener(const std::string&, const std::string& address, std::string& why) {
    if (address.rfind("market:", 0) == 0) {
        why = "store addresses do not open in a browser";
        return false;
    }
    if (!lexi_open_address(address.c_str())) {
        why = "the browser would not open it";
        return false;
    }
    return true;
}

bool systemShare(const std::string& subject, const std::string& text) {
    return lexi_share_text(subject.c_str(), text.c_str()) == 1;
}

bool systemRandom(unsigned char* bytes, std::size_t count) {
    return count == 0 || lexi_random_bytes(bytes, static_cast<int>(count)) == 1;
}

std::string storedDeviceId() {
    int stored = 1;
    char* raw = lexi_device_id(&stored);
    std::string id(raw ? raw : "");
    std::free(raw);
    if (!stored) log::error("The browser would not keep the device id; it holds for this visit");
    return id;
}

}  // namespace engine::services::detail
