// CurlLibrary: libcurl, loaded when the first HTTP client is made rather
// than with the game. Linked in, the library and the TLS, Kerberos, LDAP
// and SSH libraries it brings take about 5 MB of the game's memory from its
// first frame, though a game that sends nothing never calls them.
//
// Depends on: the C library's dynamic loader, libcurl's headers (its types
// and option names). Does not: unload the library (curl keeps global state
// until the process ends).
#pragma once

#include <curl/curl.h>

#include <string>

namespace kit::net {

struct CurlLibrary {
  decltype(&curl_global_init) global_init;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_multi_init) multi_init;
  decltype(&curl_multi_add_handle) multi_add_handle;
  decltype(&curl_multi_remove_handle) multi_remove_handle;
  decltype(&curl_multi_perform) multi_perform;
  decltype(&curl_multi_info_read) multi_info_read;
  decltype(&curl_multi_cleanup) multi_cleanup;

  // The library's calls, loaded (and curl's global state made) on the first
  // call; null when the library cannot be loaded or started, and then on
  // every later call too, with problem() saying why.
  static const CurlLibrary* get();
  static const std::string& problem();
};

}  // namespace kit::net
