// A person's mouse on the bubbles of a feed, each press and release handed
// to the window under the pointer as the display hands it: pictures, videos
// and stickers open their viewers, a right click anywhere on a bubble opens
// the message's menu (never the text's own), a selection takes clicks and
// long presses row by row, and the reactions pill opens only its panel.

#include <gtkmm/window.h>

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

// A popup menu of GTK's own (a selectable text's "Copy" and "Select All") on screen.
bool hayMenuDeGtk() {
  for (Gtk::Window* ventana : Gtk::Window::list_toplevels()) {
    if (ventana->get_visible() && GTK_IS_MENU(gtk_bin_get_child(GTK_BIN(ventana->gobj())))) return true;
  }
  return false;
}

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

struct CasoDeClicDerecho {
  const char* nombre;
  const char* id;
  const char* pieza;  // none: the bubble itself, at the left edge of its padding
};

class ClicDerecho : public ClicsEnBurbujas, public ::testing::WithParamInterface<CasoDeClicDerecho> {};

TEST_P(ClicDerecho, AbreElMenuDelMensajeYNoElDelTexto) {
  Json lista = mensajes(0, 3);
  lista.push_back(Json{{"id", "d1"}, {"type", "text"}, {"deleted", true}, {"isMe", false}, {"createdAtMs", kInicio + 4 * 60'000}});
  lista.push_back(mensajesDeMuestra()[1]);
  lista.back()["createdAtMs"] = kInicio + 5 * 60'000;
  mostrar(conAcciones(lista));
  const CasoDeClicDerecho& caso = GetParam();
  if (caso.pieza) {
    clic(en(caso.id, caso.pieza), 3);
  } else {
    Gtk::Widget* burbuja = nullptr;
    for (Gtk::Widget* w : todos(*feed_.lista().filaDe(caso.id))) {
      if (w->get_style_context()->has_class("zavilo-burbuja")) burbuja = w;
    }
    ASSERT_TRUE(burbuja);
    clicEn(*burbuja, 4, burbuja->get_allocated_height() / 2.0, 3);
  }
  EXPECT_EQ(hechos, std::vector<std::string>{std::string("menu ") + caso.id});
  EXPECT_FALSE(hayMenuDeGtk());
}

INSTANTIATE_TEST_SUITE_P(Partes, ClicDerecho,
                         ::testing::Values(CasoDeClicDerecho{"Palabras", "m1", "texto-de-mensaje"},
                                           CasoDeClicDerecho{"Hora", "m1", "pie-de-burbuja"},
                                           CasoDeClicDerecho{"Relleno", "m1", nullptr},
                                           CasoDeClicDerecho{"Foto", "i1", "burbuja-imagen"},
                                           CasoDeClicDerecho{"Eliminado", "d1", nullptr}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(ClicsEnBurbujas, MientrasSeEligeCadaClicYCadaPresionLargaAlternaSuFila) {
  mostrar(conAcciones(mensajes(0, 8)));
  seleccion_.alternar("m7");
  dejarDibujar();
  clic(*feed_.lista().filaDe("m6"));
  esperarPresionLarga();
  EXPECT_TRUE(seleccion_.contiene("m6")) << "the click's end is no long press that takes it back";
  apretarEn(*feed_.lista().filaDe("m5"), 40, 20);
  esperarPresionLarga();
  EXPECT_TRUE(seleccion_.contiene("m5"));
  soltarEn(*feed_.lista().filaDe("m5"), 40, 20);
  EXPECT_TRUE(seleccion_.contiene("m5")) << "the release that ends a long press toggles nothing";
  EXPECT_EQ(seleccion_.cantidad(), 3u);
  EXPECT_TRUE(hechos.empty());
}

TEST_F(ClicsEnBurbujas, MientrasSeEligeLasBurbujasNoOfrecenSusBotones) {
  mostrar(conAcciones(mensajes(0, 4)));
  Gtk::Widget& fila = *feed_.lista().filaDe("m2");
  cruzar(fila, true);
  dejarDibujar();
  ASSERT_TRUE(buscar(fila, "opciones-con-mouse")) << "with the mouse over it, out of a selection";
  seleccion_.alternar("m3");
  dejarDibujar();
  EXPECT_FALSE(buscar(fila, "opciones-con-mouse"));
  cruzar(fila, false);
  cruzar(fila, true);
  dejarDibujar();
  EXPECT_FALSE(buscar(fila, "opciones-con-mouse"));
  EXPECT_FALSE(buscar(fila, "reaccionar-con-mouse"));
}

struct CasoDePastilla {
  const char* nombre;
  bool sostenida;  // held until it is a long press, else clicked
  std::vector<std::string> hechos;
};

class TocarLaPastilla : public ClicsEnBurbujas, public ::testing::WithParamInterface<CasoDePastilla> {};

TEST_P(TocarLaPastilla, AbreSoloLoQueLeToca) {
  Json lista = mensajes(0, 3);
  lista[1]["reactions"] = Json::array({{{"emoji", "👍"},
                                        {"count", 1},
                                        {"userIds", {"yo"}},
                                        {"users", {{{"userId", "yo"}, {"name", "Yo"}}}},
                                        {"firstAtMs", kInicio}}});
  lista[1]["myReaction"] = "👍";
  mostrar(conAcciones(lista));
  Gtk::Widget& pastilla = en("m1", "pastilla-de-reacciones");
  const double x = pastilla.get_allocated_width() / 2.0, y = pastilla.get_allocated_height() / 2.0;
  if (GetParam().sostenida) {
    apretarEn(pastilla, x, y);
    esperarPresionLarga();
    soltarEn(pastilla, x, y);
  } else {
    clicEn(pastilla, x, y);
    esperarPresionLarga();
  }
  EXPECT_EQ(hechos, GetParam().hechos);
}

INSTANTIATE_TEST_SUITE_P(Formas, TocarLaPastilla,
                         ::testing::Values(CasoDePastilla{"Clic", false, {"reacciones m1"}},
                                           CasoDePastilla{"PresionLarga", true, {"menu m1"}}),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo::testing
