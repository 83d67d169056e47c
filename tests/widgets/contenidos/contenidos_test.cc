// Every kind of message in its bubble under Xvfb: what each renders and how
// it is announced, where its taps go, and the voice note following playback
// on the manual clock.

#include <gtkmm/label.h>

#include "core/navegacion/navegador.h"
#include "core/utils/links.h"
#include "features/workspace/presentation/feed/filas_del_feed.h"
#include "features/workspace/presentation/widgets/contenidos/contenido_de_burbuja.h"
#include "features/workspace/presentation/widgets/controles_de_envio.h"

#include "screens/mensajes_de_muestra.h"
#include "widgets/contenidos/contenidos_fixture.h"

namespace zavilo::testing {
namespace {

using muestras::mensajesDeMuestra;

// One row of the table. `nombre` becomes the end of the test's name, so it must be unique and made
// only of letters, digits or underscores, as GoogleTest requires.
struct CasoDeTipo {
  const char* nombre;
  const char* clave;     // the widget that must be there
  const char* etiqueta;  // its accessible name starts with this
};

class CadaTipo : public Contenidos, public ::testing::WithParamInterface<CasoDeTipo> {};

// Every case draws the whole set of sample messages, not just its own, so each kind is also
// checked in the company of the others.
TEST_P(CadaTipo, SeDibujaConSuTextoAccesible) {
  auto& vista = mostrar(mensajesDeMuestra(), acciones());
  Gtk::Widget* w = buscar(vista, GetParam().clave);
  ASSERT_NE(w, nullptr) << GetParam().clave;
  // rfind with position 0 is a "starts with" test: it gives 0 on a match at the beginning and npos
  // otherwise. A longer name, such as one with further details after "Evento: Cena. Mañana",
  // therefore passes too.
  EXPECT_EQ(nombreAccesible(*w).rfind(GetParam().etiqueta, 0), 0u) << nombreAccesible(*w);
}

// The lambda names each case after its first field, so a failure reads as
// Tabla/CadaTipo.SeDibujaConSuTextoAccesible/imagen instead of ending in a bare index.
INSTANTIATE_TEST_SUITE_P(
    Tabla, CadaTipo,
    ::testing::Values(CasoDeTipo{"imagen", "burbuja-imagen", "Imagen de Ana"},
                      CasoDeTipo{"subida", "cancelar-envio", "Cancelar envío"},
                      CasoDeTipo{"video", "burbuja-video", "Video"},
                      CasoDeTipo{"nota", "nota-play-pausa", "Reproducir"},
                      CasoDeTipo{"archivo", "tarjeta-documento-tocar",
                                 "Abrir presupuesto_anual_2026_final_revisado.xlsx"},
                      CasoDeTipo{"descargar", "documento-descargar", "Descargar"},
                      CasoDeTipo{"sticker", "burbuja-sticker", "Sticker"},
                      CasoDeTipo{"encuesta", "encuesta-opcion-a", "Acá: 1 voto, 100 %, elegida por vos"},
                      CasoDeTipo{"votos", "encuesta-ver-votos", "Ver votos"},
                      CasoDeTipo{"contacto", "contacto-datos", "Contacto: Bruno, @bruno"},
                      CasoDeTipo{"evento", "evento-tarjeta", "Evento: Cena. Mañana"},
                      CasoDeTipo{"ubicacion", "tarjeta-de-ubicacion",
                                 "Ubicación: Puerta del Sol. Tocá para abrirla en el mapa"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Comparing with an empty list instead of checking a count makes a failure print which controls
// lack a name.
TEST_F(Contenidos, NingunControlQuedaSinNombre) {
  auto& vista = mostrar(mensajesDeMuestra(), acciones());
  EXPECT_EQ(interactivosSinNombre(vista), std::vector<std::string>{});
}

// The ring follows the upload as it goes, without the bubble being built again.
TEST_F(Contenidos, ElAnilloDeSubidaSigueElProgresoEnVivo) {
  // The notifier is shared between the test and the bubble's actions. The test keeps its own
  // pointer so it can move the progress after the bubble is built.
  auto progreso = std::make_shared<ValueNotifier<double>>(0.5);
  AccionesDeContenido a = acciones();
  a.uploadProgress = progreso;
  auto& vista = mostrar({mensajesDeMuestra()[2]}, a);
  auto* anillo = dynamic_cast<CirculoDeSubida*>(buscar(vista, "cancelar-envio"));
  ASSERT_NE(anillo, nullptr);
  EXPECT_DOUBLE_EQ(anillo->valor(), 0.5);
  // The ring found before is read again without another search, so the new value has to reach this
  // same widget through the notifier.
  progreso->setValue(0.8);
  EXPECT_DOUBLE_EQ(anillo->valor(), 0.8);
}

// This sample must come out as a document card, with no picture bubble, and its name begins with
// "Ver" where the spreadsheet's card says "Abrir". The tap is recorded as "archivo 0", the number
// of the AperturaDeArchivo value passed to the action.
TEST_F(Contenidos, UnaImagenConNombreDeDocumentoEsUnaTarjetaQueSeVe) {
  auto& vista = mostrar({mensajesDeMuestra()[6]}, acciones());
  EXPECT_EQ(buscar(vista, "burbuja-imagen"), nullptr);
  Gtk::Widget* tarjeta = buscar(vista, "tarjeta-documento-tocar");
  ASSERT_NE(tarjeta, nullptr);
  EXPECT_EQ(nombreAccesible(*tarjeta), "Ver informe.pdf");
  clic(*tarjeta);
  EXPECT_EQ(hechos_, std::vector<std::string>{"archivo 0"});
}

// The clicks and the expected entries are in the same order, nine of each. An exact match also
// proves that no tap fires two actions: answering "maybe" records only "evento 2", and not the
// card's "evento 4" as well. Those numbers are AccionDeEvento values, so reordering that
// enumeration changes them.
TEST_F(Contenidos, LosToquesLleganASusAcciones) {
  auto& vista = mostrar(mensajesDeMuestra(), acciones());
  for (const char* clave : {"burbuja-imagen", "burbuja-video", "burbuja-sticker", "encuesta-opcion-b",
                            "encuesta-ver-votos", "contacto-enviar-mensaje", "evento-responder-maybe",
                            "evento-tarjeta", "tarjeta-de-ubicacion"}) {
    Gtk::Widget* w = buscar(vista, clave);
    ASSERT_NE(w, nullptr) << clave;
    clic(*w);
  }
  EXPECT_EQ(hechos_, (std::vector<std::string>{"imagen", "video", "sticker", "votar b", "ver votos", "escribirle",
                                               "evento 2", "evento 4", "ubicacion"}));
}

// Builds the bubbles by hand because each one needs an action that opens the viewer with its own
// message and a gallery shared by both. The gallery comes from the feed rows of the same two
// samples.
TEST_F(Contenidos, TocarUnaFotoAbreElVisorEnEsaFotoDeLaGaleria) {
  const Json mensajes = Json::array({mensajesDeMuestra()[1], mensajesDeMuestra()[2]});
  const feed::FilasDelFeed filas(mensajes, std::nullopt, ZonaHoraria::de("Europe/Madrid"));
  auto& navegador = *Gtk::make_managed<Navegador>();
  auto& columna = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  ImageViewerDialog* visor = nullptr;
  for (const Json& mapa : mensajes) {
    EntradasDeBurbuja e;
    e.message = Message::fromMap(mapa);
    e.acciones.contenido = acciones();
    // The message is copied into the lambda because `e` is moved into the bubble and ends with
    // this pass of the loop. The rest is captured by reference, which holds because the click
    // happens before the test returns.
    e.acciones.contenido.onAbrirImagen = [&, m = e.message] {
      visor = &ImageViewerDialog::abrir(navegador, opcionesDelVisor(m, filas.galeria()));
    };
    columna.pack_start(*Gtk::make_managed<ChatMessageBubble>(std::move(e)), false, false);
  }
  columna.show_all();
  navegador.ponerRaiz(columna);
  ventana_.mostrar(navegador);
  int vistas = 0;
  for (Gtk::Widget* w : todos(columna)) {
    // Both pictures have the same widget name, so they are counted and only the second is clicked.
    // The viewer's index starts at 0, hence the 1 expected below.
    if (w->get_name() == "burbuja-imagen" && ++vistas == 2) clic(*w);
  }
  ASSERT_NE(visor, nullptr);
  EXPECT_EQ(visor->indice(), 1);
  EXPECT_EQ(visor->titulo(), "Imagen de Ana");
  visor->cerrar();
}

TEST_F(Contenidos, LaAtribucionDelMapaAbreSuLicenciaYNoLaUbicacion) {
  std::vector<std::string> abiertas;
  // The opener is replaced by a recorder, so the click launches no browser.
  ponerAbridorDeLinks([&](const std::string& url) { abiertas.push_back(url); });
  auto& vista = mostrar({mensajesDeMuestra()[11]}, acciones());
  auto* atribucion = buscar(vista, "mapa-atribucion");
  ASSERT_NE(atribucion, nullptr);
  EXPECT_EQ(nombreAccesible(*atribucion), "Mapa de OpenStreetMap. Ver licencia");
  clic(*atribucion);
  // The recorder refers to a local list, so it is removed before the next assertion, which can
  // leave the test early.
  ponerAbridorDeLinks(nullptr);
  ASSERT_EQ(abiertas.size(), 1u);
  EXPECT_EQ(abiertas[0].substr(abiertas[0].size() - 10), "/copyright");
  // The attribution lies within the location card. An empty record shows that its click did not
  // also reach the card's action.
  EXPECT_TRUE(hechos_.empty());
}

// The fixture's actions leave onDescargar unset, so it is added here. Two clicks give exactly two
// entries: the open button passes "archivo 2", and no "archivo 0" from a tap on the card slips in.
TEST_F(Contenidos, LosBotonesDeLaTarjetaNoLaAbren) {
  auto a = acciones();
  a.onDescargar = [this] { hechos_.push_back("descargar"); };
  auto& vista = mostrar({mensajesDeMuestra()[5]}, a);
  clic(*buscar(vista, "documento-descargar"));
  clic(*buscar(vista, "documento-abrir"));
  EXPECT_EQ(hechos_, (std::vector<std::string>{"descargar", "archivo 2"}));
}

// Covers two states that restrict a bubble. A poll still pending ignores votes. My own event shows
// an edit button in place of the answers, but as it failed to send, that button is disabled.
TEST_F(Contenidos, UnaEncuestaPendienteNoSeVotaYUnEventoPropioSeEdita) {
  // The samples are copied and changed here, so other tests still get them as they were.
  Json encuesta = mensajesDeMuestra()[8];
  encuesta["status"] = "pending";
  encuesta["isMe"] = true;
  Json evento = mensajesDeMuestra()[10];
  evento["isMe"] = true;
  evento["status"] = "failed";
  auto& vista = mostrar({encuesta, evento}, acciones());
  clic(*buscar(vista, "encuesta-opcion-b"));
  EXPECT_TRUE(hechos_.empty());
  Gtk::Widget* editar = buscar(vista, "evento-editar");
  ASSERT_NE(editar, nullptr);
  EXPECT_FALSE(editar->is_sensitive());
  EXPECT_EQ(buscar(vista, "evento-responder-yes"), nullptr);
}

TEST_F(Contenidos, UnNombreLargoSeAcortaEnElMedioConElNombreEnteroDeAyuda) {
  auto& vista = mostrar({mensajesDeMuestra()[5]}, acciones());
  auto* nombre = buscarComo<Gtk::Label>(vista, "documento-nombre");
  ASSERT_NE(nombre, nullptr);
  const std::string mostrado = nombre->get_text();
  EXPECT_NE(mostrado.find("\u2026"), std::string::npos) << mostrado;
  // The ellipsis stands before the end, so the extension survives. These five characters are what
  // tells the reader the kind of file.
  EXPECT_EQ(mostrado.substr(mostrado.size() - 5), ".xlsx");
  EXPECT_EQ(nombre->get_tooltip_text(), "presupuesto_anual_2026_final_revisado.xlsx");
  auto* detalle = buscarComo<Gtk::Label>(vista, "documento-detalle");
  ASSERT_NE(detalle, nullptr);
  EXPECT_EQ(detalle->get_text(), "Excel · 2,1 MB");
}

}  // namespace
}  // namespace zavilo::testing
