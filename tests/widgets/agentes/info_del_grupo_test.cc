// The group information panel, a group's agents and the chat's external
// accesses, on screen against the fake server over loopback.

#include "widgets/agentes/agentes_fixture.h"

#include <gtkmm/scrolledwindow.h>

#include "features/agentes/presentation/widgets/external_access_sheet.h"
#include "features/agentes/presentation/widgets/group_info_dialog.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/widgets/panel_derecho/right_sidebar.h"

namespace zavilo::testing {
namespace {

class InfoDelGrupo : public AgentesTest {
 protected:
  // The right panel in its information mode for "Equipo de producto", as
  // the chat header's info opens it; it rebuilds on every change.
  void abrir() {
    controller_->isDesktopLayout = true;
    chat_ = chatLlamado("Equipo de producto");
    abrirChat("Equipo de producto");
    // The links are brought in before the panel is built, so the group's agents and accesses can
    // be in its first drawing.
    terminar(controller_->loadChatLinks());
    controller_->openWorkspaceInfo();
    AccionesDelPanelDerecho acciones;
    // The factory below keeps this bare pointer, so the controller must outlive the panel. It
    // does: the fixture declares its window after the controller, and members are destroyed in
    // reverse order.
    WorkspaceController* c = controller_.get();
    acciones.infoDelGrupo = [c](std::function<void()> cerrar, bool cabecera, std::function<void()> tareas) -> Gtk::Widget& {
      return *Gtk::make_managed<GroupInfoDialog>(*c, GroupInfoDialog::Acciones{cerrar, cabecera, tareas, {}, {}});
    };
    auto& panel = *Gtk::make_managed<RightSidebar>(*controller_, std::move(acciones));
    // The panel's column of the screen: a fixed height, the panel scrolling inside.
    auto& columna = *Gtk::make_managed<Gtk::ScrolledWindow>();
    // The external policy shows no scrollbar yet keeps the content from setting the height, so the
    // column can stay at 700 with a longer panel inside. Across there is no scrolling, and the
    // width follows the panel.
    columna.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_EXTERNAL);
    columna.set_size_request(380, 700);
    columna.add(panel);
    columna.show_all();
    // The navigator and the page go in as parameters and not as captures: a coroutine keeps its
    // parameters in its own frame, while captures live in the lambda object, which is gone at the
    // end of this statement.
    spawn([](Navegador& n, Gtk::Widget& p) -> Task<> { co_await n.abrir(Capa::dialogo, p); }(navegador_, columna),
          "[prueba] ");
    ASSERT_TRUE(aparece("info-del-grupo"));
  }
  // Runs a task on the main loop until it is done and drops its outcome: only that it ended is
  // checked, not what it gave.
  template <typename T>
  void terminar(Task<T> tarea) {
    auto fin = watch(std::move(tarea));
    ASSERT_TRUE(esperarHasta([&] { return fin->done; }));
  }
  const std::string& chat() const { return chat_; }
  std::string chat_;
};

TEST_F(InfoDelGrupo, RenombrarDesdeElPanel) {
  abrir();
  tocar("info-editar-nombre");
  escribir("nombre-del-grupo-nuevo", "  Producto y diseño ");
  tocar("guardar-nombre");
  ASSERT_TRUE(esperarHasta([&] { return textoDe(raiz(), "info-nombre-del-grupo") == "Producto y diseño"; }));
  // The server's copy is read as well, since the panel alone could show a name that was not saved.
  EXPECT_EQ(json::text(*server.workspace().chat(chat()), "name"), "Producto y diseño");
}

TEST_F(InfoDelGrupo, UnNombreEnBlancoNoPideNada) {
  abrir();
  tocar("info-editar-nombre");
  escribir("nombre-del-grupo-nuevo", "   ");
  tocar("guardar-nombre");
  ASSERT_TRUE(seFue("renombrar-grupo"));
  // Looked at only after the dialog has closed, when a rename would have been asked for; a null
  // request means that none reached this chat's route.
  EXPECT_EQ(ultimo("PATCH", "/api/chats/" + chat()), nullptr);
}

TEST_F(InfoDelGrupo, AgregarUnMiembroBuscandolo) {
  abrir();
  // The row must be missing at the start, or finding it at the end would not prove that the click
  // added it.
  ASSERT_EQ(buscar(raiz(), "miembro-u-valentina"), nullptr);
  tocar("info-agregar-miembro");
  escribir("buscar-miembro", "v");
  escribir("buscar-miembro", "Vale");
  ASSERT_TRUE(aparece("usuario-u-valentina"));
  tocar("usuario-u-valentina");
  ASSERT_TRUE(aparece("miembro-u-valentina"));
  EXPECT_TRUE(muestra(raiz(), "5 MIEMBROS"));
}

TEST_F(InfoDelGrupo, UnaBusquedaViejaQueLlegaTardeNoSeMuestra) {
  abrir();
  tocar("info-agregar-miembro");
  // Holds back the first search until the manual clock has moved 1,000 ms; "Diego" is answered
  // while "Valentina" is still waiting.
  server.addFault("GET", "/api/contacts/search", fake::Fault::late(Millis(1000)));
  escribir("buscar-miembro", "Valentina");
  // The first search must have reached the server before the text changes, or the delay could fall
  // on the second one.
  ASSERT_TRUE(esperarHasta([&] { return ultimo("GET", "/api/contacts/search") != nullptr; }));
  escribir("buscar-miembro", "Diego");
  ASSERT_TRUE(aparece("usuario-u-diego"));
  // Lets the held answer go. The check that follows is a wait that has to run out: it passes when
  // the older result has not shown in half a second.
  clock.advance(Millis(1000));
  EXPECT_TRUE(seFue("buscando-miembros"));
  // The older answer arrives now and must not replace the newer one.
  EXPECT_FALSE(esperarHasta([&] { return buscar(raiz(), "usuario-u-valentina") != nullptr; },
                            std::chrono::milliseconds(500)));
  EXPECT_NE(buscar(raiz(), "usuario-u-diego"), nullptr);
}

TEST_F(InfoDelGrupo, UnMiembroYaAgregadoNoSePuedeElegir) {
  abrir();
  tocar("info-agregar-miembro");
  escribir("buscar-miembro", "Lucía");
  ASSERT_TRUE(aparece("usuario-u-lucia"));
  EXPECT_TRUE(muestra(raiz(), "Ya está"));
  // A member already in the group is still listed, with a mark, and a click on the row must leave
  // the dialog up.
  tocar("usuario-u-lucia");
  EXPECT_TRUE(aparece("agregar-miembro"));
}

TEST_F(InfoDelGrupo, LosAgentesDelGrupoYSacarUno) {
  abrir();
  ASSERT_TRUE(aparece("agentes-del-grupo"));
  EXPECT_TRUE(muestra(raiz(), "3 AGENTES"));
  EXPECT_TRUE(muestra(raiz(), "Asistente de Lucía Fernández · lee este chat"));
  EXPECT_TRUE(muestra(raiz(), "De Martín Gómez · No está del otro lado"));
  // Below the fold of the panel: as a screen reader presses it.
  ASSERT_TRUE(pulsarComoLectorDePantalla(*buscar(raiz(), "sacar-agente-lk-claude-lucia")));
  tocar("confirmar-sacar-agente");
  ASSERT_TRUE(esperarToast("«Claude de Lucía» salió del grupo"));
  // The row's going is waited for first, so the count in the heading is read after the redraw:
  // three agents less one.
  EXPECT_TRUE(seFue("agente-lk-claude-lucia"));
  EXPECT_TRUE(muestra(raiz(), "2 AGENTES"));
}

class AccesosExternos : public InfoDelGrupo {
 protected:
  // Goes through the group's panel, as a user does, down to the entry that opens the accesses. It
  // ends with a row on screen, without which the tests' checks for absent rows and buttons would
  // mean nothing.
  void abrirAccesos() {
    abrir();
    tocarAbajo("info-accesos-externos");
    ASSERT_TRUE(aparece("accesos-externos"));
    ASSERT_TRUE(aparece("acceso-lk-reportes"));
  }
};

TEST_F(AccesosExternos, RevocarUnAcceso) {
  abrirAccesos();
  // Personal assistants show with the group's agents, not here.
  EXPECT_EQ(buscar(raiz(), "acceso-lk-claude-lucia"), nullptr);
  // A closed access keeps its row, which shows the state, but has no button to revoke it again.
  EXPECT_EQ(textoDe(raiz(), "estado-acceso-lk-viejo"), "Cerrado");
  EXPECT_EQ(buscar(raiz(), "revocar-acceso-lk-viejo"), nullptr);
  tocar("revocar-acceso-lk-reportes");
  ASSERT_TRUE(aparece("confirmar-revocar-acceso"));
  EXPECT_TRUE(muestra(raiz(), "\"Bot de reportes\" dejará de poder leer y escribir en este chat, en el acto. El "
                              "historial no se borra."));
  tocar("confirmar-revocar-acceso");
  // Revoking changes the row in place, so the test waits for its new state and not for the row to
  // go.
  ASSERT_TRUE(esperarHasta([&] { return textoDe(raiz(), "estado-acceso-lk-reportes") == "Cerrado"; }));
  EXPECT_EQ(buscar(raiz(), "revocar-acceso-lk-reportes"), nullptr);
}

TEST_F(AccesosExternos, UnaRevocacionFallidaAvisaYDejaElAcceso) {
  abrirAccesos();
  // The fault is set on the link's route under this chat, the one this sheet calls; the user's own
  // list of accesses revokes through another route.
  server.addFault("DELETE", "/api/chats/" + chat() + "/links/lk-reportes", fake::Fault::failWith(500, "Caído"));
  tocar("revocar-acceso-lk-reportes");
  tocar("confirmar-revocar-acceso");
  // The whole text is compared, so the server's "Caído" must not be added to it, unlike in the
  // toast for a link that could not be created.
  ASSERT_TRUE(esperarToast("No se pudo revocar el acceso"));
  EXPECT_TRUE(toastDeError());
  // The button has to stay, so that the user can try again.
  EXPECT_NE(buscar(raiz(), "revocar-acceso-lk-reportes"), nullptr);
}

TEST_F(AccesosExternos, GenerarUnAccesoLoMuestraUnaVez) {
  abrirAccesos();
  tocar("generar-acceso-externo");
  escribir("nombre-acceso", "Bot de guardia");
  tocar("generar-acceso-boton");
  ASSERT_TRUE(aparece("acceso-creado-url"));
  EXPECT_TRUE(textoDe(raiz(), "acceso-creado-url").starts_with("https://zavilo.test/claim/"));
  tocar("acceso-creado-copiar");
  EXPECT_TRUE(esperarToast("Link copiado"));
  tocar("listo-acceso");
  // The new access is looked for in the list after the card with its link has been dismissed.
  ASSERT_TRUE(esperarHasta([&] { return muestra(raiz(), "Bot de guardia"); }));
}

}  // namespace
}  // namespace zavilo::testing

