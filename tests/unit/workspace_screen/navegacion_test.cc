// The screen's navigation over the demo workspace and a preferences file in
// a temp dir: widths restored and stored, drafts per chat, shortcuts, Esc
// and the phone's back, step by step.

#include "core/preferences/preferences.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/pantalla/navegacion_del_workspace.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace zavilo::pantalla {
namespace {

// Joins a real controller, a preferences file and the navigation, with the view replaced by
// callbacks on plain members. A test acts through nav_ or controller_ and then reads the composer
// text, the notices or the focus counts to learn what the view was told to do.
class Navegacion : public ::testing::Test {
 protected:
  Navegacion() {
    nav_.vista.textoDelComposer = [this] { return composer_; };
    nav_.vista.ponerTextoDelComposer = [this](const std::string& texto) { composer_ = texto; };
    nav_.vista.avisar = [this](const std::string& texto, const std::string&) { avisos_.push_back(texto); };
    nav_.vista.enfocarBusquedaDeChats = [this] { ++busquedas_; };
    nav_.vista.enfocarComposer = [this] { ++focos_; };
    // Tests start on the desktop. Those about the tablet or the phone apply a narrower width
    // themselves.
    nav_.aplicarDisposicion(1280);
  }
  // Gives the visible chats in the order that the numbered and the next or previous shortcuts
  // follow.
  std::vector<std::string> ids() const {
    std::vector<std::string> ids;
    for (const Json* chat : controller_.chatsVisibles()) ids.push_back(json::text(*chat, "id"));
    return ids;
  }
  // The closed flag has to be asked first, as activeChatId by itself does not tell whether the
  // chat is open.
  std::string abierto() const { return controller_.chatCerrado ? "" : controller_.activeChatId; }

