// The activity summary, the texts of a task's page and the registry of open
// details.

#include <gtest/gtest.h>

#include "features/tareas/domain/actividad_de_tarea.h"
#include "features/tareas/domain/detalles_abiertos.h"
#include "features/tareas/domain/textos_del_ticket.h"
#include "support/task_outcome.h"

namespace zavilo::testing {
namespace {

Json entrada(const char* usuario, const char* detalles) { return {{"user", usuario}, {"details", detalles}}; }

// A blank user falls back to "Vos", but a name with outer spaces is stored as it came, so the
// trimming serves only to detect blanks.
TEST(Actividad, EntradasPropias) {
  EXPECT_EQ(json::text(entradaDeActividad("   ", "x"), "user"), "Vos");
  EXPECT_EQ(json::text(entradaDeActividad(" Ana ", "x"), "user"), " Ana ");
  EXPECT_EQ(json::text(entradaDeActividad("Ana", "x"), "time"), "Ahora");
}

// Attachment entries are grouped only while they are neighbours and share the user. Another
// person, or another action in between, ends the run, and a run of one keeps its original text. A
// run of photos keeps the noun "fotos"; a mixed run or an unknown kind such as "plano" is counted
// as "archivos".
TEST(Actividad, ResumenDeAdjuntos) {
  struct Caso {
    const char* nombre;
    std::vector<Json> entradas;
    std::vector<std::string> detalles;
  } casos[] = {
      {"tres fotos",
       {entrada("Ana", "adjuntó foto: a.jpg"), entrada("Ana", "adjuntó foto: b.jpg"),
        entrada("Ana", "adjuntó la foto del mensaje")},
       {"adjuntó 3 fotos"}},
      {"foto y archivo", {entrada("Ana", "adjuntó foto: a.jpg"), entrada("Ana", "adjuntó archivo: b.pdf")},
       {"adjuntó 2 archivos"}},
      {"otra persona", {entrada("Ana", "adjuntó foto: a.jpg"), entrada("Bea", "adjuntó foto: b.jpg")},
       {"adjuntó foto: a.jpg", "adjuntó foto: b.jpg"}},
      {"cortada",
       {entrada("Ana", "adjuntó foto: a.jpg"), entrada("Ana", "quitó a Bea"), entrada("Ana", "adjuntó foto: b.jpg")},
       {"adjuntó foto: a.jpg", "quitó a Bea", "adjuntó foto: b.jpg"}},
      {"tipo desconocido", {entrada("Ana", "adjuntó plano: a.dwg"), entrada("Ana", "adjuntó plano: b.dwg")},
       {"adjuntó 2 archivos"}},
  };
  for (const Caso& c : casos) {
    std::vector<std::string> detalles;
    for (const Json& e : resumirActividad(c.entradas)) detalles.push_back(json::text(e, "details"));
    EXPECT_EQ(detalles, c.detalles) << c.nombre;
  }
  // The grouped entry also carries its size as a number, so the count need not be read back out of
  // the text.
  EXPECT_EQ(resumirActividad(casos[0].entradas)[0]["agrupadas"], 3);
  // With no word between the verb and the colon there is no kind to return.
  EXPECT_FALSE(tipoDeAdjunto(entrada("Ana", "adjuntó : x")));
}

// The folded view shows three entries and the button counts the rest: 4 - 3 gives "Ver 1 más".
// With exactly three nothing is hidden, so there is no button.
TEST(Actividad, VerMasYVerMenos) {
  std::vector<Json> cuatro{entrada("A", "1"), entrada("A", "2"), entrada("A", "3"), entrada("A", "4")};
  EXPECT_EQ(vistaDeActividad(cuatro, false).visibles.size(), 3u);
  EXPECT_EQ(vistaDeActividad(cuatro, false).boton, "Ver 1 más");
  EXPECT_EQ(vistaDeActividad(cuatro, true).boton, "Ver menos");
  cuatro.pop_back();
  EXPECT_FALSE(vistaDeActividad(cuatro, false).boton);
}

TEST(TextosDelTicket, OrigenCreacionYEquipo) {
  const ZonaHoraria utc = ZonaHoraria::de("UTC");
  const std::int64_t hoy905 = 1'767'258'300'000;  // 1 Jan 2026 09:05 UTC
  const Json tablero = {{"createdBy", {{"name", "Ana"}}}, {"createdAtMs", hoy905}};
  EXPECT_EQ(origenDeTarea(tablero, "Ana"), "en el tablero");
  EXPECT_EQ(fechaDeCreacion(tablero, hoy905 + 1000, utc), "hoy, 09:05");
  EXPECT_EQ(textoDeCreada(fechaDeCreacion(tablero, hoy905, utc), "Ana"), "Hoy, 09:05 por Ana");
  EXPECT_EQ(metaDeCreacion("en el tablero", "hoy, 09:05"), "en el tablero · hoy, 09:05");
  // The sender matches the given name regardless of case and outer spaces, so "ANA " is "ana".
  // When the names differ, the sender is shown trimmed but in its own case.
  const Json suyo = {{"messageId", "m1"}, {"messageSenderName", "ANA "}};
  EXPECT_EQ(origenDeTarea(suyo, "ana"), "desde un mensaje suyo");
  EXPECT_EQ(origenDeTarea(suyo, "Bea"), "desde un mensaje de ANA");
  EXPECT_EQ(origenDeTarea({{"messageId", "m1"}}), "desde un mensaje del chat");
  EXPECT_EQ(origenDeTarea(Json::object()), "");
  // A date that is not today shows day, month and time; the year is left out even when it differs
  // from the current one.
  const Json otroAnio = {{"createdAtMs", 1'738'591'620'000}};  // 3 Feb 2025 14:07 UTC
  EXPECT_EQ(fechaDeCreacion(otroAnio, hoy905, utc), "3 Feb, 14:07");
  // An empty text and no text are different results: a missing team with a real state gives "",
  // while a blank team with a blank state gives no value.
  EXPECT_EQ(textoDeEquipo(std::nullopt, "En curso"), "");
  EXPECT_EQ(textoDeEquipo(" Diseño ", std::nullopt), "Diseño");
  EXPECT_FALSE(textoDeEquipo("  ", " "));
  EXPECT_EQ(formatDuration(7), "00:07");
  EXPECT_EQ(formatDuration(75), "01:15");
  // Minutes do not roll over into hours, so 3600 seconds stay 60:00.
  EXPECT_EQ(formatDuration(3600), "60:00");
}

TEST(TextosDelTicket, Fotos) {
  const Json tarea = Json::parse(R"({"attachments":[{"type":"foto","id":"a"},{"type":"audio"},7,
    {"type":"captura"},{"type":"video"}]})");
  // Only "foto" and "captura" count as photos; audio, video and the bare number are passed over
  // without failing.
  EXPECT_EQ(fotosDeTarea(tarea).size(), 2u);
  EXPECT_TRUE(fotosDeTarea(Json::parse(R"({"attachments":null})")).empty());
  // An equal id is enough, whatever the other fields say; without ids, different names mean
  // different photos.
  EXPECT_TRUE(mismaFoto({{"id", "a"}}, {{"id", "a"}, {"name", "x"}}));
  EXPECT_FALSE(mismaFoto({{"name", "x"}}, {{"name", "y"}}));
}

