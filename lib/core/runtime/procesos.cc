/*
 * Starts programs with their output piped and their error stream silenced, in two ways.
 * ejecutarProceso() gathers the whole output and finishes a task, while ProcesoEnVivo passes
 * chunks to a callback as they arrive. Both start through lanzar(), and their results come back
 * through GLib's async callbacks, so a main loop must be running.
 */
#include "core/runtime/procesos.h"

#include <csignal>
#include <stdexcept>

namespace zavilo {
namespace {

GObjectPtr<GSubprocess> lanzar(const std::vector<std::string>& argv, GSubprocessFlags flags) {
  if (argv.empty()) throw std::runtime_error("no hay programa que ejecutar");
  // The pointers borrow from argv, which must stay unchanged until the launch call returns; the
  // list has to end with a null pointer.
  std::vector<const gchar*> punteros;
  for (const auto& a : argv) punteros.push_back(a.c_str());
  punteros.push_back(nullptr);
  GError* error = nullptr;
  GSubprocess* proceso = g_subprocess_newv(punteros.data(), flags, &error);
  if (!proceso) {
    std::string texto = error ? error->message : "no se pudo iniciar " + argv[0];
    g_clear_error(&error);
    throw std::runtime_error(texto);
  }
  return adoptGObject(proceso);
}

}  // namespace

Task<ResultadoDeProceso> ejecutarProceso(std::vector<std::string> argv) {
  auto proceso = lanzar(argv, static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_PIPE |
                                                           G_SUBPROCESS_FLAGS_STDERR_SILENCE));
  struct Espera {
    Completion<ResultadoDeProceso> fin;
  };
  // Lives on the heap until the callback takes it over and frees it on either path.
  auto* espera = new Espera;
  Task<ResultadoDeProceso> tarea = espera->fin.task();
  g_subprocess_communicate_async(
      proceso.get(), nullptr, nullptr,
      [](GObject* fuente, GAsyncResult* resultado, gpointer datos) {
        std::unique_ptr<Espera> espera(static_cast<Espera*>(datos));
        auto* p = G_SUBPROCESS(fuente);
        GBytes* salida = nullptr;
        GError* error = nullptr;
        if (!g_subprocess_communicate_finish(p, resultado, &salida, nullptr, &error)) {
          std::string texto = error ? error->message : "el programa falló";
          g_clear_error(&error);
          espera->fin.reject(std::make_exception_ptr(std::runtime_error(texto)));
          return;
        }
        ResultadoDeProceso r;
        if (salida) {
          gsize largo = 0;
          const auto* d = static_cast<const char*>(g_bytes_get_data(salida, &largo));
          // GLib may give a null pointer for empty data, hence the empty text; the explicit length
          // keeps zero bytes in the output.
          r.salida.assign(d ? d : "", largo);
          g_bytes_unref(salida);
        }
        // The exit status may be asked for only after a normal exit: a program ending with 3 gives
        // 3, one killed by a signal gives -1. Neither rejects the task.
        r.codigo = g_subprocess_get_if_exited(p) ? g_subprocess_get_exit_status(p) : -1;
        espera->fin.resolve(std::move(r));
      },
      espera);
  co_return co_await tarea;
}

// The reading loop's state, shared with the pending read so that a kill
// stops the callbacks even while a read is in flight.
struct ProcesoEnVivo::Lectura {
  AlLeer alLeer;
  AlFallar alFallar;
  GObjectPtr<GCancellable> cancelar = adoptGObject(g_cancellable_new());
  // Borrowed from the subprocess, which owns the pipe.
  GInputStream* salida = nullptr;
  bool activa = true;

  // Starts one read; its callback starts the next, so at most one is pending and chunks arrive in
  // order. Each read boxes its own reference to the state.
  static void leer(std::shared_ptr<Lectura> self) {
    auto* caja = new std::shared_ptr<Lectura>(std::move(self));
    Lectura& l = **caja;
    g_input_stream_read_bytes_async(
        l.salida, 64 * 1024, G_PRIORITY_DEFAULT, l.cancelar.get(),
        [](GObject* fuente, GAsyncResult* resultado, gpointer datos) {
          std::unique_ptr<std::shared_ptr<Lectura>> caja(static_cast<std::shared_ptr<Lectura>*>(datos));
          // Keeps the state alive if a callback destroys the ProcesoEnVivo that owns it.
          auto self = *caja;
          GError* error = nullptr;
          GBytes* bytes = g_input_stream_read_bytes_finish(G_INPUT_STREAM(fuente), resultado, &error);
          // Checked after the finish call, which must collect the result in any case, and before
          // any error is reported, so a kill never reaches alFallar.
          if (!self->activa) {
            if (bytes) g_bytes_unref(bytes);
            g_clear_error(&error);
            return;
          }
          if (!bytes) {
            std::string texto = error ? error->message : "error de lectura";
            g_clear_error(&error);
            self->activa = false;
            if (self->alFallar) self->alFallar(texto);
            return;
          }
          gsize largo = 0;
          const auto* d = static_cast<const std::uint8_t*>(g_bytes_get_data(bytes, &largo));
          // An empty chunk means end of output; it stops the reading without calling either
          // callback.
          if (largo == 0) {
            // The output ended.
            g_bytes_unref(bytes);
            self->activa = false;
            return;
          }
          // The bytes are released right after this call, so alLeer must copy what it wants to
          // keep.
          self->alLeer(d, largo);
          g_bytes_unref(bytes);
          // alLeer may have called matar(), in which case no further read starts.
          if (self->activa) leer(self);
        },
        caja);
  }
};

ProcesoEnVivo::ProcesoEnVivo(std::vector<std::string> argv, AlLeer alLeer, AlFallar alFallar)
    : proceso_(lanzar(argv, static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_PIPE |
                                                          G_SUBPROCESS_FLAGS_STDERR_SILENCE))),
      lectura_(std::make_shared<Lectura>()) {
  lectura_->alLeer = std::move(alLeer);
  lectura_->alFallar = std::move(alFallar);
  lectura_->salida = g_subprocess_get_stdout_pipe(proceso_.get());
  Lectura::leer(lectura_);
}

ProcesoEnVivo::~ProcesoEnVivo() { matar(); }

void ProcesoEnVivo::matar() {
  // Makes a second call harmless, such as the destructor's after an explicit kill.
  if (!lectura_) return;
  // Goes first so that a read finishing from here on is discarded; the pending read holds its own
  // reference, so the reset below does not free the state under it.
  lectura_->activa = false;
  g_cancellable_cancel(lectura_->cancelar.get());
  // GLib's child watch keeps its own reference and reaps the program.
  if (proceso_) g_subprocess_send_signal(proceso_.get(), SIGTERM);
  lectura_.reset();
}

}  // namespace zavilo
