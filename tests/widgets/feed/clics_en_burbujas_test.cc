// A person's mouse on the bubbles of a feed, each press and release handed
// to the window under the pointer as the display hands it: pictures, videos
// and stickers open their viewers.

#include <string>
#include <vector>

#include "screens/mensajes_de_muestra.h"
#include "widgets/feed/feed_fixture.h"

namespace zavilo::testing {
namespace {

using muestras::mensajesDeMuestra;

// What the message's menu, its contents and its pill were asked to do, on
// the desktop layout (no islands).
class ClicsEnBurbujas : public FeedConSeleccion {
 protected:
  EntradasDelFeed conAcciones(Json lista) {
    auto e = conSeleccion(std::move(lista));
    e.seleccion.islas = nullptr;
    e.onMenu = [this](double, double, const Json& m) { hechos.push_back("menu " + json::text(m, "id")); };
    e.contenidoDe = [this](const Json& m, std::size_t) {
      AccionesDeContenido a;
      a.reloj = &reloj_;
      const std::string id = json::text(m, "id");
      a.onAbrirImagen = [this, id] { hechos.push_back("imagen " + id); };
      a.onAbrirVideo = [this, id] { hechos.push_back("video " + id); };
      a.onStickerTap = [this, id] { hechos.push_back("sticker " + id); };
      a.onReacciones = [this, id](Gtk::Widget&) { hechos.push_back("reacciones " + id); };
      return a;
    };
    return e;
  }
  Gtk::Widget& en(const std::string& fila, const char* nombre) {
    Gtk::Widget* w = buscar(*feed_.lista().filaDe(fila), nombre);
    EXPECT_TRUE(w) << nombre << " en " << fila;
    return w ? *w : *feed_.lista().filaDe(fila);
  }
  // Time goes by as long as a held press takes to become a long press.
  void esperarPresionLarga() {
    reloj_.advance(Millis(600));
    dejarDibujar();
  }

  std::vector<std::string> hechos;
};

struct CasoDeMedio {
  const char* nombre;
  const char* id;
  const char* pieza;
  const char* hecho;
};

class TocarUnMedio : public ClicsEnBurbujas, public ::testing::WithParamInterface<CasoDeMedio> {};

TEST_P(TocarUnMedio, AbreSuVisorYNadaMas) {
  const auto muestras = mensajesDeMuestra();
  Json lista = Json::array();
  for (const Json& m : muestras) {
    if (json::text(m, "id") == GetParam().id) lista.push_back(m);
  }
  mostrar(conAcciones(lista));
  clic(en(GetParam().id, GetParam().pieza));
  esperarPresionLarga();
  EXPECT_EQ(hechos, std::vector<std::string>{GetParam().hecho});
}

INSTANTIATE_TEST_SUITE_P(Medios, TocarUnMedio,
                         ::testing::Values(CasoDeMedio{"Foto", "i1", "burbuja-imagen", "imagen i1"},
                                           CasoDeMedio{"Video", "v1", "burbuja-video", "video v1"},
                                           CasoDeMedio{"Sticker", "s1", "burbuja-sticker", "sticker s1"}),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo::testing
