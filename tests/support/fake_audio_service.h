#pragma once
// An audio service whose recorder and player answer as the test decides, and
// that reports levels, positions and player states when the test says so.
// Answers are immediate unless the test asks to hold them.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/runtime/task.h"
#include "features/multimedia/services/audio_service.h"

namespace zavilo::testing {

class FakeAudioService : public AudioService {
 public:
  // --- Recorder ---
  bool permiso = true;
  // Where `start` writes "voice_<n>.m4a" of `bytesPorGrabacion` bytes; with
  // no folder the path names no file.
  std::filesystem::path carpeta;
  std::size_t bytesPorGrabacion = 1024;
  // Non-empty: `start` (or `stop`) throws std::runtime_error with this text.
  std::string falloAlEmpezar;
  std::string falloAlParar;
  // `start` waits for `soltarInicio()`.
  bool retenerInicio = false;
  // The running recording, and how many were started.
  std::optional<std::string> grabando;
  int inicios = 0;

  Task<bool> hasPermission() override { co_return permiso; }

  Task<std::string> start() override {
    const int numero = inicios++;
    if (retenerInicio) {
      Completion<> soltar;
      inicioRetenido_ = soltar;
      co_await soltar.task();
    }
    if (!falloAlEmpezar.empty()) throw std::runtime_error(falloAlEmpezar);
    const std::string nombre = "voice_" + std::to_string(numero) + "." + std::string(kExtension);
    const auto path = carpeta.empty() ? std::filesystem::path(nombre) : carpeta / nombre;
    if (!carpeta.empty()) std::ofstream(path, std::ios::binary) << std::string(bytesPorGrabacion, 'a');
    grabando = path.string();
    co_return path.string();
  }

  void soltarInicio() {
    if (inicioRetenido_) std::exchange(inicioRetenido_, std::nullopt)->resolve();
  }

  Task<std::optional<std::string>> stop() override {
    if (!falloAlParar.empty()) throw std::runtime_error(falloAlParar);
    co_return std::exchange(grabando, std::nullopt);
  }

  // --- Player ---
  struct Pedido {
    std::string url;
    std::optional<std::string> localPath;
    double desdeFraccion = 0;
  };
  std::vector<Pedido> pedidos;
  // The answer of `playUrl`; none: it waits for `responderPlay` or `fallarPlay`.
  std::optional<bool> respuestaDePlay = true;
  int pausas = 0;
  int paradas = 0;
  std::vector<Millis> saltos;
  bool disposed = false;

  Task<bool> playUrl(std::string url, std::optional<std::string> localPath, double desdeFraccion = 0) override {
    pedidos.push_back({std::move(url), std::move(localPath), desdeFraccion});
    if (respuestaDePlay) co_return *respuestaDePlay;
    Completion<bool> respuesta;
    playRetenido_ = respuesta;
    co_return co_await respuesta.task();
  }

  void responderPlay(bool reproduce) {
    if (playRetenido_) std::exchange(playRetenido_, std::nullopt)->resolve(reproduce);
  }
  void fallarPlay(const std::string& mensaje) {
    if (playRetenido_) {
      std::exchange(playRetenido_, std::nullopt)->reject(std::make_exception_ptr(std::runtime_error(mensaje)));
    }
  }

  Task<> seek(Millis position) override {
    saltos.push_back(position);
    co_return;
  }
  Task<> pause() override {
    ++pausas;
    co_return;
  }
  Task<> stopPlayback() override {
    ++paradas;
    co_return;
  }
  void dispose() override { disposed = true; }

  // --- Reports, as the platform's recorder and player would send them ---
  void emitirNivel(double dbfs) { informarNivel(dbfs); }
  void emitirPosicion(Millis position) { informarPosicion(position); }
  void emitirDuracion(std::optional<Millis> duration) { informarDuracion(duration); }
  void emitirEstado(bool playing, ProcessingState processing) { informarEstado({playing, processing}); }

 private:
  std::optional<Completion<>> inicioRetenido_;
  std::optional<Completion<bool>> playRetenido_;
};

}  // namespace zavilo::testing
