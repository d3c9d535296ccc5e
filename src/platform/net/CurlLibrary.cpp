/*
 * Opens libcurl at run time and fills one table of its function pointers, at most once per
 * process. Get and IfLoaded both go through StartLoad, which stores a single shared future under a
 * mutex; they differ in whether the load they start runs on the calling thread or on a worker.
 * Later calls read the same future, so a failed load is remembered as nullptr and not tried again.
 */
#include "platform/net/CurlLibrary.h"

#include <chrono>
#include <future>
#include <mutex>
#include <utility>

#include "platform/io/Log.h"
#include "platform/util/SharedLibrary.h"

namespace {
const CurlLibrary* Load() {
  std::string why;
  // Kept for the whole process: transfers may still be cleaned up at exit.
  auto so = SharedLibrary::Open("libcurl.so.4", &why);
  auto* c = new CurlLibrary();
  // The chain stops at the first step that fails, so later binds cannot replace the reason in
  // `why`.
  bool ok = so && so->Bind(c->global_init, "curl_global_init", &why) &&
            so->Bind(c->easy_init, "curl_easy_init", &why) &&
            so->Bind(c->easy_setopt, "curl_easy_setopt", &why) &&
            so->Bind(c->easy_getinfo, "curl_easy_getinfo", &why) &&
            so->Bind(c->easy_cleanup, "curl_easy_cleanup", &why) &&
            so->Bind(c->easy_strerror, "curl_easy_strerror", &why) &&
            so->Bind(c->multi_init, "curl_multi_init", &why) &&
            so->Bind(c->multi_add_handle, "curl_multi_add_handle", &why) &&
            so->Bind(c->multi_remove_handle, "curl_multi_remove_handle", &why) &&
            so->Bind(c->multi_perform, "curl_multi_perform", &why) &&
            so->Bind(c->multi_poll, "curl_multi_poll", &why) &&
            so->Bind(c->multi_info_read, "curl_multi_info_read", &why) &&
            so->Bind(c->multi_cleanup, "curl_multi_cleanup", &why) &&
            so->Bind(c->slist_append, "curl_slist_append", &why) &&
            so->Bind(c->slist_free_all, "curl_slist_free_all", &why);
  if (!ok) {
    Log::Error("CurlLibrary: " + why);
    delete c;
    return nullptr;
  }
  SharedLibrary::KeepForProcess(std::move(so));
  c->global_init(CURL_GLOBAL_DEFAULT);
  return c;
}
}  // namespace

namespace {
struct LoadState {
  std::mutex mutex;
  std::shared_future<const CurlLibrary*> load;
};

// Never destroyed: clients may still clean up transfers while the process ends.
LoadState& State() {
  static auto* state = new LoadState();
  return *state;
}

std::shared_future<const CurlLibrary*> StartLoad(std::launch how) {
  LoadState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // Only the first call gets past this; after that `how` has no effect and callers share the
  // stored future.
  if (!state.load.valid()) {
    state.load = std::async(how, Load).share();
    // A load still under way when the process ends is waited for first.
    static const struct Join {
      ~Join() {
        const auto& load = State().load;
        // Waiting on a deferred load would run Load here, at exit, so that state is skipped.
        if (load.wait_for(std::chrono::seconds(0)) != std::future_status::deferred) load.wait();
      }
    } join;
  }
  return state.load;
}
}  // namespace

const CurlLibrary* CurlLibrary::Get() {
  return StartLoad(std::launch::deferred).get();  // no load started: on this thread
}

const CurlLibrary* CurlLibrary::IfLoaded(bool* loading, int waitMs) {
  const auto load = StartLoad(std::launch::async);
  // A deferred load counts as ready, and get() below then runs it on this thread.
  const bool ready =
      load.wait_for(std::chrono::milliseconds(waitMs)) != std::future_status::timeout;
  if (loading) *loading = !ready;
  return ready ? load.get() : nullptr;
}
