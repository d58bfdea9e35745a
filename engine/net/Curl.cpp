/*
 * Opens libcurl with dlopen, looks up each function with dlsym and keeps the pointers in one
 * static table. load() runs in a fixed order, from opening through lookup to global
 * initialisation, and a failure at any step logs a line and returns null. curl() caches that
 * answer, null included, so a failed load is not tried again.
 */
#include "engine/net/Curl.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

#include "engine/core/Log.h"

namespace engine::net {

namespace {

// The runtime names of the library (its soname first).
constexpr const char* kLibraryNames[] = {"libcurl.so.4", "libcurl.so"};

template <class F>
bool resolve(void* library, const char* name, F& into) {
    // The type F comes from the table member passed in, while the name is only text: nothing
    // checks that the two belong together, so each pair in load() must match.
    into = reinterpret_cast<F>(dlsym(library, name));
    if (into != nullptr) return true;
    log::error(std::string("Web requests: libcurl has no ") + name);
    return false;
}

const CurlApi* load() {
    void* library = nullptr;
    // Stops at the first name that opens; if neither does, dlerror() below describes the last
    // attempt.
    for (const char* name : kLibraryNames)
        if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr) break;
    if (library == nullptr) {
        const char* why = dlerror();
        log::error(std::string("Web requests: libcurl could not be loaded: ") +
                   (why != nullptr ? why : "not found"));
        return nullptr;
    }
    static CurlApi api;
    CurlApi& a = api;
    // The && chain ends at the first function not found, so later members stay null and the
    // incomplete table is not returned.
    const bool ok = resolve(library, "curl_global_init", a.global_init) &&
                    resolve(library, "curl_multi_init", a.multi_init) &&
                    resolve(library, "curl_multi_cleanup", a.multi_cleanup) &&
                    resolve(library, "curl_multi_add_handle", a.multi_add_handle) &&
                    resolve(library, "curl_multi_remove_handle", a.multi_remove_handle) &&
                    resolve(library, "curl_multi_perform", a.multi_perform) &&
                    resolve(library, "curl_multi_info_read", a.multi_info_read) &&
                    resolve(library, "curl_multi_poll", a.multi_poll) &&
                    resolve(library, "curl_easy_init", a.easy_init) &&
                    resolve(library, "curl_easy_cleanup", a.easy_cleanup) &&
                    resolve(library, "curl_easy_setopt", a.easy_setopt) &&
                    resolve(library, "curl_easy_getinfo", a.easy_getinfo) &&
                    resolve(library, "curl_easy_strerror", a.easy_strerror) &&
                    resolve(library, "curl_slist_append", a.slist_append) &&
                    resolve(library, "curl_slist_free_all", a.slist_free_all);
    if (!ok) return nullptr;
    if (a.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        log::error("Web requests: libcurl could not be initialised");
        return nullptr;
    }
    return &a;
}

}  // namespace

const CurlApi* curl() {
    static std::once_flag once;
    static const CurlApi* api = nullptr;
    // Threads that arrive during the first call wait here until load() has returned, so none reads
    // `api` too early.
    std::call_once(once, [] { api = load(); });
    return api;
}

}  // namespace engine::net
