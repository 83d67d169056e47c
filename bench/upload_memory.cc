// Memory of a large upload: a 200 MB file sent by
// WorkspaceRepository::uploadFileRelative over loopback to a local sink that
// discards what it receives. The file is streamed while the request is
// written, never read whole, so the process's resident memory must grow by
// less than 16 MB while it goes out.
//
// Reports "rss_growth_mb", the peak resident size during the upload over
// the one before it; the run fails above 16 MB.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <libsoup/soup.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "core/auth/session_store.h"
#include "core/config/api_config.h"
#include "core/network/api_client.h"
#include "features/workspace/data/workspace_repository.h"

namespace zavilo {
namespace {

constexpr std::int64_t kFileBytes = 200LL * 1024 * 1024;
constexpr double kLimitMb = 16.0;

// No session: the sink asks for none.
class NoSession : public TokenStorage {
 public:
  Task<std::optional<std::string>> read(std::string) override { co_return std::nullopt; }
  Task<> write(std::string, std::string) override { co_return; }
  Task<> deleteAll() override { co_return; }
};

// Accepts uploads at "/api/upload" and forgets their bodies piece by piece.
class DiscardingSink {
 public:
  DiscardingSink() : server_(soup_server_new(nullptr, nullptr)) {
    soup_server_add_early_handler(server_, "/api/upload", &DiscardingSink::onHeaders, nullptr, nullptr);
    soup_server_add_handler(server_, "/api/upload", &DiscardingSink::onRequest, nullptr, nullptr);
    soup_server_listen_local(server_, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, nullptr);
    GSList* uris = soup_server_get_uris(server_);
    port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  }
  ~DiscardingSink() { g_object_unref(server_); }

  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  static void onHeaders(SoupServer*, SoupServerMessage* message, const char*, GHashTable*, gpointer) {
    soup_message_body_set_accumulate(soup_server_message_get_request_body(message), FALSE);
  }

  static void onRequest(SoupServer*, SoupServerMessage* message, const char*, GHashTable*, gpointer) {
    static const char kAnswer[] = R"({"url":"/media/uploads/grande.bin"})";
    soup_server_message_set_status(message, 200, nullptr);
    soup_server_message_set_response(message, "application/json", SOUP_MEMORY_STATIC, kAnswer, sizeof kAnswer - 1);
  }

  SoupServer* server_;
  int port_ = 0;
};

double residentMb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0;
  long resident = 0;
  statm >> size >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A sparse file: reading it gives zeros and it takes no room on disk.
std::string sparseFile(std::int64_t size) {
  gchar* path = nullptr;
  int fd = g_file_open_tmp("zavilo-subida-XXXXXX.bin", &path, nullptr);
  if (fd < 0 || ftruncate(fd, size) != 0) std::abort();
  close(fd);
  std::string out = path;
  g_free(path);
  return out;
}

void runToEnd(const Task<std::string>& task) {
  while (!task.isDone()) g_main_context_iteration(nullptr, TRUE);
}

void BM_UploadOf200MbFile(benchmark::State& state) {
  DiscardingSink sink;
  ApiConfig::useBaseUrlForTesting(sink.baseUrl());
  SessionStore session(std::make_unique<NoSession>());
  ApiClient api(session);
  WorkspaceRepository repository(api);
  const std::string warmUp = sparseFile(1024 * 1024);
  const std::string large = sparseFile(kFileBytes);

  // One small upload first, so that the client's and the sink's own
  // structures are in place before the measure.
  runToEnd(repository.uploadFileRelative(warmUp, "calentar.bin"));

  for (auto _ : state) {
    const double before = residentMb();
    double peak = before;
    OpcionesDeSubida opciones;
    opciones.onProgress = [&peak](double) { peak = std::max(peak, residentMb()); };
    auto upload = repository.uploadFileRelative(large, "grande.bin", std::move(opciones));
    runToEnd(upload);
    peak = std::max(peak, residentMb());
    state.counters["rss_growth_mb"] = peak - before;
    if (peak - before >= kLimitMb) state.SkipWithError("la subida hizo crecer la memoria residente 16 MB o más");
  }
  state.SetBytesProcessed(state.iterations() * kFileBytes);
  unlink(warmUp.c_str());
  unlink(large.c_str());
}

BENCHMARK(BM_UploadOf200MbFile)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zavilo