  // Members are built in declaration order and later ones take earlier ones in their initializers:
  // the store needs the directory, and the navigation needs the controller, the store and the
  // recent boards. Moving nav_ up would hand it objects that do not exist yet.
  testing::TempDir dir_;
  Preferences prefs_{dir_ / "preferences.json"};
  WorkspaceController controller_;
  TablerosRecientes recientes_{&prefs_};
  NavegacionDelWorkspace nav_{controller_, prefs_, recientes_};
  std::string composer_;
  std::vector<std::string> avisos_;
  int busquedas_ = 0;
  int focos_ = 0;
};

// archivo is the raw content of the preferences file, so it can also be something that is not
// JSON. An empty lista means no list width was chosen.
struct CasoDeAnchosGuardados {
  const char* nombre;
  const char* archivo;
  double riel;
  std::optional<double> lista;
};

class AnchosGuardados : public ::testing::TestWithParam<CasoDeAnchosGuardados> {};

TEST_P(AnchosGuardados, SeLeenAcotados) {
  testing::TempDir dir;
  {
    // The stream lives for this block alone, so the content is flushed and closed before the store
    // reads it.
    std::ofstream(dir / "preferences.json") << GetParam().archivo;
  }
  Preferences prefs(dir / "preferences.json");
  WorkspaceController controller;
  NavegacionDelWorkspace nav(controller, prefs);
  nav.restaurarAnchos();
  EXPECT_DOUBLE_EQ(nav.anchoDelRiel(), GetParam().riel);
  EXPECT_EQ(nav.anchoListaElegido(), GetParam().lista);
}

// A number out of range is brought to the nearest limit, 500 to 216 and 100 to 280. A value of
// another kind counts as not stored and leaves the rail at 64 and the list without a choice, the
// same as a broken file.
INSTANTIATE_TEST_SUITE_P(
    Casos, AnchosGuardados,
    ::testing::Values(
        CasoDeAnchosGuardados{"fuera_de_rango",
                              R"({"zavilo.desktop.navigationWidth": 500, "zavilo.desktop.chatListWidth": 100})", 216,
                              280},
        CasoDeAnchosGuardados{"en_rango",
                              R"({"zavilo.desktop.navigationWidth": 150, "zavilo.desktop.chatListWidth": 400})", 150,
                              400},
        CasoDeAnchosGuardados{"no_numericos",
                              R"({"zavilo.desktop.navigationWidth": "ancho", "zavilo.desktop.chatListWidth": true})",
                              64, std::nullopt},
        CasoDeAnchosGuardados{"archivo_roto", "{no es json", 64, std::nullopt}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Navegacion, UnAnchoTocadoAntesDeLeerNoSePisa) {
  prefs_.setNumber(kClaveAnchoDelRiel, 200);
  nav_.redimensionarRiel(100);
  // Restoring after the user has already moved the rail must leave that width alone, so the stored
  // 200 loses to 100.
  nav_.restaurarAnchos();
  EXPECT_DOUBLE_EQ(nav_.anchoDelRiel(), 100);
}

TEST_F(Navegacion, ElRielGuardaAlSoltarYAlAlternar) {
  nav_.redimensionarRiel(150);
  // Fast enough to the left to jump to the narrow extreme, and what gets stored is the width after
  // the jump, not the 150 being dragged.
  nav_.alSoltarRiel(-450);
  EXPECT_DOUBLE_EQ(nav_.anchoDelRiel(), 64);
  EXPECT_EQ(prefs_.getNumber(kClaveAnchoDelRiel), 64);
  nav_.redimensionarRiel(120);
  // Too slow to jump, so 120 is stored as it stands.
  nav_.alSoltarRiel(10);
  EXPECT_EQ(prefs_.getNumber(kClaveAnchoDelRiel), 120);
  // 120 is below the 136 from which the rail counts as expanded, so the first toggle opens it to
  // 216 and the second closes it to 64.
  nav_.alternarRiel();
  EXPECT_EQ(prefs_.getNumber(kClaveAnchoDelRiel), 216);
  nav_.alternarRiel();
  EXPECT_EQ(prefs_.getNumber(kClaveAnchoDelRiel), 64);
  // A second store on the same path proves that the width is in the file and not just in memory.
  EXPECT_EQ(Preferences(dir_ / "preferences.json").getNumber(kClaveAnchoDelRiel), 64);
}

TEST_F(Navegacion, LaListaSeGuardaYElDobleToqueLaDevuelveAlPredeterminado) {
  // The drag starts at 340 and moves by 200 with a maximum of 434, so 540 is cut to 434.
  nav_.arrastrarLista(340, 434, 200);
  EXPECT_EQ(nav_.anchoListaElegido(), 434);
  nav_.guardarLista();
  EXPECT_EQ(Preferences(dir_ / "preferences.json").getNumber(kClaveAnchoDeLaLista), 434);
  // Going back to the default removes the stored number as well. Storing the default width would
  // pin it as a choice.
  nav_.restablecerLista();
  EXPECT_EQ(nav_.anchoListaElegido(), std::nullopt);
  EXPECT_EQ(Preferences(dir_ / "preferences.json").getNumber(kClaveAnchoDeLaLista), std::nullopt);
}

TEST_F(Navegacion, ElPanelDerechoNoSeGuarda) {
  nav_.arrastrarPanelDerecho(-100);
  EXPECT_DOUBLE_EQ(nav_.anchoPanelDerecho(), 480);
  // No key at all may appear, because this width lasts no longer than the session.
  EXPECT_TRUE(prefs_.keys().empty());
}

// Follows the composer text through changes of chat. Leaving a chat keeps its text under that
// chat's id and entering one brings back its text, or an empty composer when there is none.
TEST_F(Navegacion, ElBorradorVuelveConSuChatYLosEspaciosNoSeGuardan) {
  const auto chats = ids();
  ASSERT_GE(chats.size(), 3u);
  nav_.handleChatSelected(chats[0]);
  composer_ = "hola";
  nav_.handleChatSelected(chats[1]);
  EXPECT_EQ(composer_, "");
  // Blank text is no draft: after leaving, this chat must have no entry at all.
  composer_ = "   ";
  nav_.handleChatSelected(chats[0]);
  EXPECT_EQ(composer_, "hola");
  EXPECT_FALSE(nav_.borradores().contains(chats[1]));
  // Choosing the chat that is already active must not empty the composer or load an older draft
  // over it.
  nav_.handleChatSelected(chats[0]);
  EXPECT_EQ(composer_, "hola");
}

struct CasoDeBorradores {
  const char* nombre;
  double ancho;
  int focos;  // the composer is focused on the desktop only
};

// Navegacion is already a gtest Test, so the parameter comes through WithParamInterface.
// TestWithParam would bring in Test a second time.
class Borradores : public Navegacion, public ::testing::WithParamInterface<CasoDeBorradores> {};

// Whichever way a chat becomes the active one, the composer holds its text;
// closing a chat leaves its text where it is.
TEST_P(Borradores, CadaChatGuardaElSuyo) {
  nav_.aplicarDisposicion(GetParam().ancho);
  const auto chats = ids();
  ASSERT_GE(chats.size(), 2u);
  nav_.handleChatSelected(chats[0]);
  composer_ = "hola";
  controller_.cerrarChat();
  // Closing leaves no new chat to load, so the text stays in the composer for now.
  nav_.seguirAlChatActivo();
  EXPECT_EQ(composer_, "hola");
  // The controller opens a chat by itself, as it opens the user's own chat.
  controller_.openChat(chats[1]);
  // The controller does not pass through the navigation when it opens a chat, so this call is what
  // exchanges the texts: hola is kept under the first chat and the second starts empty.
  nav_.seguirAlChatActivo();
  EXPECT_EQ(composer_, "");
  EXPECT_EQ(nav_.borradores().at(chats[0]), "hola");
  composer_ = "chau";
  nav_.handleChatSelected(chats[0]);
  EXPECT_EQ(composer_, "hola");
  EXPECT_EQ(nav_.borradores().at(chats[1]), "chau");
  // The desktop count of 2 matches the two selections made through the navigation. Closing the
  // chat and following the controller add no focus.
  EXPECT_EQ(focos_, GetParam().focos);
}

INSTANTIATE_TEST_SUITE_P(Disposiciones, Borradores,
                         ::testing::Values(CasoDeBorradores{"escritorio", 1280, 2}, CasoDeBorradores{"telefono", 500, 0}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// Numbers start at 1, so 2 opens chats[1]. A number one past the end does nothing, not even leave
// the current section, while a valid one also returns to section 0.
TEST_F(Navegacion, CtrlConUnNumeroAbreEseChatSiExiste) {
  const auto chats = ids();
  nav_.selectWorkspaceSection(1);
  nav_.alApretarAtajo(AtajoAChat{static_cast<int>(chats.size()) + 1});
  EXPECT_EQ(nav_.seccion(), 1);
  nav_.alApretarAtajo(AtajoAChat{2});
  EXPECT_EQ(nav_.seccion(), 0);
  EXPECT_EQ(abierto(), chats[1]);
}

// With no chat open, next enters at the first and previous at the last. From the last, next wraps
// round to the first.
TEST_F(Navegacion, CtrlTabRecorreYDaLaVuelta) {
  const auto chats = ids();
  controller_.cerrarChat();
  nav_.alApretarAtajo(Atajo::chatSiguiente);
  EXPECT_EQ(abierto(), chats.front());
  controller_.cerrarChat();
  nav_.alApretarAtajo(Atajo::chatAnterior);
  EXPECT_EQ(abierto(), chats.back());
  nav_.alApretarAtajo(Atajo::chatSiguiente);
  EXPECT_EQ(abierto(), chats.front());
}

TEST_F(Navegacion, SilenciarPideUnChatAbierto) {
  controller_.cerrarChat();
  nav_.alApretarAtajo(Atajo::silenciar);
  // With no chat open there is nothing to mute, and the shortcut gives no notice either.
  EXPECT_TRUE(avisos_.empty());
  const std::string id = ids().front();
  nav_.handleChatSelected(id);
  // The state is read beforehand because the demo chat may start muted or not; the test asks for
  // the opposite and for the matching notice.
  const bool antes = controller_.chatSilenciado(id);
  nav_.alApretarAtajo(Atajo::silenciar);
  EXPECT_EQ(controller_.chatSilenciado(id), !antes);
  ASSERT_EQ(avisos_.size(), 1u);
  EXPECT_EQ(avisos_[0], antes ? "Notificaciones del chat activadas" : "Chat silenciado");
}

TEST_F(Navegacion, BuscarVuelveALaListaYEnfocaLaBusqueda) {
  controller_.setLeftPanelMode("profile");
  // The search field belongs to the chat list, so another left panel has to give way before the
  // focus can go there.
  nav_.alApretarAtajo(Atajo::buscarChat);
  EXPECT_EQ(controller_.leftPanelMode(), "chats");
  EXPECT_EQ(busquedas_, 1);
  nav_.alApretarAtajo(Atajo::nuevoChat);
  EXPECT_EQ(controller_.leftPanelMode(), "new_chat");
}

// Opens several things at once and presses Esc repeatedly. The order is search, message selection,
// right panel, chat; each press must leave the later ones untouched. Once nothing is open a
// further press changes nothing, and another left panel then returns to the chat list.
TEST_F(Navegacion, EscCierraUnaCosaPorVez) {
  const std::string id = ids().front();
  nav_.handleChatSelected(id);
  controller_.setShowRightSidebar(true);
  controller_.toggleMessageSelection("m-1");
  controller_.openSearch();
  nav_.alApretarEsc();
  EXPECT_FALSE(controller_.busqueda().abierta());
  EXPECT_EQ(controller_.selectedMessageCount(), 1);
  nav_.alApretarEsc();
  EXPECT_EQ(controller_.selectedMessageCount(), 0);
  EXPECT_TRUE(controller_.showRightSidebar());
  nav_.alApretarEsc();
  EXPECT_FALSE(controller_.showRightSidebar());
  EXPECT_EQ(abierto(), id);
  nav_.alApretarEsc();
  EXPECT_EQ(abierto(), "");
  nav_.alApretarEsc();
  EXPECT_EQ(abierto(), "");
  EXPECT_EQ(controller_.leftPanelMode(), "chats");
  controller_.setLeftPanelMode("profile");
  nav_.alApretarEsc();
  EXPECT_EQ(controller_.leftPanelMode(), "chats");
}

TEST_F(Navegacion, EscSacaElTableroAntesQueElPanel) {
  nav_.handleChatSelected(ids().front());
  controller_.envio().replyingTo = Json{{"id", "m-1"}};
  controller_.showBoard = true;
  // The pending reply goes first and the board stays; it takes a second press to close the board.
  nav_.alApretarEsc();
  EXPECT_FALSE(controller_.envio().replyingTo.has_value());
  EXPECT_TRUE(controller_.showBoard);
  nav_.alApretarEsc();
  EXPECT_FALSE(controller_.showBoard);
}

// pedidoDeAtras returns true when it has used the request and false when nothing was left to undo.
// From level 2 with a selection, the first request clears the selection and keeps the level; the
// next two go to 1 and 0. In another section one more request leads back to section 0, and after
// that it returns false.
TEST_F(Navegacion, ElAtrasDelTelefonoVaPasoAPaso) {
  nav_.aplicarDisposicion(500);
  EXPECT_FALSE(nav_.pedidoDeAtras());
  nav_.handleChatSelected(ids().front());
  nav_.navigateToMobileLevel(2);
  EXPECT_EQ(nav_.nivelMostrado(), 2);
  controller_.toggleMessageSelection("m-1");
  EXPECT_TRUE(nav_.pedidoDeAtras());
  EXPECT_EQ(controller_.selectedMessageCount(), 0);
  EXPECT_EQ(nav_.nivelMostrado(), 2);
  EXPECT_TRUE(nav_.pedidoDeAtras());
  EXPECT_EQ(nav_.nivelMostrado(), 1);
  // Going back has to be marked as a backward move.
  EXPECT_FALSE(nav_.haciaAdelante());
  EXPECT_TRUE(nav_.pedidoDeAtras());
  EXPECT_EQ(nav_.nivelMostrado(), 0);
  nav_.elegirSeccionMovil(1);
  EXPECT_TRUE(nav_.pedidoDeAtras());
  EXPECT_EQ(nav_.seccion(), 0);
  EXPECT_FALSE(nav_.pedidoDeAtras());
}

// An open chat can be swiped away at width 500, but not at 800 or 1280. A message selection or an
// open search blocks the gesture until it is cleared. At level 0 there is nothing to swipe back
// from, unless the left panel shows something other than the chat list.
TEST_F(Navegacion, DeslizarVuelveSoloEnElTelefonoYSinSeleccion) {
  nav_.handleChatSelected(ids().front());
  EXPECT_FALSE(nav_.puedeVolverDeslizando());
  nav_.aplicarDisposicion(800);
  EXPECT_FALSE(nav_.puedeVolverDeslizando());
  nav_.aplicarDisposicion(500);
  EXPECT_TRUE(nav_.puedeVolverDeslizando());
  controller_.toggleMessageSelection("m-1");
  EXPECT_FALSE(nav_.puedeVolverDeslizando());
  controller_.clearMessageSelection();
  controller_.openSearch();
  EXPECT_FALSE(nav_.puedeVolverDeslizando());
  controller_.closeSearch();
  nav_.volverDeslizando();
  EXPECT_EQ(nav_.nivelMostrado(), 0);
  EXPECT_FALSE(nav_.puedeVolverDeslizando());
  controller_.setLeftPanelMode("profile");
  EXPECT_TRUE(nav_.puedeVolverDeslizando());
  nav_.volverDeslizando();
  EXPECT_EQ(controller_.leftPanelMode(), "chats");
}

TEST_F(Navegacion, ElEscritorioNuncaRetieneElAtras) {
  nav_.handleChatSelected(ids().front());
  controller_.toggleMessageSelection("m-1");
  // The selection would hold the request on the phone; on the desktop it is let through.
  EXPECT_FALSE(nav_.pedidoDeAtras());
}

// Starts from the deepest state, level 2 with another left panel, so that every part of the reset
// is seen to happen. The controller's chat flags must agree with the navigation's level, as both
// describe what the phone shows.
TEST_F(Navegacion, UnaSeccionDelRielVuelveAlNivelCeroYALaLista) {
  nav_.handleChatSelected(ids().front());
  nav_.navigateToMobileLevel(2);
  controller_.setLeftPanelMode("settings");
  nav_.selectWorkspaceSection(2);
  EXPECT_EQ(nav_.nivelMovil(), 0);
  EXPECT_FALSE(controller_.showChatOnMobile());
  EXPECT_FALSE(controller_.showRightPanelOnMobile());
  EXPECT_EQ(controller_.leftPanelMode(), "chats");
  // The controller is told about the section too: 2 clears this flag and 0 sets it again.
  EXPECT_FALSE(controller_.enSeccionDeChats);
  nav_.selectWorkspaceSection(0);
  EXPECT_TRUE(controller_.enSeccionDeChats);
}

TEST_F(Navegacion, ElTableroDeUnGrupoSeAbreSoloParaGrupos) {
  std::string grupo, directo;
  // Takes the first group and the first direct chat from the demo data, so the test does not
  // depend on fixed ids.
  for (const Json* chat : controller_.chatsEnOrden()) {
    if (json::flag(*chat, "isGroup") && grupo.empty()) grupo = json::text(*chat, "id");
    if (!json::flag(*chat, "isGroup") && directo.empty()) directo = json::text(*chat, "id");
  }
  ASSERT_FALSE(grupo.empty());
  // An unknown id and a direct chat are both ignored: no board opens and neither becomes a recent
  // board.
  nav_.abrirTableroDeGrupo("no-existe");
  nav_.abrirTableroDeGrupo(directo);
  EXPECT_FALSE(controller_.showBoard);
  nav_.selectWorkspaceSection(1);
  // Called from another section, so it must return to the chats, open the group's chat and show
  // its board in one go.
  nav_.abrirTableroDeGrupo(grupo);
  EXPECT_EQ(nav_.seccion(), 0);
  EXPECT_EQ(abierto(), grupo);
  EXPECT_TRUE(controller_.showBoard);
  EXPECT_TRUE(nav_.hayTableroALaVista());
  // Only the group's board became a recent one.
  EXPECT_EQ(recientes_.ids(), std::vector<std::string>{grupo});
}

TEST_F(Navegacion, ElTableroElegidoEnElSelectorSeAbreEnMiTablero) {
  nav_.handleChatSelected(ids().front());
  nav_.irATablero(std::string("g-1"));
  EXPECT_EQ(nav_.seccion(), 1);
  EXPECT_EQ(nav_.grupoEnMiTablero.value(), "g-1");
  // An empty optional asks for the user's own board, so the group chosen before must be forgotten.
  nav_.irATablero(std::nullopt);
  EXPECT_EQ(nav_.grupoEnMiTablero.value(), std::nullopt);
}

TEST_F(Navegacion, ElSelectorListaLosGruposYMarcaElTableroALaVista) {
  const auto tableros = nav_.tablerosDeGrupo();
  std::size_t grupos = 0;
  for (const Json* chat : controller_.chatsEnOrden()) grupos += json::flag(*chat, "isGroup") ? 1 : 0;
  ASSERT_EQ(tableros.size(), grupos);
  ASSERT_FALSE(tableros.empty());
  // The result has three meanings that must not be mixed: an empty string when no board is in
  // view, an id for a group's board, and an empty optional for the user's own board.
  EXPECT_EQ(nav_.tableroActual(), "");
  nav_.abrirTableroDeGrupo(tableros.front().id);
  EXPECT_EQ(nav_.tableroActual(), tableros.front().id);
  nav_.irATablero(std::nullopt);
  EXPECT_EQ(nav_.tableroActual(), std::nullopt);
}

// The id matches no chat of the user, so the request ends in a single notice that says why.
TEST_F(Navegacion, UnaTareaDeUnChatAjenoSoloAvisa) {
  nav_.openTaskSourceChat("ajeno");
  ASSERT_EQ(avisos_.size(), 1u);
  EXPECT_EQ(avisos_[0], "No sos parte de este grupo");
}

// The setting keeps its value of true throughout; what changes is whether it applies. It has no
// effect in the chats with no board open, takes effect in section 1 and stops again when the width
// drops to the tablet range.
TEST_F(Navegacion, ElPanoramicoSoloRigeConUnTableroEnElEscritorio) {
  nav_.panoramico.setValue(true);
  EXPECT_FALSE(nav_.panoramicoEnVigor());
  nav_.selectWorkspaceSection(1);
  EXPECT_TRUE(nav_.panoramicoEnVigor());
  nav_.aplicarDisposicion(800);
  EXPECT_FALSE(nav_.panoramicoEnVigor());
}

}  // namespace
}  // namespace zavilo::pantalla
