// Every kind of message in its bubble under Xvfb: what each renders and how
// it is announced, where its taps go, and the voice note following playback
// on the manual clock.

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtkmm/label.h>

#include "widgets/contenidos/contenidos_fixture.h"

namespace zavilo::testing {
namespace {

// A small PNG, as the bytes of a photo still being sent.
Json png(int ancho, int alto) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, ancho, alto);
  gdk_pixbuf_fill(pixbuf, 0x3a8fd0ff);
  gchar* buffer = nullptr;
  gsize size = 0;
  gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "png", nullptr, nullptr);
  std::vector<std::uint8_t> bytes(buffer, buffer + size);
  g_free(buffer);
  g_object_unref(pixbuf);
  return Json::binary(std::move(bytes));
}

Json mensaje(const char* id, const char* tipo, Json extra = Json::object()) {
  Json m = {{"id", id},           {"type", tipo},          {"sender", "Ana"},   {"senderId", "u-ana"},
            {"isMe", false},      {"status", "sent"},      {"createdAtMs", 1'799'990'000'000}};
  m.update(extra);
  return m;
}

std::vector<Json> todosLosTipos() {
  return {
      mensaje("t1", "user", {{"text", "Hola, ¿cómo va?"}}),
      mensaje("i1", "image", {{"text", "Foto"}, {"bytes", png(60, 40)}, {"width", 60}, {"height", 40}}),
      mensaje("i2", "image",
              {{"text", "subiendo"}, {"bytes", png(40, 40)}, {"isMe", true}, {"status", "pending"},
               {"uploadProgress", 0.5}}),
      mensaje("v1", "video", {{"text", "Video"}, {"mediaUrl", "/media/v.mp4"}}),
      mensaje("a1", "audio", {{"mediaUrl", "/media/n.m4a"}, {"duration", 42}}),
      mensaje("f1", "file", {{"text", "presupuesto_anual_2026_final_revisado.xlsx"}, {"size", "2,1 MB"},
                             {"mediaUrl", "/media/p.xlsx"}}),
      mensaje("f2", "image", {{"text", "informe.pdf"}, {"mediaUrl", "/media/informe.pdf"}}),
      mensaje("s1", "sticker", {{"bytes", png(90, 90)}}),
      mensaje("p1", "poll",
              {{"text", "¿Dónde?"},
               {"poll",
                {{"question", "¿Dónde comemos?"},
                 {"totalVoters", 1},
                 {"myVotes", Json::array({"a"})},
                 {"options", Json::array({{{"id", "a"}, {"text", "Acá"}, {"count", 1},
                                           {"voters", Json::array({{{"userId", "u1"}, {"name", "Lu"}}})}},
                                          {{"id", "b"}, {"text", "Allá"}, {"count", 0}}})}}}}),
      mensaje("c1", "contact", {{"contact", {{"userId", "u9"}, {"name", "Bruno"}, {"username", "bruno"}}}}),
      mensaje("e1", "event",
              {{"event",
                {{"title", "Cena"},
                 {"startsAt", 1'800'086'400'000},
                 {"place", "Casa"},
                 {"attendance", {{"going", Json::array({{{"userId", "u1"}, {"name", "Lu"}}})}}}}}}),
      mensaje("l1", "location", {{"location", {{"lat", 40.4168}, {"lng", -3.7038}, {"accuracy", 20},
                                               {"address", "Puerta del Sol"}}}}),
  };
}

struct CasoDeTipo {
  const char* nombre;
  const char* clave;     // the widget that must be there
  const char* etiqueta;  // its accessible name starts with this
};

class CadaTipo : public Contenidos, public ::testing::WithParamInterface<CasoDeTipo> {};

TEST_P(CadaTipo, SeDibujaConSuTextoAccesible) {
  auto& vista = mostrar(todosLosTipos(), acciones());
  Gtk::Widget* w = buscar(vista, GetParam().clave);
  ASSERT_NE(w, nullptr) << GetParam().clave;
  EXPECT_EQ(nombreAccesible(*w).rfind(GetParam().etiqueta, 0), 0u) << nombreAccesible(*w);
}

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

TEST_F(Contenidos, NingunControlQuedaSinNombre) {
  auto& vista = mostrar(todosLosTipos(), acciones());
  EXPECT_EQ(interactivosSinNombre(vista), std::vector<std::string>{});
}

TEST_F(Contenidos, UnaImagenConNombreDeDocumentoEsUnaTarjetaQueSeVe) {
  auto& vista = mostrar({todosLosTipos()[6]}, acciones());
  EXPECT_EQ(buscar(vista, "burbuja-imagen"), nullptr);
  Gtk::Widget* tarjeta = buscar(vista, "tarjeta-documento-tocar");
  ASSERT_NE(tarjeta, nullptr);
  EXPECT_EQ(nombreAccesible(*tarjeta), "Ver informe.pdf");
  clic(*tarjeta);
  EXPECT_EQ(hechos_, std::vector<std::string>{"archivo 0"});
}

TEST_F(Contenidos, LosToquesLleganASusAcciones) {
  auto& vista = mostrar(todosLosTipos(), acciones());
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

TEST_F(Contenidos, UnaEncuestaPendienteNoSeVotaYUnEventoPropioSeEdita) {
  Json encuesta = todosLosTipos()[8];
  encuesta["status"] = "pending";
  encuesta["isMe"] = true;
  Json evento = todosLosTipos()[10];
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
  auto& vista = mostrar({todosLosTipos()[5]}, acciones());
  auto* nombre = buscarComo<Gtk::Label>(vista, "documento-nombre");
  ASSERT_NE(nombre, nullptr);
  const std::string mostrado = nombre->get_text();
  EXPECT_NE(mostrado.find("\u2026"), std::string::npos) << mostrado;
  EXPECT_EQ(mostrado.substr(mostrado.size() - 5), ".xlsx");
  EXPECT_EQ(nombre->get_tooltip_text(), "presupuesto_anual_2026_final_revisado.xlsx");
  auto* detalle = buscarComo<Gtk::Label>(vista, "documento-detalle");
  ASSERT_NE(detalle, nullptr);
  EXPECT_EQ(detalle->get_text(), "Excel · 2,1 MB");
}

}  // namespace
}  // namespace zavilo::testing
