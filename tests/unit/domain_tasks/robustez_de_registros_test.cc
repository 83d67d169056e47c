// Feeds the task, board, team, agent, poll, event and location readers odd
// values in every key of real maps, and random trees made of their keys; no
// reader or operation on what it read may throw.
#include <random>

#include <gtest/gtest.h>

#include "features/workspace/domain/models/acceso_delegado.h"
#include "features/workspace/domain/models/availability.h"
#include "features/workspace/domain/models/chat_elegible.h"
#include "features/workspace/domain/models/encuesta.h"
#include "features/workspace/domain/models/entrada_de_historial.h"
#include "features/workspace/domain/models/equipos.h"
#include "features/workspace/domain/models/evento.h"
#include "features/workspace/domain/models/mi_tablero.h"
#include "features/workspace/domain/models/milestone.h"
#include "features/workspace/domain/models/mobile_task.h"
#include "features/workspace/domain/models/solicitud_de_conexion.h"
#include "features/workspace/domain/models/tablero_por_estado.h"
#include "features/workspace/domain/models/tarea_creada.h"
#include "features/workspace/domain/models/tipo_de_ticket.h"
#include "features/workspace/domain/models/ubicacion.h"
#include "support/manual_clock.h"
#include "support/odd_json.h"

namespace zavilo {
namespace {

// One clock, created on first use and kept until the program ends, serves all calls. Its fixed
// time keeps relative dates and ICS stamps the same from run to run.
const testing::ManualClock& reloj() {
  static const testing::ManualClock clock(1773511200000);
  return clock;
}

// Reads the value with every reader and uses what comes out, the way the
// views and the controller will.
void readEverything(const Json& value) {
  // The results are thrown away, since only an exception matters. The option id "o" is the one in
  // the poll seed; in other polls it may name no option, and that case must hold up as well.
  if (auto poll = Encuesta::fromMap(value)) {
    poll->toMap();
    for (const auto& option : poll->options) poll->porcentaje(option);
    poll->conMiSeleccion(poll->seleccionAlTocar("o"), std::nullopt, "u", "n", reloj()).toMap();
    NuevaEncuesta::desde(*poll).aPayload();
  }
  // Both readers get the same value, whatever its shape, so the event reader meets whole messages
  // and the message reader meets bare events.
  for (const auto& evento : {Evento::fromMap(value), Evento::deMensaje(value)}) {
    if (!evento) continue;
    evento->toMap();
    textoDeEvento(*evento);
    evento->fechaLarga();
    evento->fechaRelativa(reloj());
    evento->aIcs("uid", reloj());
    // An answer can be added only where the event carries attendance, so odd values below that key
    // go through the counting too.
    if (evento->attendance)
      evento->attendance->conMiRespuesta(RespuestaDeAsistencia::voy, std::nullopt, "u", "n", reloj()).resumen();
  }
  for (const auto& ubicacion : {Ubicacion::fromMap(value), Ubicacion::deMensaje(value)}) {
    if (!ubicacion) continue;
    ubicacion->aPayload();
    // The text made from a location is read again, which runs the text parser on whatever names
    // and coordinates got through the reader.
    Ubicacion::desdeTexto(textoDeUbicacion(*ubicacion));
    ubicacion->precisionLegible();
    // The tile is computed from coordinates as they were read, so values at the edge of the map
    // reach this calculation.
    teselaDe(ubicacion->lat, ubicacion->lng);
  }
  if (auto task = Milestone::fromMap(value)) task->toMap();
  MilestoneLabel::fromMap(value);
  if (auto entrada = EntradaDeHistorial::desdeMapa(value)) {
    entrada->cuerpo();
    // The same entry is given twice, so joining the history has to cope with a duplicate.
    juntarHistorial({{*entrada, *entrada}}, {});
    for (const auto& adjunto : entrada->adjuntos) adjunto.esImagen();
  }
  tipoDeTicketDe(value);
  RespuestaDePregunta::de(value);
  TicketEnlazado::de(value);
  if (auto tablero = TableroPorEstado::fromJson(value)) tablero->toJson();
  // The key is looked up first because value is const and a subscript cannot add a missing key.
  // Without it a null order is passed, which deGrupo takes as no order at all.
  if (auto tablero = TableroPorEstado::deGrupo(json::list(value, "labels"), json::find(value, "boardColumnOrder")
                                                                               ? value["boardColumnOrder"]
                                                                               : Json()))
    tablero->ordenPlano();
  if (auto option = AvailabilityOption::fromJson(value)) option->argb();
  AvailabilityPerson::fromJson(value);
  if (auto task = MobileTask::fromJson(value)) {
    // The checklist seed has an item with the id "1", so the change really hits an item when that
    // seed is intact. The column is then read from the changed copy and not from the original.
    task->withSubtaskDone("1", true).columnaDelEquipo();
    task->withWorkflow(TaskWorkflow::pending);
  }
  MiTablero::fromJson(value);
  // This reader returns a plain state and no optional, so it must produce something for any value,
  // even one that is no map.
  const EquiposEstado equipos = EquiposEstado::fromJson(value);
  for (const Equipo& equipo : equipos.equipos) equipo.esResponsable("u");
  EquipoRef::desde(value);
  for (const TareaCreada& tarea : TareaCreada::deMensaje(value)) tarea.texto();
  if (auto acceso = AccesoDelegado::fromMap(value)) acceso->estadoLegible();
  CodigoDeAgente::fromMap(value);
  LinkDeAgente::fromMap(value);
  SolicitudDeConexion::fromMap(value);
  ChatElegible::fromMap(value);
}

// Adds values that mean something to these records to the shared list: state codes, column keys,
// and message texts in the form of an event and a location. The event text lies one minute before
// the year 10000, and the location sits at latitude -90 and longitude 180, the ends of both
// ranges.
std::vector<Json> oddValues() {
  return testing::oddJsonValues({2.5, "pending", "base:active", "label:7", "Evento: x · 31 Dic 9999, 23:59",
                                 "Ubicación: x https://www.openstreetmap.org/?mlat=-90&mlon=180"});
}

// Each map has good values in its keys, so when one value is replaced the rest still lets the
// readers get deep into the record. Several maps mix the keys of more than one record, as the task
// map does with ticket, mobile task and column keys. A key missing from these maps is not reached
// by the replacement test, so new keys of a record belong here too.
std::vector<Json> seedMaps() {
  const char* texts[] = {
      R"({"question":"¿?","multiple":true,"closesAtMs":5,"totalVoters":2,"myVotes":["o"],
          "options":[{"id":"o","text":"a","count":1,"voters":[{"userId":"u","name":"n","avatarUrl":"/a","votedAtMs":3}]}]})",
      R"({"type":"event","text":"Evento: Asado · 14 Mar 2026","event":{"title":"Asado","startsAt":1773489600000,
          "allDay":true,"place":"Club","description":"d","cancelled":true,
          "attendance":{"going":[{"userId":"u","name":"n","atMs":1}],"counts":{"going":1},"mine":"yes"}}})",
      R"({"type":"location","text":"Ubicación: Casa https://www.openstreetmap.org/?mlat=1&mlon=2",
          "location":{"lat":1,"lng":2,"accuracy":5,"address":"Casa"}})",
      R"({"title":"t","dueDate":"d","dueAt":1,"dueHasTime":true,"progress":0.5,"status":"critical",
          "workflowState":"pending","assignees":["a"],"derivedFrom":"x","notes":"n","messageId":"m","id":"t1",
          "labelId":"l","position":1,"closed":true,"resolution":"completed","kind":"question",
          "checklist":[{"id":"1","title":"s","isDone":true,"assignee":"a"}],
          "activityLog":[{"user":"u","details":"d","time":"t","createdAtMs":1}],
          "attachments":[{"type":"foto","name":"a.png","date":"d","id":"i","mediaUrl":"/m","size":"1 KB",
                          "duration":3,"path":"/p"}],
          "answer":{"text":"sí","byName":"Ana","atMs":1},"question":{"id":"q","title":"Q"},
          "chatId":"c","chatName":"Chat","assigneeIds":["u"],"personal":true,
          "columna":{"id":"k","nombre":"K","estado":"pending","base":false,"tablero":{"nombre":"B","chatId":"c"}}})",
      R"({"id":"e","kind":"trabajo","userId":"u","userName":"Ana","text":"t","details":"d","createdAt":1,
          "editedAt":2,"time":"t","adjuntos":[{"id":"a","mediaUrl":"/m","name":"a.jpg","type":"archivo","size":3}]})",
      R"({"labels":[{"id":7,"name":"S","estado":"pending","color":"#fff","position":2}],
          "boardColumnOrder":["label:7","status:pending"]})",
      R"({"columnas":[{"id":1,"nombre":"Hoy","color":"#fff"}],"ubicaciones":{"t":"1"},"colocacion":{"t":"base:active"},
          "estados":[{"estado":"pending","columnas":[{"id":"c","nombre":"C","estado":"pending","base":false,
          "entrada":true,"color":"#fff"}]}]})",
      R"({"userId":"u","name":"n","avatarUrl":"/a","isSelf":true,"online":true,
          "availability":{"id":"offline","name":"n","color":"#53F745","custom":true,"updatedAt":1}})",
      R"({"habilitado":true,"soyAdmin":true,"organizacion":{"nombre":"Acme","permitirVisitas":true},
          "equipos":[{"id":"e","nombre":"V","color":"#fff","descripcion":"d","visibilidad":"reservado","chatId":"c",
          "responsableId":"u","responsableIds":["u"],"miembros":[{"userId":"u","rol":"responsable"}],
          "cantidadMiembros":1,"soyMiembro":true,"tareasAbiertas":2}]})",
      R"({"tareasCreadas":[{"id":"t","titulo":"T","chatId":"c","equipoNombre":"V","equipoColor":"#fff",
          "workflowState":"active","estado":"active","vence":"mañana","cerrada":false,
          "columna":{"nombre":"R","tablero":{"nombre":"B"}}}],"desdeEquipo":{"id":"e","nombre":"V"}})",
      R"({"acceso":{"id":"a","etiqueta":"Bot","alcance":["escritura"],"estado":"revocado","creadoEn":1,
          "canjeadoEn":2,"ultimoUso":3,"revocadoEn":4,"codigoVenceEn":5,"clienteHost":"h","motivo":"sin_uso",
          "chats":1,"chatsTodos":true,"chatsDirectos":true,"origen":"link"},"codigo":"C","venceEn":9,"link":"L",
          "cliente":{"nombre":"n","host":"h"},"pideEscritura":true})",
      R"({"id":"c","nombre":"n","tipo":"directo","equipo":{"nombre":"V","color":"#fff"},"fijado":true,
          "ultimoMensajeAt":1,"permitido":false,"elegido":true})",
  };
  std::vector<Json> out;
  // Seeds have to be valid JSON, because the parsed optional is dereferenced without a check.
  for (const char* t : texts) out.push_back(*json::parse(t));
  return out;
}

