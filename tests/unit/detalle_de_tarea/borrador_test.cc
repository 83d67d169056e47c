// The task detail's draft without a screen: comparison, merge of newer
// versions, the save with its rollback, photos and the subtask queue. The
// owner's answers are completions the test resolves when it wants.

#include <gtest/gtest.h>

#include "core/runtime/task.h"
#include "features/tareas/domain/borrador_de_tarea.h"
#include "support/manual_clock.h"
#include "support/task_outcome.h"

namespace zavilo::testing {
namespace {

// Holds one photo and one plain file on purpose: the draft shows them through separate lists,
// fotosVisibles() and adjuntos(), though the task keeps both in "attachments".
Json tareaBase() {
  return Json::parse(R"({"id":"t1","title":"Arreglar login","notes":"Falla en Safari","dueDate":"Hoy",
    "assignees":["Ana"],"checklist":[{"id":"c1","title":"Reproducir","isDone":false}],
    "attachments":[{"type":"foto","id":"f1","mediaUrl":"/m/f1.jpg"},{"type":"archivo","name":"log.txt"}],
    "activityLog":[{"user":"Ana","details":"creó la tarea","time":"Ayer"}]})");
}

// An owner whose every answer waits for the test.
struct Dueno {
  std::vector<Json> enviados;
  // Runs parallel to the list of sent maps: answer i settles map i, so a test refuses or accepts a
  // save by its position.
  std::vector<Completion<bool>> respuestas;
  std::vector<std::string> fotos;
  std::vector<Completion<bool>> respuestasDeFotos;

