#pragma once
// libcurl's functions as the HTTP client uses them, loaded on the first
// request: most runs (a demo, a screenshot, the tests) never go online, and
// the library brings some thirty others with it.
#ifndef CURL_DISABLE_TYPECHECK
#define CURL_DISABLE_TYPECHECK  // the checks are macros around direct calls
#endif
#include <curl/curl.h>

#include <string>

struct CurlLibrary {
  decltype(&::curl_global_init) global_init = nullptr;
  decltype(&::curl_easy_init) easy_init = nullptr;
  decltype(&::curl_easy_setopt) easy_setopt = nullptr;
  decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&::curl_easy_strerror) easy_strerror = nullptr;
  decltype(&::curl_multi_init) multi_init = nullptr;
  decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&::curl_multi_perform) multi_perform = nullptr;
  decltype(&::curl_multi_poll) multi_poll = nullptr;
  decltype(&::curl_multi_info_read) multi_info_read = nullptr;
  decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&::curl_slist_append) slist_append = nullptr;
  decltype(&::curl_slist_free_all) slist_free_all = nullptr;

  // The library, loaded and initialised once for the process (it stays
  // loaded to the end); nullptr plus one log line when it cannot be loaded.
  // Waits for a load under way on the worker thread.
  static const CurlLibrary* Get();
  // Waiting at most waitMs: the library when its load has ended (nullptr if
  // it failed), or nullptr with *loading set while a worker thread loads it.
  // The first call starts that load: it takes some milliseconds, which the
  // frame loop must not wait for.
  static const CurlLibrary* IfLoaded(bool* loading, int waitMs = 0);
};
