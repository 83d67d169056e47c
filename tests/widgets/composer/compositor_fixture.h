#pragma once
// The composer mounted as the screen mounts it (under the drop layer, on a
// navigator in a window) over a controller connected to the fake workspace
// server on loopback, with the clipboard and the file chooser stood in for.

#include <gtkmm/label.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "core/navegacion/navegador.h"
#include "features/workspace/presentation/widgets/composer/compositor.h"
#include "features/workspace/presentation/widgets/composer/zona_para_soltar.h"
#include "support/temp_dir.h"
#include "unit/sending/envio_fixture.h"
#include "widget_support/arnes.h"
#include "widget_support/portapapeles_de_prueba.h"

namespace zavilo::testing {

class CompositorTest : public ConGtk, public EnvioTest {
 protected:
  CompositorTest() { usarPortapapeles(&portapapeles_); }
  ~CompositorTest() override {
    elegirArchivo() = elegirOriginal_;
    usarPortapapeles(nullptr);
  }

  // Connects with `chatId` open and mounts the composer.
  Compositor& montar(const std::string& chatId) {
    conectar(chatId);
    LlamadasDelCompositor llamadas;
    llamadas.onEnviarImagenes = [this](ImagenParaConfirmar imagen) -> Task<bool> {
      imagenes_.push_back(imagen);
      co_return respuestaDelDialogo_;
    };
    llamadas.onEnviarVideo = [this](VideoParaConfirmar video) -> Task<bool> {
      videos_.push_back(video);
      co_return respuestaDelDialogo_;
    };
    llamadas.onOpcionDeAdjuntar = [this](OpcionDeAdjuntar opcion) { opciones_.push_back(opcion); };
    if (hayUbicacion_) llamadas.puedeDarUbicacion = [this]() -> Task<bool> { co_return *hayUbicacion_; };
    auto* pagina = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    auto* feed = Gtk::make_managed<Gtk::Label>("feed");
    feed->set_vexpand(true);
    zona_ = Gtk::make_managed<ZonaParaSoltar>(*feed, arrastrando_);
    zona_->ponerChat(controller_->chatNameById(chatId).value_or("este chat"));
    compositor_ = Gtk::make_managed<Compositor>(*controller_, std::move(llamadas));
    zona_->alSoltar = [this](std::vector<std::string> paths) {
      spawn(compositor_->enviarArchivosSoltados(std::move(paths)), "[prueba] ");
    };
    pagina->pack_start(*zona_, Gtk::PACK_EXPAND_WIDGET);
    pagina->pack_start(*compositor_, Gtk::PACK_SHRINK);
    pagina->show_all();
    navegador_->ponerRaiz(*pagina);
    ventana_.mostrar(*navegador_);
    compositor_->enfocar();
    dejarDibujar();
    return *compositor_;
  }

  // Types at the caret, as the keyboard would.
  void escribir(const std::string& texto) { compositor_->campo().get_buffer()->insert_at_cursor(texto); }
  void tecla(unsigned keyval, unsigned modificadores = 0) {
    testing::tecla(compositor_->campo(), keyval, modificadores);
    asentar();
  }

  // A file of `bytes` bytes under the temp folder.
  std::string archivo(const std::string& nombre, std::size_t bytes) {
    const auto path = carpeta_.path() / nombre;
    std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
    return path.string();
  }

  // Answers the file chooser with `path`.
  void elegirPath(const std::string& path) {
    elegirArchivo() = [path](FiltroDeArchivos) -> Task<std::optional<ArchivoAdjunto>> {
      co_return archivoEn(path);
    };
  }

  Gtk::Widget* buscarEnVentana(std::string_view nombre) { return buscar(*navegador_, nombre); }
  // Whether the widget named `nombre` is on screen (a stack's other pages
  // are visible but not mapped).
  bool visto(std::string_view nombre) {
    Gtk::Widget* widget = buscarEnVentana(nombre);
    return widget && widget->get_mapped();
  }
  // Clicks the widget named `nombre` once it is laid out.
  void pulsar(std::string_view nombre) {
    ASSERT_TRUE(pulsarCuandoEste([&] { return buscarEnVentana(nombre); })) << nombre;
    asentar();
  }

  bool hay(std::string_view nombre) { return buscarEnVentana(nombre) != nullptr; }
  // Clicks, then lets the 100 ms delays and the server run.
  void elegir(std::string_view nombre) {
    pulsar(nombre);
    avanzar(Millis(300));
  }
  // Starts a screen action and lets its first delays pass.
  void correr(Task<> tarea) {
    spawn(std::move(tarea), "[prueba] ");
    avanzar(Millis(200));
  }
  // The texts of the toast on screen, joined with " | ".
  std::string toast() {
    if (!esperar([&] { return hay("toast"); })) return "(sin toast)";
    std::string out;
    for (Gtk::Widget* w : todos(*buscarEnVentana("toast")))
      if (auto* label = dynamic_cast<Gtk::Label*>(w); label && !label->get_text().empty())
        out += (out.empty() ? "" : " | ") + label->get_text().raw();
    return out;
  }

  PortapapelesDePrueba portapapeles_;
  ElegirArchivo elegirOriginal_ = elegirArchivo();
  TempDir carpeta_;
  VentanaDePrueba ventana_{800, 600};
  Navegador* navegador_ = Gtk::make_managed<Navegador>();
  ValueNotifier<bool> arrastrando_{false};
  ZonaParaSoltar* zona_ = nullptr;
  Compositor* compositor_ = nullptr;
  bool respuestaDelDialogo_ = true;
  // What the location source answers when the attach menu asks; unset, nothing is asked.
  std::optional<bool> hayUbicacion_;
  std::vector<ImagenParaConfirmar> imagenes_;
  std::vector<VideoParaConfirmar> videos_;
  std::vector<OpcionDeAdjuntar> opciones_;
};

}  // namespace zavilo::testing
