#pragma once
// libcurl, loaded when the first web request starts rather than when the program starts: the
// library and the dozens it depends on (TLS, Kerberos, LDAP, ...) cost several megabytes and
// milliseconds at every start, and a game that only shows a screen never needs them. The
// desktop backend (WebRequests.cpp) calls libcurl through this table only.
#include <curl/curl.h>

namespace engine::net {

struct CurlApi {
    decltype(&curl_global_init) global_init;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_multi_poll) multi_poll;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;
};

// The library, loaded and globally initialised on the first call (from any thread, once);
// null, after one error line, when it cannot be loaded or lacks a function. Never unloaded.
const CurlApi* curl();

}  // namespace engine::net
