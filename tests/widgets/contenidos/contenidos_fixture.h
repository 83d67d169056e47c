#pragma once
// A bubble of each kind built in a test window, with picture stores in a
// private folder, a manual clock and every content action recorded.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/config/api_config.h"
#include "core/media/cliente_de_media.h"
#include "features/multimedia/services/almacen_de_imagenes.h"
#include "features/workspace/presentation/contenidos/mapa.h"
#include "features/workspace/presentation/widgets/chat_message_bubble.h"
#include "support/manual_clock.h"
#include "support/temp_dir.h"
#include "widget_support/arnes.h"

namespace zavilo::testing {

class Contenidos : public ConGtk, public ::testing::Test {
 protected:
  // No tile is asked for unless a test serves tiles itself.
  Contenidos() : ventana_(900, 1400) {}
  // A test that named a tile server leaves none for the next.
  ~Contenidos() override { contenidos::usarServidorDeTeselas(""); }

  AccionesDeContenido acciones() {
    AccionesDeContenido a;
    a.anchoMaximo = 400;
    a.reloj = &reloj_;
    a.fotos = &fotos_;
    a.imagenes = &imagenes_;
    a.iconos = &iconos_;
    a.teselas = &teselas_;
    a.onAbrirImagen = [this] { hechos_.push_back("imagen"); };
    a.onAbrirVideo = [this] { hechos_.push_back("video"); };
    a.onStickerTap = [this] { hechos_.push_back("sticker"); };
    a.onVotar = [this](const std::string& id) { hechos_.push_back("votar " + id); };
    a.onVerVotos = [this] { hechos_.push_back("ver votos"); };
    a.onEscribirle = [this] { hechos_.push_back("escribirle"); };
    a.onAgregarAlCalendario = [this] { hechos_.push_back("calendario"); };
    a.onAccionDeEvento = [this](contenidos::AccionDeEvento accion) {
      hechos_.push_back("evento " + std::to_string(static_cast<int>(accion)));
    };
    a.onAbrirUbicacion = [this] { hechos_.push_back("ubicacion"); };
    a.onAbrirArchivo = [this](contenidos::AperturaDeArchivo como) {
      hechos_.push_back("archivo " + std::to_string(static_cast<int>(como)));
    };
    a.onSeek = [this](double f) { busquedas_.push_back(f); };
    return a;
  }

  // A column of bubbles, shown in the window.
  Gtk::Box& mostrar(const std::vector<Json>& mapas, const AccionesDeContenido& a) {
    return mostrar(mapas, std::vector<AccionesDeContenido>(mapas.size(), a));
  }
  // Each bubble with its own actions.
  Gtk::Box& mostrar(const std::vector<Json>& mapas, const std::vector<AccionesDeContenido>& a) {
    auto& columna = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    for (std::size_t i = 0; i < mapas.size(); ++i) {
      const Json& mapa = mapas[i];
      EntradasDeBurbuja e;
      e.message = Message::fromMap(mapa);
      e.acciones.contenido = a[i];
      e.zona = ZonaHoraria::de("Europe/Madrid");
      columna.pack_start(*Gtk::make_managed<ChatMessageBubble>(std::move(e)), false, false);
    }
    columna.show_all();
    ventana_.mostrar(columna);
    return columna;
  }

  TempDir carpeta_;
  AlmacenDeImagenes fotos_{{"contenidos_fotos", 10, Millis{86'400'000}}, carpeta_.path() / "f"};
  AlmacenDeImagenes imagenes_{{"contenidos_imagenes", 10, Millis{86'400'000}}, carpeta_.path() / "i"};
  AlmacenDeImagenes iconos_{{"contenidos_iconos", 10, Millis{86'400'000}}, carpeta_.path() / "s"};
  // Map tiles come through a client that says who asks, as the application's
  // does. The client goes first: requests it cancels still find their store.
  const std::string agenteDeTeselas_ = "Zavilo/2 (+" + ApiConfig::baseUrl() + ")";
  AlmacenDeImagenes teselas_{{"contenidos_teselas", 10, Millis{86'400'000}}, carpeta_.path() / "t",
                             clienteDeTeselas_};
  ClienteDeMedia clienteDeTeselas_{Clock::system(), {}, agenteDeTeselas_};
  ManualClock reloj_{1'800'000'000'000};
  VentanaDePrueba ventana_;
  std::vector<std::string> hechos_;
  std::vector<double> busquedas_;
};

}  // namespace zavilo::testing
