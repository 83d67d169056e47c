#pragma once
// The floor of a benchmark: the least work that shows or keeps the same
// thing, timed in the same process and interleaved with what is measured, so
// the ratio between them holds where absolute times drift between runs and
// machines. Each benchmark reports "suelo_ms" and "veces_el_suelo" (the
// median of its times over the median of the floor's).
//
// The floors of data work are here: frames parsed with the JSON library and
// their rows written in one SQLite transaction, or a cache's rows read and
// parsed. The floor of screens is in suelo_de_pantalla.h.

#include <sqlite3.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace zavilo::bench {

using RelojDeSuelo = std::chrono::steady_clock;

inline double msDesdeInicio(RelojDeSuelo::time_point inicio) {
  return std::chrono::duration<double, std::milli>(RelojDeSuelo::now() - inicio).count();
}

// CPU time of this thread in ms: a frame's work without the waits for the
// frame clock's tick, nor the time the machine gave other programs.
inline double msDeCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// Milliseconds that `trabajo` takes.
template <typename Trabajo>
double msDe(Trabajo&& trabajo) {
  const auto inicio = RelojDeSuelo::now();
  trabajo();
  return msDesdeInicio(inicio);
}

// The times of a benchmark and of its floor, and their ratio.
class ComparacionConSuelo {
 public:
  void medido(double ms) { medidos_.push_back(ms); }
  void suelo(double ms) { suelos_.push_back(ms); }

  static double mediana(std::vector<double> tiempos) {
    if (tiempos.empty()) return 0;
    std::nth_element(tiempos.begin(), tiempos.begin() + static_cast<std::ptrdiff_t>(tiempos.size() / 2), tiempos.end());
    return tiempos[tiempos.size() / 2];
  }
  double medianaMedida() const { return mediana(medidos_); }
  double veces() const {
    const double suelo = mediana(suelos_);
    return suelo > 0 ? mediana(medidos_) / suelo : 0;
  }

  // "suelo_ms" and "veces_el_suelo"; `nombre` prefixes both when one
  // benchmark compares several things.
  void informar(benchmark::State& state, const std::string& nombre = "") const {
    const std::string prefijo = nombre.empty() ? "" : nombre + "_";
    state.counters[prefijo + "suelo_ms"] = mediana(suelos_);
    state.counters[prefijo + "veces_el_suelo"] = veces();
  }

 private:
  std::vector<double> medidos_;
  std::vector<double> suelos_;
};

// An SQLite file of its own in the temp folder, set up as the local store
// sets up its own (write-ahead log, no fsync at each commit), with one table
// of JSON rows shaped as its messages. Removed with its log when destroyed.
class BaseDeSuelo {
 public:
  BaseDeSuelo()
      : archivo_(std::filesystem::temp_directory_path() /
                 ("zavilo_bench_suelo_" + std::to_string(getpid()) + "_" + std::to_string(contador()++) + ".db")) {
    if (sqlite3_open(archivo_.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("no se pudo abrir " + archivo_.string());
    ejecutar("PRAGMA page_size = 16384");
    ejecutar("PRAGMA journal_mode = WAL");
    ejecutar("PRAGMA synchronous = NORMAL");
    // The rows of the local store's messages, with the index its reads need.
    ejecutar("CREATE TABLE filas (id TEXT PRIMARY KEY, chat_id TEXT NOT NULL, created_at INTEGER NOT NULL DEFAULT 0, "
             "data TEXT NOT NULL)");
    ejecutar("CREATE INDEX filas_por_chat ON filas(chat_id, created_at)");
  }
  ~BaseDeSuelo() {
    sqlite3_close(db_);
    for (const char* cola : {"", "-wal", "-shm"}) std::filesystem::remove(archivo_.string() + cola);
  }
  BaseDeSuelo(const BaseDeSuelo&) = delete;
  BaseDeSuelo& operator=(const BaseDeSuelo&) = delete;

  // Inserts or replaces every row (id, chat, data) in one transaction.
  void escribir(const std::vector<std::tuple<std::string, std::string, std::string>>& filas) {
    ejecutar("BEGIN");
    sqlite3_stmt* sentencia = nullptr;
    sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO filas (id, chat_id, data) VALUES (?, ?, ?)", -1, &sentencia, nullptr);
    for (const auto& [id, chat, data] : filas) {
      sqlite3_bind_text(sentencia, 1, id.data(), static_cast<int>(id.size()), SQLITE_STATIC);
      sqlite3_bind_text(sentencia, 2, chat.data(), static_cast<int>(chat.size()), SQLITE_STATIC);
      sqlite3_bind_text(sentencia, 3, data.data(), static_cast<int>(data.size()), SQLITE_STATIC);
      sqlite3_step(sentencia);
      sqlite3_reset(sentencia);
    }
    sqlite3_finalize(sentencia);
    ejecutar("COMMIT");
  }

 private:
  static int& contador() {
    static int n = 0;
    return n;
  }
  void ejecutar(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db_));
  }

  std::filesystem::path archivo_;
  sqlite3* db_ = nullptr;
};

// The floor of a burst of realtime frames {"type", "chatId", "payload"}:
// every frame parsed, and the rows it names written in one transaction — the
// payload's message when it has an "id", else one row per id of its
// "messageIds" (a receipt raises those messages). Answers the milliseconds.
inline double sueloDeRafaga(const std::vector<std::string>& marcos) {
  BaseDeSuelo base;
  return msDe([&] {
    std::vector<std::tuple<std::string, std::string, std::string>> filas;
    filas.reserve(marcos.size());
    for (const std::string& marco : marcos) {
      const nlohmann::json leido = nlohmann::json::parse(marco);
      const std::string chat = leido.value("chatId", "");
      const nlohmann::json& payload = leido.at("payload");
      if (payload.contains("id")) {
        filas.emplace_back(payload["id"].get<std::string>(), chat, payload.dump());
        continue;
      }
      for (const auto& id : payload.value("messageIds", nlohmann::json::array()))
        filas.emplace_back(id.get<std::string>(), chat, nlohmann::json{{"id", id}, {"status", leido["type"]}}.dump());
    }
    base.escribir(filas);
  });
}

// The floor of reading a cache: `sql`'s first column of every row read from
// the SQLite `archivo` and parsed with the JSON library. Answers the
// milliseconds, the file opened and closed included.
inline double sueloDeLectura(const std::filesystem::path& archivo, const char* sql) {
  return msDe([&] {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(archivo.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      sqlite3_close(db);
      throw std::runtime_error("no se pudo abrir " + archivo.string());
    }
    sqlite3_stmt* sentencia = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &sentencia, nullptr);
    std::vector<nlohmann::json> filas;
    while (sqlite3_step(sentencia) == SQLITE_ROW) {
      const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(sentencia, 0));
      filas.push_back(nlohmann::json::parse(texto, texto + sqlite3_column_bytes(sentencia, 0)));
    }
    sqlite3_finalize(sentencia);
    sqlite3_close(db);
    benchmark::DoNotOptimize(filas);
  });
}

}  // namespace zavilo::bench
