/*
 * Checks the rules that turn a team and the known people into text and decisions: member lists,
 * card lines, the group action, request permission, notices and task rows. Teams and tasks are
 * built through their own fromJson, so a field name that the parser stops reading shows up here as
 * a wrong text or decision. Member checks run in two steps: personasDe joins the team's members
 * with the people, and its result goes to the text functions together with the same team. The
 * remaining checks need just the parsed fields and, for actions, the state switches.
 */
#include <gtest/gtest.h>

#include "features/resumen/domain/reglas_de_equipos.h"

namespace zavilo {
namespace {

// Sets just the id, the name and the online flag that the connected counts depend on; other fields
// keep their defaults.
AvailabilityPerson persona(std::string id, std::string nombre, bool enLinea) {
  AvailabilityPerson p;
  p.userId = std::move(id);
  p.name = std::move(nombre);
  p.online = enLinea;
  return p;
}

// Keys in extra replace the base ones, so {"chatId", nullptr} gives a team without a chat. The
// members are assigned after parsing, which leaves cantidadMiembros at 4 however long the list is;
// the fallback texts below depend on that difference.
Equipo equipo(std::vector<EquipoMiembro> miembros, Json extra = Json::object()) {
  Json mapa{{"id", "eq"}, {"nombre", "Producto"}, {"chatId", "c-eq"}, {"cantidadMiembros", 4}};
  for (auto& [clave, valor] : extra.items()) mapa[clave] = valor;
  Equipo e = Equipo::fromJson(mapa);
  e.miembros = std::move(miembros);
  return e;
}

TEST(Equipos, IntegrantesYConectados) {
  const std::vector<AvailabilityPerson> gente{persona("a", "ana", true), persona("b", "Bruno", false),
                                              persona("c", "Carla", true)};
  // "x" and "y" are missing from gente. Lower-case "ana" still sorts before "Carla", so the name
  // order ignores case.
  const Equipo e = equipo({{"c", false}, {"x", false}, {"b", true}, {"a", false}, {"y", true}});
  const std::vector<Integrante> lista = personasDe(e, gente);
  std::vector<std::string> ids;
  for (const Integrante& i : lista) ids.push_back(i.userId);
  // Responsible first (a missing one sorts as an empty name), then by name;
  // an unknown plain member is left out.
  EXPECT_EQ(ids, (std::vector<std::string>{"y", "b", "a", "c"}));
  // The two texts use different totals: the card counts the 4 people in lista, the detail the 5
  // member entries, "x" included. Both find a and c connected.
  EXPECT_EQ(conectadosDeTarjeta(e, lista), "2 de 4 conectados");
  EXPECT_EQ(descripcionDelDetalle(e, lista), "5 integrantes, 2 conectados.");

  struct Caso {
    std::vector<AvailabilityPerson> gente;
    std::vector<EquipoMiembro> miembros;
    const char* tarjeta;
    const char* detalle;
  };
  // With nobody resolved, the connected part disappears and the card falls back to
  // cantidadMiembros, 4. The detail does so just when the member list itself is empty: {z} gives
  // 1. The plural of "conectado" follows the connected count, not the total, hence "0 de 1
  // conectados".
  for (const Caso& caso : std::vector<Caso>{
           {{persona("a", "Ana", true)}, {{"a", false}}, "1 de 1 conectado", "1 integrante, 1 conectado."},
           {{persona("a", "Ana", false)}, {{"a", false}}, "0 de 1 conectados", "1 integrante, 0 conectados."},
           {{}, {{"z", false}}, "4 integrantes", "1 integrante."},
           {{}, {}, "4 integrantes", "4 integrantes."},
       }) {
    const Equipo otro = equipo(caso.miembros);
    const auto integrantes = personasDe(otro, caso.gente);
    EXPECT_EQ(conectadosDeTarjeta(otro, integrantes), caso.tarjeta);
    EXPECT_EQ(descripcionDelDetalle(otro, integrantes), caso.detalle);
  }
  // The description goes in front of the count, separated by one space.
  Equipo conDescripcion = equipo({}, {{"descripcion", "Diseño"}});
  EXPECT_EQ(descripcionDelDetalle(conDescripcion, {}), "Diseño 4 integrantes.");
}

TEST(Equipos, TerceraLineaYResumen) {
  struct Caso {
    Json extra;
    std::optional<std::string> yo;
    const char* linea;
  };
  // A member sees the task count even in a reserved team, while an outsider sees "Reservado"
  // instead. An outsider to an open team without a chat gets an empty line. The "Sos responsable"
  // prefix needs yo to be among responsableIds.
  for (const Caso& caso : std::vector<Caso>{
           {{{"tareasAbiertas", 0}, {"soyMiembro", true}}, std::nullopt, "Sin tareas abiertas"},
           {{{"tareasAbiertas", 1}}, std::nullopt, "1 tarea abierta"},
           {{{"tareasAbiertas", 3}, {"responsableIds", {"u1"}}}, "u1", "Sos responsable · 3 tareas abiertas"},
           {{{"tareasAbiertas", 3}, {"visibilidad", "reservado"}}, std::nullopt, "Reservado"},
           {{{"tareasAbiertas", 3}, {"visibilidad", "reservado"}, {"soyMiembro", true}}, std::nullopt, "3 tareas abiertas"},
           {{{"tareasAbiertas", 3}, {"chatId", nullptr}}, std::nullopt, ""},
       }) {
    EXPECT_EQ(terceraLineaDeTarjeta(equipo({}, caso.extra), caso.yo), caso.linea) << caso.extra.dump();
  }
  // Each noun agrees with its own count, and zero takes the plural.
  EXPECT_EQ(resumenDeEquipos(1, {persona("a", "A", true)}), "1 equipo · 1 persona · 1 conectada");
  EXPECT_EQ(resumenDeEquipos(2, {persona("a", "A", false), persona("b", "B", false)}),
            "2 equipos · 2 personas · 0 conectadas");
}

TEST(Equipos, AccionesYAvisos) {
  struct Caso {
    const char* nombre;
    Json extra;
    bool visitas;
    bool pedidos;
    AccionDeGrupo accion;
    bool pedir;
    AvisoDeEquipo aviso;
  };
  // Members can open the group and request tasks with both switches off, but a missing chat blocks
  // both for them. For outsiders, permitirVisitas opens the visit and permitirPedidos the request.
  // A reserved team accepts requests even with a null chat, and its notice wins over sinGrupo.
  for (const Caso& caso : std::vector<Caso>{
           {"mío", {{"soyMiembro", true}}, false, false, AccionDeGrupo::abrirGrupo, true, AvisoDeEquipo::ninguno},
           {"mío sin chat", {{"soyMiembro", true}, {"chatId", nullptr}}, true, true, AccionDeGrupo::ninguna, false,
            AvisoDeEquipo::sinGrupoPropio},
           {"de visita", {{"soyVisita", true}}, false, false, AccionDeGrupo::abrirGrupoDeVisita, false,
            AvisoDeEquipo::ninguno},
           {"otro, visitas", {}, true, true, AccionDeGrupo::entrarDeVisita, true, AvisoDeEquipo::ninguno},
           {"otro, sin visitas", {}, false, false, AccionDeGrupo::ninguna, false, AvisoDeEquipo::visitasApagadas},
           {"otro sin chat", {{"chatId", nullptr}}, true, false, AccionDeGrupo::ninguna, false,
            AvisoDeEquipo::sinGrupo},
           {"reservado ajeno", {{"visibilidad", "reservado"}, {"chatId", nullptr}}, true, true, AccionDeGrupo::ninguna, true,
            AvisoDeEquipo::reservado},
       }) {
    const Equipo e = equipo({}, caso.extra);
    EquiposEstado estado;
    // Stays on throughout, so the rows differ just in the team and the two switches.
    estado.habilitado = true;
    estado.permitirVisitas = caso.visitas;
    estado.permitirPedidos = caso.pedidos;
    EXPECT_EQ(accionDeGrupo(e, estado), caso.accion) << caso.nombre;
    EXPECT_EQ(puedePedirTarea(e, estado), caso.pedir) << caso.nombre;
    EXPECT_EQ(avisoDeEquipo(e, estado), caso.aviso) << caso.nombre;
  }
}

TEST(Equipos, FilasDeTareas) {
  const auto tarea = [](Json extra) {
    Json mapa{{"id", "t"}, {"title", "T"}, {"chatId", "c"}, {"chatName", "Soporte"}, {"workflowState", "active"}};
    for (auto& [clave, valor] : extra.items()) mapa[clave] = valor;
    // The result is dereferenced at once, so the extras must leave a map that still parses.
    return *MobileTask::fromJson(mapa);
  };
  // Missing assignees and due date drop out together with their separator, as the bare "Pendiente"
  // shows.
  EXPECT_EQ(subtituloDeTarea(tarea({{"assignees", {"Ana", "Bruno"}}, {"dueDate", "Hoy"}})), "Activa · Ana, Bruno · Hoy");
  EXPECT_EQ(subtituloDeTarea(tarea({{"workflowState", "pending"}})), "Pendiente");
  const Json para{{"id", "eq-s"}, {"nombre", "Soporte técnico"}};
  // The name in paraEquipo wins over chatName, which serves as the fallback.
  EXPECT_EQ(lineasDePedida(tarea({{"paraEquipo", para}})).subtitulo, "Para Soporte técnico · Activa");
  EXPECT_EQ(lineasDePedida(tarea({})).subtitulo, "Para Soporte · Activa");
  // Closing a task replaces its state text and suppresses the location, even though a column is
  // given.
  const LineasDePedida cerrada = lineasDePedida(tarea({{"closed", true}, {"columna", {{"nombre", "Revisión"}}}}));
  EXPECT_EQ(cerrada.subtitulo, "Para Soporte · Cerrada");
  EXPECT_FALSE(cerrada.ubicacion);
  // With a column, the state moves into ubicacion next to the column name, and the due date takes
  // its place in the subtitle.
  const LineasDePedida enColumna = lineasDePedida(tarea({{"dueDate", "Mañana"}, {"columna", {{"nombre", "Revisión"}}}}));
  EXPECT_EQ(enColumna.subtitulo, "Para Soporte · Mañana");
  EXPECT_EQ(enColumna.ubicacion, "Activa · Revisión");
}

}  // namespace
}  // namespace zavilo
