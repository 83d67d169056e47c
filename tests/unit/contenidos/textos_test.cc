/*
 * Fixes the visible and spoken wording of the structured contents (documents, link previews,
 * contacts, places, polls, events and reactions) along with the small choices behind it, such as
 * which control an event offers. Each test builds a model, mostly from JSON through its fromMap,
 * and hands it to pure functions that return text, keys or enums. Whatever depends on the present
 * time takes a manual clock, so past and future events stay fixed. The expected strings are exact,
 * and a change of wording has to be made here too.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "features/workspace/presentation/contenidos/estructurados.h"
#include "features/workspace/presentation/contenidos/reacciones.h"
#include "features/workspace/presentation/contenidos/tarjetas.h"
#include "support/manual_clock.h"

namespace zavilo::contenidos {
namespace {

// Dereferences the result unchecked, so callers must pass valid JSON.
Json parse(const char* texto) { return *json::parse(texto); }

TEST(TarjetaDeDocumento, IconoEtiquetaYApertura) {
  EXPECT_EQ(iconoDeTipo(claseDeArchivo("a.pdf")).color, ColorDeIcono::rojo);
  EXPECT_EQ(iconoDeTipo(claseDeArchivo("a.xlsx")).color, ColorDeIcono::verde);
  // An unknown extension still gets an icon, in the accent colour.
  EXPECT_EQ(iconoDeTipo(claseDeArchivo("a.zzz")).color, ColorDeIcono::acento);
  EXPECT_EQ(etiquetaDeTarjeta("playa.jpeg"), "Ver playa.jpeg");
  EXPECT_EQ(etiquetaDeTarjeta("cuentas.xlsx"), "Abrir cuentas.xlsx");
  // An empty name is replaced by a generic one, so the label never ends in a bare verb.
  EXPECT_EQ(etiquetaDeTarjeta(""), "Abrir Archivo adjunto");
  // The extension is matched without regard to case.
  EXPECT_EQ(aperturaDe("a.PDF"), AperturaDeArchivo::visorPdf);
  EXPECT_EQ(aperturaDe("cuentas.xlsx"), AperturaDeArchivo::appDelSistema);
}

TEST(VistaPreviaDeEnlace, DominioYForma) {
  EXPECT_EQ(dominioDeEnlace("https://www.ejemplo.com/a?b"), "ejemplo.com");
  EXPECT_EQ(dominioDeEnlace("https://wwwx.ejemplo.com/"), "wwwx.ejemplo.com");
  EXPECT_EQ(dominioDeEnlace("no es una dirección"), "");
  VistaPrevia v;
  v.url = "https://www.ejemplo.com";
  // The shape is read again after every change to v, so the order of these assignments matters: no
  // image, then an image of unknown proportion, then a square one, then a wide one.
  EXPECT_EQ(formaDe(v), FormaDeVistaPrevia::sinImagen);
  EXPECT_EQ(sitioDe(v, v.url), "ejemplo.com");
  v.imagen = "https://ejemplo.com/i.png";
  EXPECT_EQ(formaDe(v), FormaDeVistaPrevia::portada);
  v.proporcion = 1.0;
  // A square image becomes a thumbnail, while 1.3 is wide enough for a cover; an unknown
  // proportion is treated as a cover.
  EXPECT_EQ(formaDe(v), FormaDeVistaPrevia::miniatura);
  v.proporcion = 1.3;
  EXPECT_EQ(formaDe(v), FormaDeVistaPrevia::portada);
  v.dominio = "Ejemplo";
  // A domain supplied by the preview wins over the one taken from the URL.
  EXPECT_EQ(sitioDe(v, v.url), "Ejemplo");
}

TEST(ContactoYUbicacion, EtiquetasHabladas) {
  auto contacto = ContactoCompartido::fromMap(parse(R"({"userId":"u","name":"Ana","username":"ana"})"));
  EXPECT_EQ(etiquetaDeContacto(contacto), "Contacto: Ana, " + *contacto.detalle());
  Ubicacion sinDireccion(40.4, -3.7);
  EXPECT_EQ(tituloDeUbicacion(sinDireccion), "Ubicación");
  // Without an address the title is generic and the coordinates move to the detail line, which the
  // spoken label then reads.
  EXPECT_EQ(detalleDeUbicacion(sinDireccion), sinDireccion.coordenadas());
  EXPECT_EQ(etiquetaDeUbicacion(sinDireccion),
            "Ubicación: " + sinDireccion.coordenadas() + ". Tocá para abrirla en el mapa");
  Ubicacion conDireccion(40.4, -3.7, 12.0, "Gran Vía 1");
  EXPECT_EQ(tituloDeUbicacion(conDireccion), "Gran Vía 1");
  EXPECT_EQ(etiquetaDeUbicacion(conDireccion), "Ubicación: Gran Vía 1. Tocá para abrirla en el mapa");
  // The separator shows that the detail joins more than one piece once there is an address and an
  // accuracy.
  EXPECT_NE(detalleDeUbicacion(conDireccion).find(" · "), std::string::npos);
}

TEST(Encuesta, EstadoParteYEtiqueta) {
  testing::ManualClock reloj(1'800'000'000'000);
  auto e = *Encuesta::fromMap(parse(R"({"question":"¿Dónde?","multiple":true,"totalVoters":2,"myVotes":["a"],
    "options":[{"id":"a","text":"Acá","count":1,"voters":[]},{"id":"b","text":"Allá","count":5,"voters":[
      {"userId":"1","name":"A"},{"userId":"2","name":"B"},{"userId":"3","name":"C"},{"userId":"4","name":"D"},
      {"userId":"5","name":"E"}]}]})"));
  EXPECT_EQ(estadoDeEncuesta(e, reloj), "Elegí una o más opciones");
  // The share is taken over voters, not votes, since one person may choose several options: 1 of 2
  // voters is 50 %.
  EXPECT_EQ(etiquetaDeOpcion(e, e.options[0]), "Acá: 1 voto, 50 %, elegida por vos");
  EXPECT_DOUBLE_EQ(parteDeOpcion(e, e.options[1]), 1.0);  // counts above the voters never overfill
  const auto caritas = caritasDeOpcion(e.options[1]);
  // Five people voted for this option, but three faces are the limit, and the first shown is C,
  // not A.
  ASSERT_EQ(caritas.size(), 3u);
  EXPECT_EQ(caritas.front().name, "C");
  e.closed = true;
  EXPECT_EQ(estadoDeEncuesta(e, reloj), "Encuesta cerrada");
  e.totalVoters = 0;
  // With no voters the share is 0, which avoids dividing by zero.
  EXPECT_DOUBLE_EQ(parteDeOpcion(e, e.options[0]), 0);
}

// propio and habilitado are passed apart from the map because they are not part of the event's
// JSON.
struct CasoDeEvento {
  const char* nombre;
  const char* mapa;
  bool propio;
  bool habilitado;
  ControlDeEvento control;
};

class ControlDelEvento : public ::testing::TestWithParam<CasoDeEvento> {};

constexpr std::int64_t kAhora = 1'800'000'000'000;

// A cancelled or finished event offers nothing, even when enabled and with attendance. With
// attendance, the owner gets editar, also while not enabled, and others get respuestas. Without
// attendance the calendar button is what remains, and it needs habilitado.
TEST_P(ControlDelEvento, UnSoloControlSegunElEstado) {
  testing::ManualClock reloj(kAhora);
  const auto evento = *Evento::fromMap(parse(GetParam().mapa));
  EXPECT_EQ(controlDeEvento(evento, GetParam().propio, GetParam().habilitado, reloj), GetParam().control);
}

// 1800086400000 is a day after "now"; 1799000000000 long before.
INSTANTIATE_TEST_SUITE_P(
    Tabla, ControlDelEvento,
    ::testing::Values(
        CasoDeEvento{"cancelado", R"({"title":"C","startsAt":1800086400000,"cancelled":true,"attendance":{}})", false,
                     true, ControlDeEvento::ninguno},
        CasoDeEvento{"sinAsistencia", R"({"title":"C","startsAt":1800086400000})", true, true,
                     ControlDeEvento::agregarAlCalendario},
        CasoDeEvento{"sinAsistenciaPendiente", R"({"title":"C","startsAt":1800086400000})", false, false,
                     ControlDeEvento::ninguno},
        CasoDeEvento{"propio", R"({"title":"C","startsAt":1800086400000,"attendance":{}})", true, false,
                     ControlDeEvento::editar},
        CasoDeEvento{"ajeno", R"({"title":"C","startsAt":1800086400000,"attendance":{}})", false, true,
                     ControlDeEvento::respuestas},
        CasoDeEvento{"terminado", R"({"title":"C","startsAt":1799000000000,"attendance":{}})", false, true,
                     ControlDeEvento::ninguno}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Evento, FechaQuienesVanYEtiqueta) {
  testing::ManualClock reloj(kAhora);
  const auto cancelado = *Evento::fromMap(parse(R"({"title":"Cena","startsAt":1800086400000,"cancelled":true})"));
  // rfind with position 0 is a prefix test; the date that follows is left open.
  EXPECT_EQ(fechaConEstado(cancelado, reloj).rfind("Cancelado · ", 0), 0u);
  const auto pasado = *Evento::fromMap(parse(R"({"title":"Cena","startsAt":1799000000000,"place":"Casa"})"));
  EXPECT_EQ(fechaConEstado(pasado, reloj).rfind("Finalizó · ", 0), 0u);
  EXPECT_EQ(etiquetaDeEvento(pasado, reloj),
            "Evento: Cena. " + fechaConEstado(pasado, reloj) + ". en Casa. Ver detalle");
  auto van = [](const char* mapa) { return textoDeQuienesVan(AsistenciaDeEvento::fromMap(*json::parse(mapa))); };
  // Without counts the number comes from the list of people; with counts, the list may be absent.
  EXPECT_EQ(van(R"({"going":[{"userId":"1","name":"A"}]})"), "1 va");
  EXPECT_EQ(van(R"({"counts":{"going":5}})"), "5 van");
  // When nobody is going, the text falls back to the "maybe" answers.
  EXPECT_EQ(van(R"({"counts":{"maybe":2}})"), "2 tal vez");
}

TEST(VotosDeUnaEncuesta, TotalLiderYNotas) {
  EXPECT_EQ(totalDeVotantes(0), "Todavía nadie votó");
  EXPECT_EQ(totalDeVotantes(1), "1 persona votó");
  EXPECT_EQ(totalDeVotantes(4), "4 personas votaron");
  const auto e = *Encuesta::fromMap(parse(R"({"question":"¿Dónde?","multiple":true,"totalVoters":3,"options":[
      {"id":"a","text":"Acá","count":3},
      {"id":"b","text":"Allá","count":3,"voters":[{"userId":"u1","name":"Ana"}]},
      {"id":"c","text":"Lejos","count":1,"voters":[{"userId":"u2","name":"Leo"}]},
      {"id":"d","text":"Nunca","count":0}]})"));
  // nota is optional because an option whose voters are all listed has no hidden votes to mention.
  struct Caso {
    const char* id;
    bool lidera;
    const char* resumen;
    std::optional<std::string> nota;
  };
  // Options a and b tie at 3 of 3 voters and both lead. Hidden votes are the count minus the
  // listed voters: 3 - 0 for a and 3 - 1 = 2 for b. For c, 1 of 3 is shown as 33 %.
  const Caso casos[] = {
      {"a", true, "3 votos · 100 %", "3 votos ocultos"},
      {"b", true, "3 votos · 100 %", "+ 2 más (ocultos)"},
      {"c", false, "1 voto · 33 %", std::nullopt},
      {"d", false, "0 votos · 0 %", std::nullopt},
  };
  for (const auto& caso : casos) {
    // The result is dereferenced directly, so each id in the table must exist in the poll.
    const auto& o = *std::find_if(e.options.begin(), e.options.end(), [&](const auto& x) { return x.id == caso.id; });
    EXPECT_EQ(lidera(e, o), caso.lidera) << caso.id;
    EXPECT_EQ(resumenDeOpcion(e, o), caso.resumen) << caso.id;
    EXPECT_EQ(notaDeVotosOcultos(o), caso.nota) << caso.id;
  }
  const auto unoOculto = *Encuesta::fromMap(parse(R"({"totalVoters":1,"options":[{"id":"a","text":"A","count":1}]})"));
  EXPECT_EQ(notaDeVotosOcultos(unoOculto.options[0]), "1 voto oculto");
}

TEST(AsistenciaDeUnEvento, SeccionesEnOrdenYSoloConGente) {
  const auto a = AsistenciaDeEvento::fromMap(parse(R"({"counts":{"going":5,"maybe":0,"notGoing":0,"pending":2},
      "going":[],"maybe":[{"userId":"u1","name":"Ana","atMs":1}],"notGoing":[],
      "pending":[{"userId":"u2","name":"Leo"},{"userId":"u3","name":"Sol"}]})"));
  const auto secciones = seccionesDeAsistencia(a);
  // Four answers are possible, but notGoing has neither a count nor people and is left out. ASSERT
  // stops the test before the indexing below.
  ASSERT_EQ(secciones.size(), 3u);
  EXPECT_EQ(secciones[0].clave, "asistencia-seccion-yes");
  EXPECT_EQ(secciones[0].cuenta, 5);
  // A count without names still earns a section: five are going, though nobody is listed.
  EXPECT_TRUE(secciones[0].personas.empty());
  EXPECT_EQ(secciones[1].titulo, "Tal vez");
  EXPECT_EQ(secciones[2].clave, "asistencia-seccion-pendiente");
  // Pending people have not answered, so there is no time to show.
  EXPECT_FALSE(secciones[2].conHora);
  EXPECT_EQ(claveDeRespuesta(RespuestaDeAsistencia::talVez), "evento-responder-maybe");
  // Card and detail use different key prefixes, so the same answer can be told apart in each.
  EXPECT_EQ(claveDeRespuestaEnDetalle(RespuestaDeAsistencia::noVoy), "detalle-responder-no");
}

TEST(Reacciones, PastillaConCincoEmojisYElTotal) {
  const auto una = ReaccionesDeMensaje::desde(parse(R"([{"emoji":"👍","count":1}])"), std::nullopt);
  // A single reaction shows no number.
  EXPECT_EQ(pastillaDe(una), (Pastilla{{"👍"}, std::nullopt, false}));
  const auto siete = ReaccionesDeMensaje::desde(
      parse(R"([{"emoji":"a","count":1},{"emoji":"b","count":1},{"emoji":"c","count":1},{"emoji":"d","count":1},
                {"emoji":"e","count":1},{"emoji":"f","count":1},{"emoji":"g","count":1}])"),
      std::string_view("a"));
  // Seven groups are cut to five emojis, but the total still counts all seven. The last flag is
  // true because "a" was passed as the user's own reaction.
  EXPECT_EQ(pastillaDe(siete), (Pastilla{{"a", "b", "c", "d", "e"}, 7, true}));
  // A null group stands for the filter that shows everyone.
  EXPECT_EQ(etiquetaDeFiltro(siete, nullptr), "Todas, 7 reacciones");
  EXPECT_EQ(etiquetaDeFiltro(siete, &siete.grupos()[1]), "b, 1 reacción");
}

TEST(Reacciones, FilasDePersonas) {
  // The user's own row needs neither id nor name: the last flag alone gives "Vos" and a key of its
  // own.
  EXPECT_EQ(filaDePersona({"🎉", std::nullopt, "", std::nullopt, std::nullopt, true}),
            (FilaDePersona{"Vos", false, "reaccion-persona-yo", "Vos, reaccionaste con 🎉"}));
  // A name of only spaces counts as missing. The key still uses the id, and without an id it falls
  // back to the name, as with Ana below.
  EXPECT_EQ(filaDePersona({"🎉", "u9", "  ", std::nullopt, std::nullopt, false}),
            (FilaDePersona{"Alguien que ya no está en el chat", true, "reaccion-persona-u9",
                           "Alguien que ya no está en el chat, reaccionó con 🎉"}));
  EXPECT_EQ(filaDePersona({"🎉", std::nullopt, "Ana", std::nullopt, std::nullopt, false}).clave,
            "reaccion-persona-Ana");
  // The flag says whether named people are listed above, which turns the line into "y ... más".
  EXPECT_EQ(lineaSinNombre(1, true), "y 1 persona más");
  EXPECT_EQ(lineaSinNombre(3, true), "y 3 personas más");
  EXPECT_EQ(lineaSinNombre(1, false), "1 persona reaccionó");
  EXPECT_EQ(lineaSinNombre(2, false), "2 personas reaccionaron");
  EXPECT_EQ(lineaSinNombre(0, false), std::nullopt);
}

}  // namespace
}  // namespace zavilo::contenidos
