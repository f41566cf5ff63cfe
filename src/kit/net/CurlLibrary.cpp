/*
 * Opens libcurl at run time and fills one static table with the addresses of the calls the HTTP
 * client makes. The first get() does this and keeps the outcome, table or null, for the rest of
 * the process. A failed step leaves its reason in a string that problem() hands out.
 */
#include "kit/net/CurlLibrary.h"

#include <dlfcn.h>

namespace kit::net {

namespace {

// The name of the library's ABI (libcurl4), as the dynamic linker would
// look for it.
constexpr const char* CURL_LIBRARY = "libcurl.so.4";

std::string& curlLoadProblem() {
  static std::string problem;
  return problem;
}

// Function is deduced from the table's field, so the cast takes the signature libcurl's own header
// declares.
template <class Function>
bool findCurlCall(void* library, const char* name, Function& into) {
  into = reinterpret_cast<Function>(dlsym(library, name));
  if (!into) curlLoadProblem() = std::string(CURL_LIBRARY) + " has no " + name;
  return into != nullptr;
}

const CurlLibrary* loadCurl() {
  void* library = dlopen(CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    curlLoadProblem() = why ? why : std::string(CURL_LIBRARY) + " could not be loaded";
    return nullptr;
  }
  static CurlLibrary curl{};
  // The chain stops at the first missing name, so the problem text names that one and the later
  // fields stay null; such a partial table is never returned.
  const bool found = findCurlCall(library, "curl_global_init", curl.global_init) &&
                     findCurlCall(library, "curl_easy_init", curl.easy_init) &&
                     findCurlCall(library, "curl_easy_setopt", curl.easy_setopt) &&
                     findCurlCall(library, "curl_easy_getinfo", curl.easy_getinfo) &&
                     findCurlCall(library, "curl_easy_strerror", curl.easy_strerror) &&
                     findCurlCall(library, "curl_easy_cleanup", curl.easy_cleanup) &&
                     findCurlCall(library, "curl_multi_init", curl.multi_init) &&
                     findCurlCall(library, "curl_multi_add_handle", curl.multi_add_handle) &&
                     findCurlCall(library, "curl_multi_remove_handle", curl.multi_remove_handle) &&
                     findCurlCall(library, "curl_multi_perform", curl.multi_perform) &&
                     findCurlCall(library, "curl_multi_info_read", curl.multi_info_read) &&
                     findCurlCall(library, "curl_multi_cleanup", curl.multi_cleanup);
  if (!found) return nullptr;
  // Curl's global state must exist before any easy or multi handle is made.
  if (curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    curlLoadProblem() = std::string(CURL_LIBRARY) + " could not start";
    return nullptr;
  }
  return &curl;
}

}  // namespace

const CurlLibrary* CurlLibrary::get() {
  // A local static is initialised once even with concurrent callers, so global_init cannot run
  // twice.
  static const CurlLibrary* const loaded = loadCurl();
  return loaded;
}

const std::string& CurlLibrary::problem() { return curlLoadProblem(); }

}  // namespace kit::net
