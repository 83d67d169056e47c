// The task rules on plain maps: who carries tickets, what a message brings
// into a task, which operations an edit becomes and what a move patches.

#include <gtest/gtest.h>

#include "features/workspace/presentation/controllers/tareas/tareas_del_workspace.h"

namespace zavilo {
namespace {

// These tests call the static task rules on literal maps, with no controller, repository or
// fixture behind them. They follow a task from the chat that may hold it, through the text and
// photo a message gives it, to the operations of an edit and the patch of a board move. Results
// are mostly compared as whole JSON values, so an extra key fails a case just as a wrong value
// does. In the patches a null value and a missing key mean different things: clear the field, or
// leave it alone.
struct CasoDeTickets {
  const char* nombre;
  Json chat;
  bool lleva;
};

class Tickets : public ::testing::TestWithParam<CasoDeTickets> {};

TEST_P(Tickets, QuienLlevaTickets) {
  EXPECT_EQ(TareasDelWorkspace::llevaTickets(GetParam().chat), GetParam().lleva);
  // The private rule is the general one without groups, so its expected value is derived from
  // lleva and needs no column of its own.
  EXPECT_EQ(TareasDelWorkspace::esPrivadoConTickets(GetParam().chat), GetParam().lleva && !json::flag(GetParam().chat, "isGroup"));
}

// Being a group wins over being a broadcast list. Outside groups, a list or the self chat is
// refused even with a peerUserId, and a direct chat needs that id as text, so the number 7 does
// not count.
INSTANTIATE_TEST_SUITE_P(
    Chats, Tickets,
    ::testing::Values(CasoDeTickets{"grupo", {{"isGroup", true}}, true},
                      CasoDeTickets{"grupoYLista", {{"isGroup", true}, {"isBroadcast", true}}, true},
                      CasoDeTickets{"lista", {{"isBroadcast", true}, {"peerUserId", "u1"}}, false},
                      CasoDeTickets{"directo", {{"peerUserId", "u1"}}, true},
                      CasoDeTickets{"directoSinPeerDeTexto", {{"peerUserId", 7}}, false},
                      CasoDeTickets{"propio", {{"isSelf", true}, {"peerUserId", "yo"}}, false}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(ReglasDeTareas, WorkflowYAbiertas) {
  // A completed status wins over workflowState.
  EXPECT_EQ(TareasDelWorkspace::workflowOfMilestone({{"status", "completed"}, {"workflowState", "pending"}}), TaskWorkflow::completed);
  // critical says nothing about progress, so workflowState decides; with neither field the task
  // counts as active.
  EXPECT_EQ(TareasDelWorkspace::workflowOfMilestone({{"status", "critical"}, {"workflowState", "pending"}}), TaskWorkflow::pending);
  EXPECT_EQ(TareasDelWorkspace::workflowOfMilestone(Json::object()), TaskWorkflow::active);
  const Json chat{{"milestones", Json::array({{{"status", "active"}, {"workflowState", "pending"}},
                                              {{"status", "completed"}},
                                              {{"status", "critical"}, {"closed", true}}})}};
  // The pending task is open, the second is completed and the third is closed in spite of its
  // critical status, which leaves 1 of 3.
  EXPECT_EQ(TareasDelWorkspace::openTasksIn(chat), 1);
}

// A descripcion of nullopt lets the message text become the notes, while a present one replaces
// that text even when it is blank.
struct CasoDeMensaje {
  const char* nombre;
  Json message;
  std::optional<std::string> descripcion;
  bool copiarFoto;
  Json esperado;
};

class LoQueLleva : public ::testing::TestWithParam<CasoDeMensaje> {};

TEST_P(LoQueLleva, NotasYFoto) {
  const auto& caso = GetParam();
  // The fixed title matters to the case whose text equals it once trimmed.
  EXPECT_EQ(TareasDelWorkspace::loQueElMensajeLlevaAlTicket(caso.message, "Título", caso.descripcion, caso.copiarFoto), caso.esperado);
}

// The text holds just the file name after its prefix, so it counts as no caption: it gives no
// notes, and the attachment is named playa.jpg.
const Json kFoto{{"type", "image"}, {"text", "Foto: playa.jpg"}, {"mediaUrl", "/media/a/playa.jpg"}};

// Text is trimmed before it is used or compared: "  revisar  " becomes "revisar", and " Título "
// equals the title and is dropped as a repeat. A system message brings nothing. A blank
// description yields no notes and does not fall back to the message text. Without copiarFoto the
// photo leaves no trace in the result.
INSTANTIATE_TEST_SUITE_P(
    Mensajes, LoQueLleva,
    ::testing::Values(
        CasoDeMensaje{"texto", {{"text", "  revisar  "}}, std::nullopt, true, {{"notes", "revisar"}}},
        CasoDeMensaje{"textoIgualAlTitulo", {{"text", " Título "}}, std::nullopt, true, Json::object()},
        CasoDeMensaje{"sistema", {{"type", "system"}, {"text", "aviso"}}, std::nullopt, true, Json::object()},
        CasoDeMensaje{"descripcionPropia", {{"text", "ignorado"}}, " mía ", true, {{"notes", "mía"}}},
        CasoDeMensaje{"descripcionEnBlanco", {{"text", "ignorado"}}, "  ", true, Json::object()},
        CasoDeMensaje{"fotoSinLeyenda",
                      kFoto,
                      std::nullopt,
                      true,
                      {{"attachments", Json::array({{{"type", "foto"},
                                                     {"name", "playa.jpg"},
                                                     {"date", "Ahora"},
                                                     {"mediaUrl", "/media/a/playa.jpg"}}})}}},
        CasoDeMensaje{"fotoSinCopiar", kFoto, std::nullopt, false, Json::object()}),
    [](const auto& info) { return std::string(info.param.nombre); });

// ops holds the changed keys with the values to send, and an empty object means there is nothing
// to save.
struct CasoDeCampos {
  const char* nombre;
  Json antes;
  Json despues;
  Json ops;
};

class Campos : public ::testing::TestWithParam<CasoDeCampos> {};

TEST_P(Campos, SoloLoQueCambia) {
  EXPECT_EQ(TareasDelWorkspace::milestoneFieldOps(&GetParam().antes, GetParam().despues), GetParam().ops);
}

const Json kBase{{"title", "Alta"}, {"dueDate", "2026-12-20"}, {"notes", "n"}, {"assignees", {"Ana", "Luis"}}};

// Takes the task by value, so the shared kBase stays the same for the other cases.
Json con(Json task, const std::string& clave, Json valor) {
  task[clave] = std::move(valor);
  return task;
}

// Titles are compared and sent trimmed, so "  Alta " is no change and " Baja " goes out as "Baja";
// a blank title is ignored, not sent as an empty one. Dates are compared as they are, so a
// trailing space counts as a change. Notes set to null are sent as an empty text, which is how
// they get cleared. Assignees are compared without order or blanks: Luis, a blank and Ana still
// equal Ana and Luis.
INSTANTIATE_TEST_SUITE_P(
    Ediciones, Campos,
    ::testing::Values(
        CasoDeCampos{"igual", kBase, kBase, Json::object()},
        CasoDeCampos{"tituloConEspacios", kBase, con(kBase, "title", "  Alta "), Json::object()},
        CasoDeCampos{"tituloBorrado", kBase, con(kBase, "title", "  "), Json::object()},
        CasoDeCampos{"tituloNuevo", kBase, con(kBase, "title", " Baja "), {{"title", "Baja"}}},
        CasoDeCampos{"fechaNoSeRecorta", kBase, con(kBase, "dueDate", "2026-12-20 "), {{"dueDate", "2026-12-20 "}}},
        CasoDeCampos{"notasQuitadas", kBase, con(kBase, "notes", nullptr), {{"notes", ""}}},
        CasoDeCampos{"asignadosEnOtroOrden", kBase, con(kBase, "assignees", {"Luis", "Ana"}), Json::object()},
        CasoDeCampos{"asignadoEnBlanco", kBase, con(kBase, "assignees", {"Luis", " ", "Ana"}), Json::object()},
        CasoDeCampos{"asignadoNuevo", kBase, con(kBase, "assignees", {"Ana", "Luis", "Sol"}),
                     {{"assignees", {"Ana", "Luis", "Sol"}}}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(ReglasDeTareas, ChecklistSoloAltasYHechas) {
  const Json antes{{"checklist", Json::array({{{"id", "s1"}, {"title", "a"}, {"isDone", false}},
                                              {{"id", "s2"}, {"title", "b"}, {"isDone", true}},
                                              {{"id", "s3"}, {"title", "c"}, {"isDone", false}}})}};
  // s1 is renamed and ticked, s2 is unchanged and s3 is gone. The item with id otro is unknown to
  // the earlier list and gives no operation, the blank title without an id is skipped, and the
  // last item is an addition.
  const Json despues{{"checklist", Json::array({{{"id", "s1"}, {"title", "a cambiado"}, {"isDone", true}},
                                                {{"id", "s2"}, {"title", "b"}, {"isDone", true}},
                                                {{"id", "otro"}, {"title", "ajeno"}, {"isDone", true}},
                                                {{"title", "  "}},
                                                {{"title", " nueva "}, {"assignee", "Ana"}}})}};
  // The rename of s1 and the loss of s3 produce nothing, and the added title keeps its spaces.
  const std::vector<Json> esperado{{{"op", "done"}, {"id", "s1"}, {"isDone", true}},
                                   {{"op", "add"}, {"title", " nueva "}, {"assignee", "Ana"}}};
  EXPECT_EQ(TareasDelWorkspace::checklistOps(&antes, despues), esperado);
  // True because the edit holds changes that no operation can carry, which a caller could not
  // learn from the list of operations alone.
  EXPECT_TRUE(reglas_de_tareas::cambiaSubtareasSinOperacion(&antes, despues));
  EXPECT_FALSE(reglas_de_tareas::cambiaSubtareasSinOperacion(&antes, antes));
}

// An unset optional means that part was not asked for. Removing the column therefore needs its own
// flag, since an empty labelId already means leaving it alone.
struct CasoDeParche {
  const char* nombre;
  Json task;
  bool clearLabel;
  std::optional<std::string> labelId;
  std::optional<TaskWorkflow> workflow;
  std::optional<bool> critical;
  Json parche;
};

class Parche : public ::testing::TestWithParam<CasoDeParche> {};

TEST_P(Parche, DeTablero) {
  const auto& c = GetParam();
  EXPECT_EQ(TareasDelWorkspace::boardPatchFields(c.task, c.clearLabel, c.labelId, c.workflow, c.critical), c.parche);
}

const Json kActiva{{"status", "active"}, {"workflowState", "active"}, {"labelId", "L1"}};
const Json kPendiente{{"status", "active"}, {"workflowState", "pending"}, {"labelId", "L1"}};
const Json kHecha{{"status", "completed"}, {"workflowState", "completed"}};
// Being critical lives in status and progress in workflowState, so a task can be critical and
// active at once.
const Json kCritica{{"status", "critical"}, {"workflowState", "active"}};

// A completed task dropped on L2 is reopened, so the patch has the active state as well as the
// label. Completing takes the task off its column with a null label, while going from pending to
// active keeps L1 and sends no label. Completing wins over critical, so that status is left out.
// Asking for what the task already has, such as L1 again, gives an empty patch.
INSTANTIATE_TEST_SUITE_P(
    Movidas, Parche,
    ::testing::Values(
        CasoDeParche{"hechaAColumnaSeReabre", kHecha, false, "L2", std::nullopt, std::nullopt,
                     {{"workflowState", "active"}, {"labelId", "L2"}}},
        CasoDeParche{"activaAHechaPierdeColumna", kActiva, false, std::nullopt, TaskWorkflow::completed, std::nullopt,
                     {{"workflowState", "completed"}, {"labelId", nullptr}}},
        CasoDeParche{"pendienteAActivaConservaColumna", kPendiente, false, std::nullopt, TaskWorkflow::active,
                     std::nullopt, {{"workflowState", "active"}}},
        CasoDeParche{"quitarColumna", kActiva, true, std::nullopt, std::nullopt, std::nullopt, {{"labelId", nullptr}}},
        CasoDeParche{"criticaYaCritica", kCritica, false, std::nullopt, std::nullopt, true, Json::object()},
        CasoDeParche{"criticaAlCompletar", kActiva, false, std::nullopt, TaskWorkflow::completed, true,
                     {{"workflowState", "completed"}, {"labelId", nullptr}}},
        CasoDeParche{"marcarCritica", kActiva, false, std::nullopt, std::nullopt, true, {{"status", "critical"}}},
        CasoDeParche{"mismaColumna", kActiva, false, "L1", std::nullopt, std::nullopt, Json::object()}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(ReglasDeTareas, CamposDeTableroPonenElStatus) {
  // The patch has no status, so it is worked out when applied: critical survives a move to pending
  // but gives way to completed.
  EXPECT_EQ(reglas_de_tareas::conCamposDeTablero(kCritica, {{"workflowState", "pending"}})["status"], "critical");
  EXPECT_EQ(reglas_de_tareas::conCamposDeTablero(kCritica, {{"workflowState", "completed"}})["status"], "completed");
  const Json sinColumna = reglas_de_tareas::conCamposDeTablero(kActiva, {{"labelId", nullptr}});
  // The null label is stored as a key, the same shape the patch sends. The ASSERT guards the
  // lookup below, since a const map must have the key it is asked for.
  ASSERT_TRUE(sinColumna.contains("labelId"));
  EXPECT_TRUE(sinColumna["labelId"].is_null());
}

}  // namespace
}  // namespace zavilo