namespace zavilo::testing {
namespace {

// Before the profile (or the availability list) tells the user's own id,
// every right is closed: no control to change the group, no member options,
// no row is the user's own.
class SinPerfil : public EspacioEnPantalla, public ::testing::Test {};

TEST_F(SinPerfil, ElPanelNoOfreceNadaQueCambie) {
  // Both sources of the user's id are made to fail, and before the load, which could otherwise
  // take it from either one.
  server.addFault("GET", "/api/me", fake::Fault::failWith(500, "Caído"), 20);
  server.addFault("GET", "/api/availability", fake::Fault::failWith(500, "Caído"), 20);
  cargado();
  // Stops the test here if an id did get through, since all the checks below are about not having
  // one.
  ASSERT_FALSE(controller_->myUserId().has_value());
  abrirChat("Equipo de producto");
  // The dialog is built directly, without the right panel that the tests above put around it.
  auto& info = *Gtk::make_managed<GroupInfoDialog>(*controller_, GroupInfoDialog::Acciones{{}, true, {}, {}, {}});
  info.set_size_request(380, 700);
  info.show_all();
  spawn([](Navegador& n, Gtk::Widget& p) -> Task<> { co_await n.abrir(Capa::dialogo, p); }(navegador_, info),
        "[prueba] ");
  // The dialog must be up before the loop, whose checks for missing controls would pass on a bare
  // page too.
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "info-del-grupo") != nullptr; }));
  for (const char* control : {"info-editar-nombre", "info-camara", "switch-politica", "switch-asistentes",
                              "info-agregar-miembro", "info-accesos-externos", "info-eliminar-grupo",
                              "opciones-miembro-u-lucia", "opciones-miembro-u-ana"}) {
    EXPECT_EQ(buscar(navegador_, control), nullptr) << control;
  }
  EXPECT_FALSE(muestra(navegador_, "Ana Torres (vos)"));
  // Leaving, the one thing still offered, refuses without an id.
  tocar("info-salir");
  tocar("confirmar");
  EXPECT_TRUE(esperarToast("No se pudo salir del grupo de trabajo"));
  EXPECT_FALSE(controller_->chatsEnOrden().empty());
}

}  // namespace
}  // namespace zavilo::testing