TEST(RobustezDeRegistros, EveryOddValueInEveryKey) {
  const std::vector<Json> odd = oddValues();
  int runs = 0;
  // The map is a copy because mutateEachValue is handed a map it can change.
  for (Json map : seedMaps()) {
    // The intact seed goes first, so a failure here points to the seed itself and not to a
    // replaced value.
    EXPECT_NO_THROW(readEverything(map));
    runs += testing::mutateEachValue(map, odd, 3, [](const Json& root) {
      // The dump is built only when the check fails, and it shows the exact map that caused it.
      EXPECT_NO_THROW(readEverything(root)) << json::dump(root);
    });
  }
  // Guards the test itself: if the seeds or the replacement stopped producing variants, the loop
  // would pass without having tried anything.
  EXPECT_GT(runs, 5000);
  // The odd values are also used as the root, where the readers expect a map.
  for (const Json& value : odd) EXPECT_NO_THROW(readEverything(value));
}

// The records' own keys, for random trees.
constexpr const char* kKeys[] = {
    "id",         "title",     "question",  "options",      "voters",      "myVotes",   "count",
    "startsAt",   "allDay",    "attendance", "going",       "counts",      "mine",      "lat",
    "lng",        "accuracy",  "address",   "checklist",    "attachments", "activityLog", "status",
    "workflowState", "estado", "columnas",  "labels",       "boardColumnOrder", "position", "columna",
    "tablero",    "nombre",    "availability", "progress",  "habilitado",  "equipos",   "miembros",
    "tareasCreadas", "acceso", "alcance",   "chats",        "cliente",     "equipo",    "adjuntos",
    "createdAt",  "editedAt",  "answer",    "type",         "text",        "event",     "location"};

// Covers what the seeds cannot: known keys in the wrong places, nested in each other or combined
// across records. Using the records' own keys matters, since trees of random names would mostly be
// ignored by the readers.
TEST(RobustezDeRegistros, RandomTreesOfTheRecordsKeys) {
  const std::vector<Json> odd = oddValues();
  // The fixed seed repeats the same number sequence in each run, so a failing tree can be produced
  // again.
  std::mt19937 rng(4242);
  for (int i = 0; i < 5000; ++i) {
    // The generator is shared by all rounds and moves on with each tree; creating it inside the
    // loop would test the same tree 5000 times.
    const Json value = testing::randomJsonTree(rng, kKeys, odd);
    EXPECT_NO_THROW(readEverything(value)) << json::dump(value);
  }
}

}  // namespace
}  // namespace zavilo