class DetalleDePrueba : public DetalleConBorrador {
 public:
  DetalleDePrueba(std::vector<std::string>& preguntas, std::string nombre, bool cambios, bool suelta)
      : preguntas_(preguntas), nombre_(std::move(nombre)), cambios_(cambios), suelta_(suelta) {
    registrarDetalle(*this);
  }
  ~DetalleDePrueba() override { olvidarDetalle(*this); }
  bool tieneCambiosSinGuardar() const override { return cambios_; }
  Task<bool> confirmarSalida() override {
    // Noted before answering, so the list shows who was asked and in what order.
    preguntas_.push_back(nombre_);
    co_return suelta_;
  }

 private:
  // Refers to the test's own list, which must therefore be declared before the details and outlive
  // them.
  std::vector<std::string>& preguntas_;
  std::string nombre_;
  bool cambios_;
  bool suelta_;
};

TEST(DetallesAbiertos, PreguntaPrimeroAlMasNuevoYParaEnElPrimerNo) {
  std::vector<std::string> preguntas;
  {
    DetalleDePrueba vieja(preguntas, "vieja", true, true);
    DetalleDePrueba limpia(preguntas, "limpia", false, false);
    DetalleDePrueba nueva(preguntas, "nueva", true, false);
    EXPECT_TRUE(hayTareaConCambiosSinGuardar());
    EXPECT_FALSE(await(confirmarSalidaDeTarea()));
    // The newest is asked first and its refusal ends the round, so "vieja" is not asked although
    // it has changes too.
    EXPECT_EQ(preguntas, std::vector<std::string>{"nueva"});
  }
  // The block has ended and the destructors have emptied the registry; with nobody to ask, leaving
  // is allowed.
  EXPECT_FALSE(hayTareaConCambiosSinGuardar());
  EXPECT_TRUE(await(confirmarSalidaDeTarea()));
}

}  // namespace
}  // namespace zavilo::testing
