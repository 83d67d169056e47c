// The work log panel's own state: the merge of the task's log with what was
// registered, edited, deleted and fetched here, where the next older page
// starts, whether more remain, who may edit, and a change of task.

#include "features/tareas/domain/estado_del_seguimiento.h"

#include <gtest/gtest.h>

namespace zavilo {
namespace {

// Builds a work entry, the kind that may be edited. It has no author; tests that need one set
// userId themselves.
EntradaDeHistorial entrada(std::string id, std::optional<std::int64_t> createdAt, std::string text = "",
                           std::optional<std::int64_t> editedAt = std::nullopt) {
  EntradaDeHistorial e;
  e.id = std::move(id);
  e.kind = "trabajo";
  e.createdAt = createdAt;
  e.text = std::move(text);
  e.editedAt = editedAt;
  return e;
}

// Writes the times only when they are set, so an entry without createdAt reaches the state as a
// map that lacks the key. The author is not written.
Json mapa(const EntradaDeHistorial& e) {
  Json m{{"id", e.id}, {"kind", e.kind}, {"text", e.text}};
  if (e.createdAt) m["createdAt"] = *e.createdAt;
  if (e.editedAt) m["editedAt"] = *e.editedAt;
  return m;
}

// Leaving total out leaves activityTotal out of the map, which is not the same case as a total of
// 0.
Json tarea(std::vector<EntradaDeHistorial> log, std::optional<int> total = std::nullopt) {
  Json t{{"id", "t-1"}, {"activityLog", Json::array()}};
  for (const auto& e : log) t["activityLog"].push_back(mapa(e));
  if (total) t["activityTotal"] = *total;
  return t;
}

// Flattens entries to "id:text", or the bare id when the text is empty, so one comparison covers
// order, repeats and which copy of an entry won.
std::vector<std::string> vista(const std::vector<EntradaDeHistorial>& entradas) {
  std::vector<std::string> out;
  for (const auto& e : entradas) out.push_back(e.id + (e.text.empty() ? "" : ":" + e.text));
  return out;
}

PaginaDeHistorial pagina(std::vector<EntradaDeHistorial> entradas, bool hayMas) { return {std::move(entradas), hayMas}; }

TEST(EstadoDelSeguimiento, JuntaTodasLasFuentes) {
  // pasos is what happened in the panel before the task's map is read; vista is the merged list
  // expected afterwards.
  struct Caso {
    const char* nombre;
    std::function<void(EstadoDelSeguimiento&)> pasos;
    Json tarea;
    std::vector<std::string> vista;
  };
  // Newest first by createdAt, the order the merged lists below keep.
  const Json propia = tarea({entrada("a", 300, "tres"), entrada("b", 200, "dos"), entrada("c", 100, "uno")});
  // Where two copies of an entry meet, the later edit wins: the local one of 500 beats an unedited
  // copy but loses to the server's of 700. An answer without an id cannot replace the entry, so
  // the old one stays with the typed text.
  const Caso casos[] = {
      {"solo el log de la tarea", [](EstadoDelSeguimiento&) {}, propia, {"a:tres", "b:dos", "c:uno"}},
      {"una registrada va primero",
       [](EstadoDelSeguimiento& s) { s.registrada("t-1", entrada("n", 400, "nueva")); },
       propia,
       {"n:nueva", "a:tres", "b:dos", "c:uno"}},
      {"la registrada que luego trae el mapa de la tarea sale una vez",
       [](EstadoDelSeguimiento& s) { s.registrada("t-1", entrada("a", 300, "tres")); },
       propia,
       {"a:tres", "b:dos", "c:uno"}},
      {"una editada aquí gana a la copia sin editar",
       [](EstadoDelSeguimiento& s) { s.editada("t-1", entrada("b", 200, "dos"), entrada("b", 200, "DOS", 500), "DOS", 9); },
       propia,
       {"a:tres", "b:DOS", "c:uno"}},
      {"una respuesta sin id guarda la vieja con el texto nuevo",
       [](EstadoDelSeguimiento& s) { s.editada("t-1", entrada("b", 200, "dos"), EntradaDeHistorial{}, "otro", 9); },
       propia,
       {"a:tres", "b:otro", "c:uno"}},
      {"una borrada no vuelve ni con otra copia",
       [](EstadoDelSeguimiento& s) {
         // The deletion comes before the page that brings "b" again, so it has to be remembered
         // and not just applied once to the list.
         s.borrada("t-1", "b");
         s.llegaronAnteriores("t-1", pagina({entrada("b", 200, "dos"), entrada("z", 50, "viejo")}, false));
       },
       propia,
       {"a:tres", "c:uno", "z:viejo"}},
      {"una página que pisa lo registrado no repite",
       [](EstadoDelSeguimiento& s) {
         s.registrada("t-1", entrada("n", 400, "nueva"));
         // "n" and "a" are already known from the registration and the task's log, so only "y"
         // adds a line.
         s.llegaronAnteriores("t-1", pagina({entrada("n", 400, "nueva"), entrada("a", 300, "tres"),
                                             entrada("y", 90, "antes")},
                                            true));
       },
       propia,
       {"n:nueva", "a:tres", "b:dos", "c:uno", "y:antes"}},
      {"una edición del servidor más nueva que la de aquí gana",
       [](EstadoDelSeguimiento& s) { s.editada("t-1", entrada("b", 200, "dos"), entrada("b", 200, "DOS", 500), "DOS", 9); },
       tarea({entrada("a", 300, "tres"), entrada("b", 200, "dos bis", 700)}),
       {"a:tres", "b:dos bis"}},
      {"lo que no es un mapa se salta",
       [](EstadoDelSeguimiento&) {},
       Json{{"activityLog", Json::array({3, mapa(entrada("a", 1))})}},
       {"a"}},
      {"un log que no es lista cuenta vacío", [](EstadoDelSeguimiento&) {}, Json{{"activityLog", "x"}}, {}},
      {"lo de otra tarea no entra",
       [](EstadoDelSeguimiento& s) {
         // Both calls name a task other than the one in use and must be ignored, or "n" would
         // appear and "a" would vanish.
         s.registrada("t-2", entrada("n", 400, "nueva"));
         s.borrada("t-2", "a");
       },
       propia,
       {"a:tres", "b:dos", "c:uno"}},
  };
  for (const Caso& caso : casos) {
    EstadoDelSeguimiento s;
    // Has to come before the steps, since changes that name a task not in use are dropped.
    s.usarTarea("t-1");
    caso.pasos(s);
    EXPECT_EQ(vista(s.entradas(caso.tarea)), caso.vista) << caso.nombre;
  }
}

TEST(EstadoDelSeguimiento, LasPaginasVanHaciaAtrasDesdeLaMasVieja) {
  EstadoDelSeguimiento s;
  s.usarTarea("t-1");
  // The entry without a time sits between the other two to show that the limit is the smallest
  // time present, not that of the last entry.
  const Json t = tarea({entrada("a", 300), entrada("e", std::nullopt), entrada("b", 200)}, 9);
  EXPECT_EQ(EstadoDelSeguimiento::limiteDeAnteriores(s.entradas(t)), 200) << "entries without a time are ignored";
  s.borrada("t-1", "b");
  EXPECT_EQ(EstadoDelSeguimiento::limiteDeAnteriores(s.entradas(t)), 300) << "the oldest remaining";
  // Marks a request as under way, and further calls answer false until terminaronAnteriores.
  EXPECT_TRUE(s.empezarAnteriores());
  EXPECT_FALSE(s.empezarAnteriores()) << "a second request waits for the first";
  s.llegaronAnteriores("t-1", pagina({entrada("c", 100), entrada("d", 50)}, true));
  // The arrival of a page does not end the request; this separate call does.
  s.terminaronAnteriores();
  EXPECT_EQ(EstadoDelSeguimiento::limiteDeAnteriores(s.entradas(t)), 50);
  // With no time to go by there is no limit, and null says so where 0 would look like a real
  // moment.
  EXPECT_EQ(EstadoDelSeguimiento::limiteDeAnteriores({entrada("x", std::nullopt)}), std::nullopt);
  EXPECT_EQ(EstadoDelSeguimiento::limiteDeAnteriores({}), std::nullopt);
}

// Without the permission the answer is no, whatever the rest says. With it, the last page fetched
// decides; before the first page, the total must be a number greater than the length of the log,
// and a task without a log gives no.
TEST(EstadoDelSeguimiento, HayMas) {
  const struct {
    const char* nombre;
    Json tarea;
    bool capacidad;
    std::optional<bool> pagina;
    bool hayMas;
  } casos[] = {
      {"el total pasa al log", tarea({entrada("a", 1)}, 4), true, std::nullopt, true},
      {"sin el permiso nunca", tarea({entrada("a", 1)}, 4), false, std::nullopt, false},
      {"el total igual al log", tarea({entrada("a", 1)}, 1), true, std::nullopt, false},
      {"sin total", tarea({entrada("a", 1)}), true, std::nullopt, false},
      {"total que no es número", Json{{"activityLog", Json::array()}, {"activityTotal", "4"}}, true, std::nullopt,
       false},
      {"sin log", Json{{"activityTotal", 4}}, true, std::nullopt, false},
      {"la página dice que no", tarea({entrada("a", 1)}, 4), true, false, false},
      {"la página dice que sí", tarea({entrada("a", 1)}, 1), true, true, true},
      {"la página sin el permiso", tarea({}, 0), false, true, false},
  };
  for (const auto& caso : casos) {
    EstadoDelSeguimiento s;
    s.usarTarea("t-1");
    // The page carries no entries, so only its flag can affect the result: false beats a total of
    // 4 over one entry, and true beats a total equal to the log.
    if (caso.pagina) s.llegaronAnteriores("t-1", pagina({}, *caso.pagina));
    EXPECT_EQ(s.hayMas(caso.tarea, caso.capacidad), caso.hayMas) << caso.nombre;
  }
}

TEST(EstadoDelSeguimiento, QuienEditaYCuandoSeRegistra) {
  // The other entries are copies of this one with a single field changed, so each refusal has one
  // possible cause.
  EntradaDeHistorial mia = entrada("a", 1);
  mia.userId = "u-yo";
  EntradaDeHistorial ajena = mia;
  ajena.userId = "u-otra";
  EntradaDeHistorial evento = mia;
  evento.kind = "evento";
  EntradaDeHistorial sinAutor = mia;
  sinAutor.userId.reset();
  const std::optional<std::string> yo = "u-yo";
  // Editing needs four things at once: the permission, a known user, that user as the author, and
  // an entry of the work kind. An entry without an author belongs to nobody.
  const struct {
    const char* nombre;
    const EntradaDeHistorial* e;
    bool capacidad;
    std::optional<std::string> miId;
    bool edita;
  } casos[] = {{"mía", &mia, true, yo, true},           {"sin permiso", &mia, false, yo, false},
               {"sin saber quién soy", &mia, true, std::nullopt, false},
               {"de otra persona", &ajena, true, yo, false}, {"un cambio", &evento, true, yo, false},
               {"sin autor", &sinAutor, true, yo, false}};
  for (const auto& caso : casos)
    EXPECT_EQ(EstadoDelSeguimiento::puedeEditar(*caso.e, caso.capacidad, caso.miId), caso.edita) << caso.nombre;

  // A task without the closed key counts as open.
  const Json abierta{{"id", "t-1"}};
  const Json cerrada{{"id", "t-1"}, {"closed", true}};
  EXPECT_TRUE(EstadoDelSeguimiento::muestraFormulario(abierta, true, true));
  EXPECT_FALSE(EstadoDelSeguimiento::muestraFormulario(cerrada, true, true));
  // Either flag being false hides the form, even on an open task.
  EXPECT_FALSE(EstadoDelSeguimiento::muestraFormulario(abierta, false, true));
  EXPECT_FALSE(EstadoDelSeguimiento::muestraFormulario(abierta, true, false));
}

TEST(EstadoDelSeguimiento, OtraTareaEmpiezaDeCero) {
  EstadoDelSeguimiento s;
  s.usarTarea("t-1");
  s.registrada("t-1", entrada("n", 400));
  s.editada("t-1", entrada("a", 1), entrada("a", 1, "x", 5), "x", 5);
  s.borrada("t-1", "b");
  ASSERT_TRUE(s.empezarAnteriores());
  // This page says that nothing older remains, an answer that must not carry over to the next
  // task.
  s.llegaronAnteriores("t-1", pagina({entrada("v", 1)}, false));
  s.usarTarea("t-1");
  EXPECT_EQ(s.ultimaRegistrada(), "n") << "the same task keeps everything";

  s.usarTarea("t-2");
  // Its entry has the id deleted in t-1, so it shows up only if the deletions were forgotten. The
  // total of 3 over one entry means more remain.
  const Json t2{{"id", "t-2"}, {"activityLog", Json::array({mapa(entrada("b", 2))})}, {"activityTotal", 3}};
  EXPECT_EQ(vista(s.entradas(t2)), (std::vector<std::string>{"b"}));
  EXPECT_EQ(s.ultimaRegistrada(), std::nullopt);
  EXPECT_TRUE(s.hayMas(t2, true)) << "the previous task's last page no longer counts";
  // terminaronAnteriores was never called, and changing task does not clear the mark, so a second
  // request cannot start beside the first.
  EXPECT_TRUE(s.cargandoAnteriores()) << "the request under way still runs";
  // The page names the task it was asked for, and that is how it is told apart from one for t-2.
  s.llegaronAnteriores("t-1", pagina({entrada("v", 1)}, false));
  EXPECT_EQ(vista(s.entradas(t2)), (std::vector<std::string>{"b"})) << "a late page of the old task is dropped";
}

}  // namespace
}  // namespace zavilo
