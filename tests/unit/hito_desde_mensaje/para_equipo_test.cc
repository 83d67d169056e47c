// Asking a team, or one person of a team, for a task: the choice and what
// the request records.

#include <gtest/gtest.h>

#include "features/tareas/domain/mensaje_a_hito_estado.h"

namespace zavilo {
namespace {

// The lower-case "beto" is there for the sorting: plain byte order would put him after Ciro. Ana
// belongs to both teams, while Ciro and beto are in one each.
const PersonaDeEquipo kAna{"u-ana", "Ana"};
const PersonaDeEquipo kBeto{"u-beto", "beto"};
const PersonaDeEquipo kCiro{"u-ciro", "Ciro"};
const EquipoDestino kSoporte{"e-sop", "Soporte", "#f00", "c-sop", {kCiro, kAna}, false};
const EquipoDestino kDiseno{"e-dis", "Diseño", "#0f0", std::nullopt, {kBeto, kAna}, true};

TareaParaEquipo pedido() {
  TareaParaEquipo p;
  p.equipos = {kSoporte, kDiseno};
  p.chatId = "c-origen";
  return p;
}

// With no preselection the first team is chosen, and the people of both teams are merged, so Ana
// shows up once. A fixed team narrows the list to its own members, still sorted.
TEST(ParaEquipo, PersonasUnaVezOrdenadasYSusEquipos) {
  EleccionDeEquipo eleccion(pedido());
  ASSERT_TRUE(eleccion.equipo());
  EXPECT_EQ(eleccion.equipo()->id, "e-sop");
  EXPECT_EQ(eleccion.personas(), (std::vector<PersonaDeEquipo>{kAna, kBeto, kCiro}));
  EXPECT_EQ(eleccion.equiposDe(kAna).size(), 2u);

  TareaParaEquipo fijo = pedido();
  fijo.preseleccionId = "e-dis";
  fijo.equipoFijo = true;
  EleccionDeEquipo soloDiseno(fijo);
  EXPECT_EQ(soloDiseno.equipo()->id, "e-dis");
  EXPECT_EQ(soloDiseno.personas(), (std::vector<PersonaDeEquipo>{kAna, kBeto}));
}

TEST(ParaEquipo, ElEquipoSigueALaPersonaYLaPersonaAlEquipo) {
  EleccionDeEquipo eleccion(pedido());
  eleccion.ponerParaPersona(true);
  // Person mode without a person is incomplete, and the request is still addressed to the team.
  EXPECT_FALSE(eleccion.completa());
  EXPECT_EQ(eleccion.paraQuien(), "Soporte");
  // beto is only in Diseño, so choosing him moves the team there.
  eleccion.elegirPersona(kBeto);
  EXPECT_EQ(eleccion.equipo()->id, "e-dis");
  EXPECT_EQ(eleccion.paraQuien(), "beto");
  eleccion.elegirPersona(kAna);
  EXPECT_EQ(eleccion.equipo()->id, "e-dis");  // Ana is in Diseño too
  eleccion.elegirEquipo(kSoporte);
  EXPECT_EQ(eleccion.persona(), kAna);
  // Choosing beto brings the team back to Diseño. Going to Soporte then clears him, because he is
  // not a member, whereas Ana was kept by the same step.
  eleccion.elegirPersona(kBeto);
  eleccion.elegirEquipo(kSoporte);
  EXPECT_EQ(eleccion.persona(), std::nullopt);
}

TEST(ParaEquipo, ElResultadoNombraEquipoYPersonaSoloEnModoPersona) {
  OpcionesDeMensajeAHito o;
  o.paraEquipo = pedido();
  o.paraEquipo->citado = MensajeCitado{"Ana", "¿Quién revisa?", "General", "9:05"};
  o.paraEquipo->chatNombre = "General";
  o.paraEquipo->desde = EquipoRef{"e-mio", "Ventas", "#00f"};
  EstadoDeMensajeAHito estado(o);
  // Taken by reference because crearParaEquipo reads this same choice; edits made on a copy would
  // not reach the result.
  auto& eleccion = *estado.equipo();
  eleccion.ponerParaPersona(true);
  eleccion.elegirPersona(kCiro);
  EXPECT_EQ(eleccion.lineaDeAsignacion(), "queda asignada a Ciro y anotado que la pediste vos");
  EXPECT_EQ(eleccion.lineaDeAviso(), "se avisa en este grupo y en el de Soporte");
  EXPECT_EQ(eleccion.desdeVisible()->nombre, "Ventas");
  EXPECT_FALSE(estado.sePuedeCrearParaEquipo());
  estado.titulo = " Revisar ";
  // Ciro was chosen above, but leaving person mode keeps him out of the result: no person, no
  // assignees, and a shorter assignment line.
  eleccion.ponerParaPersona(false);
  EXPECT_EQ(eleccion.lineaDeAsignacion(), "queda anotado que la pediste vos");
  const auto datos = estado.crearParaEquipo();
  ASSERT_TRUE(datos);
  EXPECT_EQ(datos->titulo, "Revisar");
  EXPECT_EQ(datos->persona, std::nullopt);
  EXPECT_TRUE(datos->responsables.empty());
  // The destination is the team's own chat, not the chat the request came from.
  EXPECT_EQ(datos->destino.id, "c-sop");
  EXPECT_EQ(datos->equipo, kSoporte);
  EXPECT_EQ(datos->descripcion, std::nullopt);
  EXPECT_FALSE(estado.crearParaEquipo());
}

// An empty request still creates the choice object, so estado.equipo() can be followed, but there
// is no team inside it. A title alone does not allow creation, and there is no one to notify.
TEST(ParaEquipo, SinEquiposNoSeCrea) {
  OpcionesDeMensajeAHito o;
  o.paraEquipo = TareaParaEquipo{};
  EstadoDeMensajeAHito estado(o);
  estado.titulo = "Algo";
  EXPECT_FALSE(estado.equipo()->equipo());
  EXPECT_FALSE(estado.sePuedeCrearParaEquipo());
  EXPECT_EQ(estado.equipo()->lineaDeAviso(), std::nullopt);
}

}  // namespace
}  // namespace zavilo