  BorradorDeTarea::Llamadas llamadas() {
    BorradorDeTarea::Llamadas l;
    // The callbacks hold a pointer to this owner, so it must stay in place for as long as a draft
    // can call them.
    l.guardar = [this](Json tarea) {
      enviados.push_back(std::move(tarea));
      respuestas.emplace_back();
      return respuestas.back().task();
    };
    l.agregarFoto = [this](std::vector<std::uint8_t>, std::string nombre, std::string) {
      // Additions and removals share one list, marked "+" and "-", and one list of answers, so a
      // test can check their order against each other.
      fotos.push_back("+" + nombre);
      respuestasDeFotos.emplace_back();
      return respuestasDeFotos.back().task();
    };
    l.quitarAdjunto = [this](Json adjunto) {
      fotos.push_back("-" + json::text(adjunto, "id"));
      respuestasDeFotos.emplace_back();
      return respuestasDeFotos.back().task();
    };
    return l;
  }
};

class Borrador : public ::testing::Test {
 protected:
  // "Bruno" is the acting user and signs the history entries that the draft adds.
  std::shared_ptr<BorradorDeTarea> crear(Json tarea = tareaBase()) {
    return BorradorDeTarea::crear(std::move(tarea), "Bruno", dueno_.llamadas(), reloj_, ZonaHoraria::de("UTC"));
  }
  std::vector<std::string> detallesDe(const Json& log) {
    std::vector<std::string> detalles;
    for (const Json& e : log) detalles.push_back(json::text(e, "details"));
    return detalles;
  }
  ManualClock reloj_{1'767'225'600'000};  // 1 Jan 2026 00:00 UTC
  Dueno dueno_;
};

// The draft's change detection needs a comparison by content: key order does not matter and 1
// equals 1.0, but list order counts and a key holding null differs from a missing key.
TEST(Igualdad, MapasAnidadosYListas) {
  struct Caso {
    const char* nombre;
    const char* a;
    const char* b;
    bool igual;
  } casos[] = {
      {"orden de claves", R"({"a":1,"b":{"c":[1,2]}})", R"({"b":{"c":[1,2]},"a":1})", true},
      {"orden de lista", R"([{"t":"x"},{"t":"y"}])", R"([{"t":"y"},{"t":"x"}])", false},
      {"clave de más", R"({"a":1})", R"({"a":1,"b":null})", false},
      {"lista contra mapa", R"([])", R"({})", false},
      {"anidado distinto", R"({"a":{"b":{"c":1}}})", R"({"a":{"b":{"c":2}}})", false},
      {"entero y real", R"({"p":1})", R"({"p":1.0})", true},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(json::deepEqual(Json::parse(c.a), Json::parse(c.b)), c.igual) << c.nombre;
}

TEST_F(Borrador, InstantaneaDeUnaTareaIncompleta) {
  // The snapshot fills in defaults, leaves out the id, and drops both the photo and the entry that
  // is not a map, so its attachments are empty here.
  const Json foto = BorradorDeTarea::instantanea(Json::parse(R"({"id":"x","attachments":[{"type":"captura"},3]})"));
  EXPECT_EQ(foto, Json::parse(R"({"title":"Sin título","notes":"","dueDate":"Hoy","assignees":[],"checklist":[],
    "attachments":[]})"));
  // The defaults go into the draft and into what it is compared with, so opening a bare task does
  // not already count as an edit.
  auto b = crear(Json::parse(R"({"id":"x"})"));
  EXPECT_EQ(b->titulo(), "Sin título");
  EXPECT_FALSE(b->hayCambios());
}

TEST_F(Borrador, TituloEnBlancoYVueltaAtrasNoSonCambios) {
  auto b = crear();
  // A blank title is not taken as an edit, while the notes below are compared without their outer
  // spaces.
  b->ponerTitulo("   ");
  EXPECT_FALSE(b->hayCambios());
  b->ponerNotas("Otra cosa");
  EXPECT_TRUE(b->hayCambios());
  b->ponerNotas(" Falla en Safari ");
  EXPECT_FALSE(b->hayCambios());
}

// A newer version of the same task is merged by field: a field edited here keeps the local value,
// and an untouched one takes the server's. The new version also becomes the base for comparison,
// which is why the third case, where both sides wrote "Igual", ends with no changes.
TEST_F(Borrador, UnaVersionNuevaSeMezclaCampoPorCampo) {
  struct Caso {
    const char* nombre;
    std::function<void(BorradorDeTarea&)> editar;
    const char* servidor;  // fields changed at the server
    std::string titulo, notas, fecha;
    std::vector<std::string> asignados;
    std::vector<std::string> cambios;
  } casos[] = {
      {"título propio, descripción del servidor", [](BorradorDeTarea& b) { b.ponerTitulo("Mío"); },
       R"({"title":"Del servidor","notes":"Nueva"})", "Mío", "Nueva", "Hoy", {"Ana"}, {"title"}},
      {"fecha propia, responsables del servidor", [](BorradorDeTarea& b) { b.elegirManana(); },
       R"({"dueDate":"5 Mar","assignees":["Ana","Caro"]})", "Arreglar login", "Falla en Safari", "Mañana",
       {"Ana", "Caro"}, {"dueDate"}},
      {"mismo cambio en los dos lados deja de ser cambio", [](BorradorDeTarea& b) { b.ponerNotas("Igual"); },
       R"({"notes":"Igual","title":"Otro"})", "Otro", "Igual", "Hoy", {"Ana"}, {}},
  };
  for (Caso& c : casos) {
    auto b = crear();
    c.editar(*b);
    // Proves that the edit counted before the merge; otherwise the empty list expected in the
    // third case would show nothing.
    ASSERT_TRUE(b->hayCambios()) << c.nombre;
    Json nueva = tareaBase();
    // Overwrites only the top-level keys named in the case, so all other fields still equal the
    // base task.
    nueva.update(Json::parse(c.servidor));
    b->ponerTarea(nueva);
    EXPECT_EQ(b->titulo(), c.titulo) << c.nombre;
    EXPECT_EQ(b->notas(), c.notas) << c.nombre;
    EXPECT_EQ(b->fecha().texto, c.fecha) << c.nombre;
    EXPECT_EQ(b->asignados(), c.asignados) << c.nombre;
    std::vector<std::string> claves;
    const Json cambios = b->cambios();
    for (auto it = cambios.begin(); it != cambios.end(); ++it) claves.push_back(it.key());
    EXPECT_EQ(claves, c.cambios) << c.nombre;
  }
}

TEST_F(Borrador, OtraTareaSeCargaEntera) {
  auto b = crear();
  b->ponerTitulo("Mío");
  b->alternarResponsable("Caro");
  // A different id means another task, so the local edits and their waiting history are dropped
  // instead of merged.
  b->ponerTarea(Json::parse(R"({"id":"t2","title":"Otra"})"));
  EXPECT_EQ(b->titulo(), "Otra");
  EXPECT_TRUE(b->pendientes().empty());
  EXPECT_FALSE(b->hayCambios());
}

TEST_F(Borrador, GuardarEnviaElMapaConSuHistoriaYNoDuplicaTrasUnRechazo) {
  auto b = crear();
  b->alternarResponsable("Caro");
  b->ponerTitulo("Arreglar el login");
  // The save runs up to the owner's answer before control returns, so the sent map can be
  // inspected while the save is still open.
  auto primera = watch(b->guardar());
  ASSERT_EQ(dueno_.enviados.size(), 1u);
  // Good only until the next save, because another map pushed to the vector may move its elements.
  const Json& mapa = dueno_.enviados[0];
  EXPECT_EQ(json::text(mapa, "title"), "Arreglar el login");
  EXPECT_EQ(mapa["assignees"], Json::parse(R"(["Ana","Caro"])"));
  // History runs newest first: the new entries stand ahead of those the task already had.
  EXPECT_EQ(detallesDe(mapa["activityLog"]),
            (std::vector<std::string>{"renombró la tarea de \"Arreglar login\" a \"Arreglar el login\"", "asignó a Caro",
                                      "creó la tarea"}));
  // The photos stay in the attachments; the draft's only sends the files.
  EXPECT_EQ(mapa["attachments"].size(), 2u);
  EXPECT_TRUE(b->guardando());
  EXPECT_FALSE(b->hayCambios());  // measured against what was sent

  // A second save while the first waits is refused without a word.
  auto doble = watch(b->guardar());
  EXPECT_EQ(doble->value, BorradorDeTarea::Resultado::ocupado);

  // A refusal brings back the old base for comparison, so the edits count as changes again while
  // the draft keeps its text.
  dueno_.respuestas[0].resolve(false);
  ASSERT_TRUE(primera->done);
  EXPECT_EQ(primera->value, BorradorDeTarea::Resultado::fallaDelMapa);
  EXPECT_TRUE(b->hayCambios());
  EXPECT_EQ(b->titulo(), "Arreglar el login");
  // The rename is missing here because its entry is written at save time from the difference in
  // titles. Keeping it as pending too would put it in the next map twice.
  EXPECT_EQ(detallesDe(Json(b->pendientes())), std::vector<std::string>{"asignó a Caro"});

  auto segunda = watch(b->guardar());
  ASSERT_EQ(dueno_.enviados.size(), 2u);
  EXPECT_EQ(detallesDe(dueno_.enviados[1]["activityLog"]),
            (std::vector<std::string>{"renombró la tarea de \"Arreglar login\" a \"Arreglar el login\"", "asignó a Caro",
                                      "creó la tarea"}));
  dueno_.respuestas[1].resolve(true);
  EXPECT_EQ(segunda->value, BorradorDeTarea::Resultado::guardado);
  EXPECT_TRUE(b->pendientes().empty());
  EXPECT_FALSE(b->hayCambios());
}

TEST_F(Borrador, UnaVersionQueLlegaDuranteElGuardadoSeTomaAlTerminar) {
  auto b = crear();
  b->ponerNotas("Nueva descripción");
  auto guardado = watch(b->guardar());
  Json delServidor = tareaBase();
  delServidor["notes"] = "Nueva descripción";
  delServidor["title"] = "Renombrada en otro lado";
  // Arrives while the save is open. It already holds the notes being saved, so once merged it
  // leaves no local change behind.
  b->ponerTarea(delServidor);
  EXPECT_EQ(b->titulo(), "Arreglar login");  // held back while the save waits
  dueno_.respuestas[0].resolve(true);
  EXPECT_EQ(guardado->value, BorradorDeTarea::Resultado::guardado);
  EXPECT_EQ(b->titulo(), "Renombrada en otro lado");
  EXPECT_FALSE(b->hayCambios());
}

TEST_F(Borrador, SoloFotosNoEnviaMapaYLasFallidasQuedanPendientes) {
  auto b = crear();
  b->agregarFoto({1, 2, 3}, "foto_1.png", "foto");
  b->quitarFoto(tareaBase()["attachments"][0]);
  EXPECT_TRUE(b->hayCambios());
  // One photo was removed and one added: 2 - 1 leaves only the new one in view.
  EXPECT_EQ(b->fotosVisibles().size(), 1u);
  auto guardado = watch(b->guardar());
  EXPECT_TRUE(dueno_.enviados.empty());
  // Photo calls go out one at a time: the removal of f1 is sent only after the upload has been
  // answered.
  ASSERT_EQ(dueno_.fotos, std::vector<std::string>{"+foto_1.png"});
  dueno_.respuestasDeFotos[0].resolve(true);
  ASSERT_EQ(dueno_.fotos.size(), 2u);
  EXPECT_EQ(dueno_.fotos[1], "-f1");
  dueno_.respuestasDeFotos[1].resolve(false);
  EXPECT_EQ(guardado->value, BorradorDeTarea::Resultado::fallaDeFotos);
  EXPECT_TRUE(b->hayCambios());  // the removal waits for the next save
  // The uploaded photo has left the queue and the task has not brought it back yet, while f1 stays
  // hidden because its removal is still wanted.
  EXPECT_TRUE(b->fotosVisibles().empty());
}

TEST_F(Borrador, AgregarYQuitarUnaFotoNoDejaCambios) {
  auto b = crear();
  b->agregarFoto({9}, "foto_2.png", "foto");
  // The new photo comes last in the list. It was never uploaded, so removing it cancels the
  // addition instead of queueing a removal.
  b->quitarFoto(b->fotosVisibles().back());
  EXPECT_FALSE(b->hayCambios());
}

TEST_F(Borrador, LasSubtareasSeGuardanEnColaYUnRechazoSoloDeshaceLaSuya) {
  auto b = crear();
  bool fallo = false;
  b->alFallarSubtarea = [&] { fallo = true; };
  b->ponerTitulo("Título sin guardar");
  // Subtask actions are sent at once, without guardar(), and the title is trimmed on the way.
  b->agregarSubtarea("  Probar en Firefox ");
  b->marcarSubtarea(0, true);
  EXPECT_EQ(b->checklist().size(), 2u);
  EXPECT_TRUE(json::flag(b->checklist()[0], "isDone"));
  ASSERT_EQ(dueno_.enviados.size(), 1u);  // the second waits for the first
  // Read before the refusal below, which sends a second map and may move this one.
  const Json& primero = dueno_.enviados[0];
  EXPECT_EQ(json::text(primero, "title"), "Arreglar login");  // never the unsaved title
  EXPECT_EQ(primero["checklist"][1], Json::parse(R"({"title":"Probar en Firefox","isDone":false,"assignee":null})"));
  EXPECT_EQ(detallesDe(primero["activityLog"])[0], "añadió subtarea \"Probar en Firefox\"");

  // Refusing the first save takes back only its own subtask. The tick is then applied to the list
  // without it, and sent without any further call.
  dueno_.respuestas[0].resolve(false);
  EXPECT_TRUE(fallo);
  // The later tick is still shown and goes out on its own.
  ASSERT_EQ(b->checklist().size(), 1u);
  EXPECT_TRUE(json::flag(b->checklist()[0], "isDone"));
  ASSERT_EQ(dueno_.enviados.size(), 2u);
  EXPECT_EQ(dueno_.enviados[1]["checklist"].size(), 1u);
  // One subtask of one is done, so 1 / 1; with the refused subtask still in the list it would be 1
  // / 2.
  EXPECT_EQ(dueno_.enviados[1]["progress"], 1.0);
  dueno_.respuestas[1].resolve(true);
  EXPECT_EQ(b->cambios().size(), 1u);  // only the title
}

TEST_F(Borrador, AsignarUnaSubtareaSumaAlResponsable) {
  auto b = crear();
  // The subtask has no assignee yet, so "Nadie" changes nothing and nothing is sent.
  b->asignarSubtarea(0, "Nadie");
  EXPECT_TRUE(dueno_.enviados.empty());
  b->asignarSubtarea(0, "Caro");
  ASSERT_EQ(dueno_.enviados.size(), 1u);
  // Whoever gets a subtask also joins the task's assignees, in the same map, so no separate save
  // is needed for the name.
  EXPECT_EQ(dueno_.enviados[0]["assignees"], Json::parse(R"(["Ana","Caro"])"));
  EXPECT_EQ(b->asignados(), (std::vector<std::string>{"Ana", "Caro"}));
  EXPECT_FALSE(b->hayCambios());
  dueno_.respuestas[0].resolve(false);
  EXPECT_TRUE(b->hayCambios());  // the name stays in the draft, now as a change
}

TEST_F(Borrador, QuitarUnAdjuntoAnotaSuNombre) {
  auto b = crear();
  // The index counts plain files only: 0 is log.txt, although the photo comes first in the task's
  // own list.
  b->quitarAdjunto(0);
  EXPECT_TRUE(b->adjuntos().empty());
  EXPECT_EQ(json::text(b->pendientes()[0], "details"), "eliminó el adjunto \"log.txt\"");
  EXPECT_EQ(json::text(b->pendientes()[0], "user"), "Bruno");
  // Discarding restores the removed file and drops its history entry with it, so no later save can
  // report a removal that did not happen.
  b->descartar();
  EXPECT_EQ(b->adjuntos().size(), 1u);
  EXPECT_TRUE(b->pendientes().empty());
}

}  // namespace
}  // namespace zavilo::testing
