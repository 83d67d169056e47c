// The task sheet's form without widgets: its destination modes, assignees,
// subtasks, signature and the one result it gives.

#include <gtest/gtest.h>

#include "features/tareas/domain/mensaje_a_hito_estado.h"

namespace zavilo {
namespace {

// The groups overlap on purpose: Sol and Ana are in both Equipo and Diseño, Leo and Eva in one
// each. Switching between them therefore shows who stays and who drops out. The final flag marks a
// private chat, which changes the help text.
const GrupoDestino kEquipo{"g", "Equipo", {"Sol", "Ana", "Leo"}, {{"Ana", "/a.png"}}, false};
const GrupoDestino kDiseno{"h", "Diseño", {"Sol", "Ana", "Eva"}, {{"Eva", "/e.png"}}, false};
const GrupoDestino kVacio{"v", "Vacío", {}, {}, false};
const GrupoDestino kLucia{"d", "Lucía", {"Sol", "Lucía"}, {}, true};

// Base options with no mode flag set, which means a fixed destination. The tests switch on one
// mode each on top of this.
OpcionesDeMensajeAHito opciones(std::vector<GrupoDestino> grupos) {
  OpcionesDeMensajeAHito o;
  o.tituloDeLaHoja = "Nueva tarea";
  o.miNombre = " Sol ";
  o.grupos = std::move(grupos);
  return o;
}

TEST(HojaDeHito, CadaModoPreparaSuDestinoYSusTextos) {
  auto fijo = opciones({kEquipo});
  auto cambiar = opciones({kLucia, kEquipo});
  cambiar.cambiarGrupo = true;
  auto elegir = opciones({kEquipo, kDiseno});
  elegir.elegirGrupo = true;
  auto varios = opciones({kEquipo, kDiseno});
  varios.variosDestinos = true;
  auto elegirSinGrupos = opciones({});
  elegirSinGrupos.elegirGrupo = true;
  // A fixed or changeable destination starts on the first group of the list. The modes that ask
  // for a choice start with none, even with two groups on offer. Only the fixed mode has no label,
  // as there is nothing to pick.
  const struct {
    const char* nombre;
    OpcionesDeMensajeAHito opciones;
    std::optional<std::string> grupo;
    std::optional<std::string> etiqueta;
    std::string ayuda;
  } casos[] = {
      {"fijo", fijo, "g", std::nullopt, "Va al Tablero del grupo Equipo, en Pendiente."},
      {"cambiar", cambiar, "d", "Tablero de destino",
       "Queda entre vos y Lucía: solo ustedes dos la ven. Le aparece en Mi tablero a cada responsable."},
      {"elegir", elegir, std::nullopt, "Grupo", "Elegí el grupo. La tarea va al tablero de ese grupo, en Pendiente."},
      {"varios", varios, std::nullopt, "Destino",
       "Elegí dónde va: solo para vos, o al tablero de un grupo. Nace en Pendiente."},
      {"elegir sin grupos", elegirSinGrupos, std::nullopt, "Grupo",
       "Elegí el grupo. La tarea va al tablero de ese grupo, en Pendiente."},
  };
  for (const auto& caso : casos) {
    EstadoDeMensajeAHito estado(caso.opciones);
    EXPECT_EQ(estado.grupo() ? std::optional<std::string>(estado.grupo()->id) : std::nullopt, caso.grupo)
        << caso.nombre;
    EXPECT_EQ(estado.etiquetaDeDestino(), caso.etiqueta) << caso.nombre;
    EXPECT_EQ(estado.textoDeAyuda(), caso.ayuda) << caso.nombre;
    estado.titulo = "Algo";
    // With a title in place, only the destination can still block creation. Several-destinations
    // mode passes without a group because no group there means the user's own board.
    EXPECT_EQ(estado.sePuedeCrear(), caso.grupo.has_value() || caso.opciones.variosDestinos) << caso.nombre;
  }
}

// Equipo is first in the list and acts as the origin. Leaving it swaps the column for
// columnaEnOtroGrupo and adds the group's name to the assignee label; coming back restores both.
TEST(HojaDeHito, OtroGrupoCambiaColumnaEtiquetaYResponsables) {
  auto o = opciones({kEquipo, kDiseno, kVacio});
  o.cambiarGrupo = true;
  o.columna = "Diseño listo";
  o.columnaEnOtroGrupo = "Activa";
  o.responsablesIniciales = {"Leo", "Sol", "Ana"};
  EstadoDeMensajeAHito estado(o);
  estado.elegirGrupo(kDiseno);
  EXPECT_TRUE(estado.aOtroGrupo());
  EXPECT_EQ(estado.textoDeAyuda(), "Va al Tablero del grupo Diseño, en Activa.");
  EXPECT_EQ(estado.etiquetaDeResponsables(), "Responsables (opcional, del grupo Diseño)");
  // Leo is not in Diseño; I stay.
  EXPECT_EQ(estado.responsables(), (std::vector<std::string>{"Sol", "Ana"}));
  estado.alternar("Eva");
  // A group with no known members filters nobody out, so the three assignees survive. Treating the
  // empty list as "no one belongs" would wipe the selection.
  estado.elegirGrupo(kVacio);
  EXPECT_EQ(estado.responsables(), (std::vector<std::string>{"Sol", "Ana", "Eva"}));
  estado.elegirGrupo(kEquipo);
  EXPECT_FALSE(estado.aOtroGrupo());
  EXPECT_EQ(estado.textoDeAyuda(), "Va al Tablero del grupo Equipo, en Diseño listo.");
  EXPECT_EQ(estado.etiquetaDeResponsables(), "Responsables (opcional)");
}

TEST(HojaDeHito, VariosDestinosEligeUnoSoloOElTableroPropio) {
  auto o = opciones({kEquipo, kDiseno});
  o.variosDestinos = true;
  EstadoDeMensajeAHito estado(o);
  EXPECT_TRUE(estado.personal());
  estado.alternarGrupo(kEquipo);
  EXPECT_EQ(estado.candidatos(), kEquipo.miembros);
  estado.alternar("Leo");
  estado.alternar("Ana");
  // Picking a second group replaces the first rather than joining it. Leo is not in Diseño and is
  // dropped, Ana is in both and stays, and the avatars now come from Diseño.
  estado.alternarGrupo(kDiseno);
  EXPECT_EQ(estado.idsElegidos(), (std::set<std::string>{"h"}));
  EXPECT_EQ(estado.responsables(), (std::vector<std::string>{"Ana"}));
  EXPECT_EQ(estado.avatares(), kDiseno.avatares);
  // The own board takes no assignees, so Ana is cleared. The result then carries soloParaMi and an
  // empty destinos list instead of a group.
  estado.elegirSoloParaMi();
  EXPECT_TRUE(estado.responsables().empty());
  estado.titulo = "Propia";
  const auto datos = estado.crear();
  ASSERT_TRUE(datos);
  EXPECT_TRUE(datos->soloParaMi);
  EXPECT_EQ(datos->destino.nombre, "Mi tablero");
  EXPECT_TRUE(datos->destinos.empty());
}

TEST(HojaDeHito, LaFirmaSigueLoQueCambiaYNoLoQueVuelve) {
  auto o = opciones({kEquipo});
  o.tituloSugerido = "Título";
  EstadoDeMensajeAHito estado(o);
  EXPECT_FALSE(estado.hayCambios());
  estado.titulo = "Títulox";
  EXPECT_TRUE(estado.hayCambios());
  // Trailing spaces do not count as a change, since the title is compared after trimming.
  estado.titulo = "Título  ";
  EXPECT_FALSE(estado.hayCambios());
  // Each edit is tried alone on a new form, so that one field left out of the comparison cannot
  // hide behind another. The last one only types a subtask without adding it, and that already
  // counts as unsaved work.
  const std::function<void(EstadoDeMensajeAHito&)> cambios[] = {
      [](auto& e) { e.descripcion = "algo"; },
      [](auto& e) { e.alternar("Ana"); },
      [](auto& e) { e.ponerFecha("Hoy", 0); },
      [](auto& e) { e.tipo = TipoDeTicket::pregunta; },
      [](auto& e) { e.importante = true; },
      [](auto& e) { e.agregarFoto("png", "a.png", "foto"); },
      [](auto& e) { e.subtareas.ponerNueva("sub"); },
  };
  for (const auto& cambio : cambios) {
    EstadoDeMensajeAHito otro(o);
    cambio(otro);
    EXPECT_TRUE(otro.hayCambios());
  }
}

TEST(HojaDeHito, CreaUnaSolaVezConLoElegido) {
  auto o = opciones({kEquipo});
  o.descripcionInicial = "Texto del mensaje";
  o.fotoDelMensaje = Json{{"type", "foto"}, {"name", "Foto del mensaje"}, {"mediaUrl", "/m.jpg"}};
  EstadoDeMensajeAHito estado(o);
  // A blank title is refused without using up the single creation, so the later call can still
  // succeed.
  estado.titulo = "   ";
  EXPECT_FALSE(estado.crear());
  estado.titulo = "  Armar el alta ";
  // Once trimmed this equals the initial description, so the result holds nullopt, meaning it was
  // left as suggested.
  estado.descripcion = " Texto del mensaje ";
  // A name without a dot gets "png". The next one, with two dots, takes what follows the last:
  // "jpg".
  estado.agregarFoto("PNGDATA", "captura", "foto");
  estado.agregarFoto("JPGDATA", "foto.final.jpg", "foto");
  // The message's own photo is listed with the added ones, so three minus one leaves two. Removing
  // it is what turns incluirFotoDelMensaje off.
  estado.quitarFoto(*o.fotoDelMensaje);
  EXPECT_EQ(estado.fotos().size(), 2u);
  estado.tipo = TipoDeTicket::pregunta;
  estado.importante = true;
  estado.ponerFecha("Mañana", 1234);
  estado.subtareas.ponerNueva("uno");
  estado.subtareas.agregar();
  // Typed but not added. Creation still picks it up, trimmed, so text left in the input is not
  // lost.
  estado.subtareas.ponerNueva(" dos ");
  const auto datos = estado.crear();
  ASSERT_TRUE(datos);
  EXPECT_EQ(datos->titulo, "Armar el alta");
  EXPECT_EQ(datos->descripcion, std::nullopt);
  EXPECT_FALSE(datos->incluirFotoDelMensaje);
  EXPECT_EQ(datos->fotos, (std::vector<FotoParaHito>{{"PNGDATA", "png"}, {"JPGDATA", "jpg"}}));
  EXPECT_EQ(datos->ticket.tipo, TipoDeTicket::pregunta);
  EXPECT_TRUE(datos->ticket.importante);
  EXPECT_EQ(datos->fechaLimite, "Mañana");
  EXPECT_EQ(datos->fechaElegidaMs, 1234);
  EXPECT_EQ(datos->subtareas, (std::vector<std::string>{"uno", "dos"}));
  EXPECT_EQ(datos->destinos, std::vector<GrupoDestino>{kEquipo});
  // Creating also settles the form: nothing is pending any more, and a second call gives no
  // result, which guards against a double tap.
  EXPECT_FALSE(estado.hayCambios());
  EXPECT_FALSE(estado.crear());
}

// Clearing a suggested description has to differ from leaving it alone: the first gives an empty
// string, the second nullopt.
TEST(HojaDeHito, DescripcionBorradaEsTextoVacio) {
  auto o = opciones({kEquipo});
  o.descripcionInicial = "algo";
  EstadoDeMensajeAHito estado(o);
  estado.titulo = "T";
  estado.descripcion = "  ";
  EXPECT_EQ(estado.crear()->descripcion, std::optional<std::string>(""));
}

TEST(SubtareasDeHoja, TopeDeCincuentaYOrdenTrasMover) {
  SubtareasEnHoja subtareas;
  subtareas.ponerNueva("   ");
  EXPECT_FALSE(subtareas.agregar());
  for (int i = 0; i < 49; ++i) {
    subtareas.ponerNueva("s" + std::to_string(i));
    ASSERT_TRUE(subtareas.agregar());
  }
  // With 49 rows added, the typed text counts as the fiftieth even before it is added.
  subtareas.ponerNueva("la cincuenta");
  EXPECT_EQ(subtareas.finales().size(), 50u);
  ASSERT_TRUE(subtareas.agregar());
  EXPECT_TRUE(subtareas.llena());
  subtareas.ponerNueva("otra");
  EXPECT_FALSE(subtareas.agregar());
  EXPECT_EQ(subtareas.finales().size(), 50u);
  // A blanked row stays in filas but is skipped by finales, so the counts are 50 and 49. The
  // refused "otra" does not slip into the gap.
  subtareas.ponerTexto(0, " ");
  EXPECT_EQ(subtareas.finales().size(), 49u);
  EXPECT_EQ(subtareas.filas().size(), 50u);

  SubtareasEnHoja tres;
  for (const char* t : {"a", "b", "c"}) {
    tres.ponerNueva(t);
    tres.agregar();
  }
  // The target is a position in the list before the row is taken out. Moving "a" from 0 to 2 puts
  // it in front of "c", which gives b, a, c and not b, c, a.
  tres.mover(0, 2);
  EXPECT_EQ(tres.finales(), (std::vector<std::string>{"b", "a", "c"}));
  tres.mover(2, 0);
  EXPECT_EQ(tres.finales(), (std::vector<std::string>{"c", "b", "a"}));
  // Ids belong to rows and not to positions: when "c" leaves the front, "b" moves from index 1 to
  // 0 and keeps its id.
  const int idDeB = tres.filas()[1].id;
  tres.quitar(0);
  EXPECT_EQ(tres.filas()[0].id, idDeB);
  EXPECT_EQ(tres.filas()[0].texto, "b");
}

}  // namespace
}  // namespace zavilo
