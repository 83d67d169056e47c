// The workspace screen on the application's root over the fake server on
// loopback: its three layouts by width, the panes' dividers kept in the
// preferences, every shortcut, Esc one step at a time and the way out when
// the session is lost; the overview's sections on the desktop and the phone.

#include "core/widgets/lista_bajo_demanda.h"
#include "core/widgets/toaster.h"
#include "fake_server/realtime_events.h"
#include "features/tableros/domain/tableros_recientes.h"
#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/feed/feed_navigator.h"
#include "features/workspace/presentation/pantalla/navegacion_del_workspace.h"
#include "features/workspace/presentation/seleccion/reglas_de_seleccion.h"
#include "features/workspace/presentation/views/workspace_view.h"
#include "features/workspace/presentation/widgets/pie_dibujado.h"
#include "unit/controller/controller_access.h"
#include "widgets/shell/raiz_fixture.h"

#include <gdkmm/pixbuf.h>
#include <glibmm/convert.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <algorithm>
#include <fstream>
#include <gtkmm/window.h>

namespace zavilo::testing {
namespace {

class Workspace : public RaizFixture {
 protected:
  // Opens the root with a session, at `ancho` px, once the chats are in.
  WorkspaceView& entrar(int ancho = 1280) {
    EXPECT_TRUE(iniciarSesion());
    abrir();
    ventana_.redimensionar(ancho, 760);
    EXPECT_TRUE(aparece("vista-workspace"));
    vista_ = buscarComo<WorkspaceView>(raiz(), "vista-workspace");
    EXPECT_TRUE(esperarHasta([this] { return !vista_->controller().chatsVisibles().empty(); }));
    if (ids().empty()) return *vista_;  // already failed above
    EXPECT_TRUE(aparece("fila-chat-" + ids().front()));
    const auto esperada = ancho > 900   ? pantalla::Disposicion::escritorio
                          : ancho >= 600 ? pantalla::Disposicion::tablet
                                         : pantalla::Disposicion::telefono;
    EXPECT_TRUE(disposicion(esperada));
    return *vista_;
  }
  WorkspaceController& controller() { return vista_->controller(); }
  std::vector<std::string> ids() {
    std::vector<std::string> ids;
    for (const Json* chat : controller().chatsVisibles()) ids.push_back(json::text(*chat, "id"));
    return ids;
  }
  std::string abierto() { return controller().chatCerrado ? "" : controller().activeChatId; }
  bool disposicion(pantalla::Disposicion esperada) {
    return esperarHasta([&] { return vista_->disposicion() == esperada; });
  }
  void teclear(unsigned keyval, unsigned modificadores = 0) { tecla(*vista_, keyval, modificadores); }
  // Whether the widget is on screen (not only built).
  bool seVe(std::string_view nombre) {
    Gtk::Widget* widget = buscar(raiz(), nombre);
    return widget != nullptr && widget->get_mapped();
  }
  void abrirChat(const std::string& id) {
    vista_->onChatSelected(id);
    ASSERT_TRUE(esperarHasta([&] { return abierto() == id; }));
  }

  WorkspaceView* vista_ = nullptr;
};

struct CasoDeAncho {
  const char* nombre;
  int ancho;
  pantalla::Disposicion disposicion;
  const char* raizDeLaDisposicion;
};

class Disposiciones : public Workspace, public ::testing::WithParamInterface<CasoDeAncho> {};

TEST_P(Disposiciones, ElAnchoEligeLaDisposicion) {
  entrar(GetParam().ancho);
  ASSERT_TRUE(disposicion(GetParam().disposicion));
  EXPECT_TRUE(aparece(GetParam().raizDeLaDisposicion));
  EXPECT_EQ(buscar(raiz(), "desktop-navigation") != nullptr,
            GetParam().disposicion == pantalla::Disposicion::escritorio);
  EXPECT_EQ(controller().isDesktopLayout, GetParam().disposicion == pantalla::Disposicion::escritorio);
  EXPECT_TRUE(GetParam().disposicion == pantalla::Disposicion::telefono || aparece("vacio-sin-chat-abierto"));
  EXPECT_EQ(interactivosSinNombre(*vista_), std::vector<std::string>());
  EXPECT_EQ(botonesSinAccion(*vista_), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(
    Anchos, Disposiciones,
    ::testing::Values(CasoDeAncho{"ancho_1280", 1280, pantalla::Disposicion::escritorio, "desktop-chats"},
                      CasoDeAncho{"ancho_900", 900, pantalla::Disposicion::tablet, "tablet-lado-a-lado"},
                      CasoDeAncho{"ancho_600", 600, pantalla::Disposicion::tablet, "tablet-lado-a-lado"},
                      CasoDeAncho{"ancho_599", 599, pantalla::Disposicion::telefono, "chats_list"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Workspace, UnChatDeLaListaSeAbreYElAnchoLlevaAlTelefonoYDeVuelta) {
  entrar(1280);
  // On its picture: the middle of the row may hold the group's task mark,
  // which opens its board instead (where it falls depends on the row's width).
  Gtk::Widget* fila = nullptr;
  ASSERT_TRUE(esperarHasta([&] {
    fila = buscar(raiz(), "fila-chat-" + ids().front());
    return fila && fila->get_mapped() && fila->get_allocated_width() > 1;
  }));
  clicEn(*fila, 24, fila->get_allocated_height() / 2.0);
  ASSERT_TRUE(esperarHasta([&] { return !controller().chatCerrado; }));
  EXPECT_TRUE(esperarHasta([&] { return seVe("columna-del-chat") && !seVe("vacio-sin-chat-abierto"); }));
  ventana_.redimensionar(560, 760);
  ASSERT_TRUE(disposicion(pantalla::Disposicion::telefono));
  EXPECT_TRUE(esperarHasta([&] { return controller().showChatOnMobile(); }));
  pulsar("chat-header-atras");
  EXPECT_TRUE(esperarHasta([&] { return !controller().showChatOnMobile(); }));
  ventana_.redimensionar(1280, 760);
  ASSERT_TRUE(disposicion(pantalla::Disposicion::escritorio));
  EXPECT_TRUE(aparece("desktop-chat-list-resizer"));
}

TEST_F(Workspace, LosStickersDelUsuarioSeCarganAlEntrar) {
  entrar(1280);
  EXPECT_TRUE(esperarHasta([&] { return controller().stickers().misStickers().size() == 2; }));
  EXPECT_TRUE(controller().stickers().esStickerFavorito("/media/stickers/pulgar-arriba.png"));
}

TEST_F(Workspace, LasSeccionesDelRielCambianElArea) {
  entrar(1280);
  pulsar("riel-mi-tablero");
  EXPECT_TRUE(aparece("vista-mi-tablero"));
  EXPECT_FALSE(controller().enSeccionDeChats);
  pulsar("riel-equipo");
  EXPECT_TRUE(aparece("vista-equipo"));
  pulsar("riel-chats");
  EXPECT_TRUE(aparece("desktop-chats"));
  EXPECT_TRUE(controller().enSeccionDeChats);
}

TEST_F(Workspace, ElResumenSabeDeLosEquiposAlEntrarYCargaAlAbrirMiTablero) {
  entrar(1280);
  MobileWorkspaceController& resumen = vista_->resumen();
  EXPECT_TRUE(esperarHasta([&] { return resumen.equiposHabilitados.value(); }));
  EXPECT_FALSE(resumen.loaded());
  pulsar("riel-mi-tablero");
  ASSERT_TRUE(esperarHasta([&] { return resumen.loaded(); }));
  EXPECT_TRUE(resumen.currentTask("t-102"));
  ASSERT_TRUE(resumen.columnas());
  EXPECT_EQ(resumen.columnas()->size(), 2u);
}

TEST_F(Workspace, ElDivisorDeLaListaGuardaSuAnchoYLoRecuerda) {
  entrar(1280);
  ASSERT_TRUE(aparece("desktop-chat-list-resizer"));
  auto* divisor = buscarComo<DivisorRedimensionable>(raiz(), "desktop-chat-list-resizer");
  ASSERT_NE(divisor, nullptr);
  divisor->grab_focus();
  tecla(*divisor, GDK_KEY_Right);
  EXPECT_EQ(Preferences::instance().getNumber(pantalla::kClaveAnchoDeLaLista), 356);
  Gtk::Widget* lista = buscar(raiz(), "left_chats_panel");
  EXPECT_TRUE(esperarHasta([&] { return lista->get_allocated_width() == 356; }));
  // A new screen starts at the stored width.
  auto* otra = Gtk::make_managed<WorkspaceView>(nullptr, nullptr, nullptr, true);
  EXPECT_EQ(otra->navegacion().anchoListaElegido(), 356);
  delete otra;
}

TEST_F(Workspace, ElDivisorDelRielAlternaYGuarda) {
  entrar(1280);
  ASSERT_TRUE(aparece("desktop-navigation-resizer"));
  pulsar("riel-alternar");
  EXPECT_EQ(Preferences::instance().getNumber(pantalla::kClaveAnchoDelRiel), 216);
  EXPECT_TRUE(esperarHasta([&] { return buscar(raiz(), "desktop-navigation")->get_allocated_width() == 216; }));
  auto* divisor = buscarComo<DivisorRedimensionable>(raiz(), "desktop-navigation-resizer");
  divisor->grab_focus();
  tecla(*divisor, GDK_KEY_Left);
  EXPECT_EQ(Preferences::instance().getNumber(pantalla::kClaveAnchoDelRiel), 200);
}

struct CasoDeAtajo {
  const char* nombre;
  unsigned keyval;
  unsigned modificadores;
  // What the shortcut did, checked on the screen after the key.
  std::function<bool(Workspace&, WorkspaceView&)> hecho;
};

class Atajos : public Workspace, public ::testing::WithParamInterface<CasoDeAtajo> {
 public:
  bool chatAbiertoEs(std::size_t posicion) {
    const auto lista = ids();
    return lista.size() > posicion && abierto() == lista[posicion];
  }
  bool dialogoDeAtajos() { return aparece("dialogo-atajos"); }
  using RaizFixture::aparece;
  Gtk::Widget* enfocado() { return vista_->get_toplevel() ? dynamic_cast<Gtk::Window*>(vista_->get_toplevel())->get_focus() : nullptr; }
};

TEST_P(Atajos, CadaAtajoHaceLoSuyo) {
  entrar(1280);
  controller().cerrarChat();
  teclear(GetParam().keyval, GetParam().modificadores);
  EXPECT_TRUE(GetParam().hecho(*this, *vista_));
}

INSTANTIATE_TEST_SUITE_P(
    Teclas, Atajos,
    ::testing::Values(
        CasoDeAtajo{"ctrl_2", GDK_KEY_2, GDK_CONTROL_MASK,
                    [](Workspace& w, WorkspaceView&) { return static_cast<Atajos&>(w).chatAbiertoEs(1); }},
        CasoDeAtajo{"ctrl_tab", GDK_KEY_Tab, GDK_CONTROL_MASK,
                    [](Workspace& w, WorkspaceView&) { return static_cast<Atajos&>(w).chatAbiertoEs(0); }},
        CasoDeAtajo{"ctrl_shift_tab", GDK_KEY_ISO_Left_Tab, GDK_CONTROL_MASK | GDK_SHIFT_MASK,
                    [](Workspace& w, WorkspaceView& v) {
                      return static_cast<Atajos&>(w).chatAbiertoEs(v.controller().chatsVisibles().size() - 1);
                    }},
        CasoDeAtajo{"ctrl_avpag", GDK_KEY_Page_Down, GDK_CONTROL_MASK | GDK_SHIFT_MASK,
                    [](Workspace& w, WorkspaceView&) { return static_cast<Atajos&>(w).chatAbiertoEs(0); }},
        CasoDeAtajo{"ctrl_n", GDK_KEY_n, GDK_CONTROL_MASK,
                    [](Workspace&, WorkspaceView& v) { return v.controller().leftPanelMode() == "new_chat"; }},
        CasoDeAtajo{"ctrl_alt_n", GDK_KEY_n, GDK_CONTROL_MASK | GDK_MOD1_MASK,
                    [](Workspace&, WorkspaceView& v) { return v.controller().leftPanelMode() == "chats"; }},
        CasoDeAtajo{"ctrl_f", GDK_KEY_f, GDK_CONTROL_MASK,
                    [](Workspace& w, WorkspaceView&) {
                      Gtk::Widget* foco = static_cast<Atajos&>(w).enfocado();
                      return foco != nullptr && foco->get_name() == "buscar-chat";
                    }},
        CasoDeAtajo{"ctrl_barra", GDK_KEY_slash, GDK_CONTROL_MASK,
                    [](Workspace& w, WorkspaceView&) { return static_cast<Atajos&>(w).dialogoDeAtajos(); }},
        CasoDeAtajo{"ctrl_shift_barra", GDK_KEY_slash, GDK_CONTROL_MASK | GDK_SHIFT_MASK,
                    [](Workspace& w, WorkspaceView&) { return static_cast<Atajos&>(w).dialogoDeAtajos(); }},
        CasoDeAtajo{"ctrl_barra_del_teclado_numerico", GDK_KEY_KP_Divide, GDK_CONTROL_MASK,
                    [](Workspace& w, WorkspaceView&) { return static_cast<Atajos&>(w).dialogoDeAtajos(); }},
        CasoDeAtajo{"ctrl_k", GDK_KEY_k, GDK_CONTROL_MASK,
                    [](Workspace& w, WorkspaceView&) { return static_cast<Atajos&>(w).aparece("selector-de-tableros"); }},
        CasoDeAtajo{"ctrl_shift_m_sin_chat", GDK_KEY_M, GDK_CONTROL_MASK | GDK_SHIFT_MASK,
                    [](Workspace&, WorkspaceView& v) { return v.controller().chatCerrado; }}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Workspace, ElSelectorDeTablerosLlevaAMiTablero) {
  entrar(1280);
  teclear(GDK_KEY_k, GDK_CONTROL_MASK);
  ASSERT_TRUE(aparece("selector-de-tableros"));
  pulsar("selector-tablero-mio");
  EXPECT_TRUE(aparece("vista-mi-tablero"));
  EXPECT_EQ(vista_->navegacion().seccion(), 1);
  EXPECT_EQ(vista_->navegacion().grupoEnMiTablero.value(), std::nullopt);
  // From the board's own title, a group's board opens inside Mi tablero and
  // becomes the most recent board.
  pulsar("selector-de-tableros-titulo");
  ASSERT_TRUE(aparece("selector-de-tableros"));
  const auto tableros = vista_->navegacion().tablerosDeGrupo();
  ASSERT_FALSE(tableros.empty());
  pulsar("selector-tablero-" + tableros.back().id);
  EXPECT_TRUE(esperarHasta([&] { return vista_->navegacion().grupoEnMiTablero.value() == tableros.back().id; }));
  EXPECT_EQ(TablerosRecientes::instancia().ids().front(), tableros.back().id);
}

TEST_F(Workspace, ElSelectorDeTablerosSeManejaConElTeclado) {
  entrar(1280);
  const auto tableros = vista_->navegacion().tablerosDeGrupo();
  ASSERT_GE(tableros.size(), 2u);
  teclear(GDK_KEY_k, GDK_CONTROL_MASK);
  ASSERT_TRUE(aparece("selector-de-tableros-buscar"));
  auto* buscarTablero = buscarComo<Gtk::Entry>(raiz(), "selector-de-tableros-buscar");
  ASSERT_TRUE(esperarHasta([&] { return buscarTablero->is_focus(); }));
  // Nothing matches: arrows and Enter do nothing, Esc still closes.
  buscarTablero->set_text("ningun tablero asi");
  EXPECT_TRUE(aparece("selector-de-tableros-vacio"));
  tecla(*buscarTablero, GDK_KEY_Down);
  tecla(*buscarTablero, GDK_KEY_Return);
  EXPECT_TRUE(seVe("selector-de-tableros"));
  tecla(*buscarTablero, GDK_KEY_Escape);
  ASSERT_TRUE(esperarHasta([&] { return !seVe("selector-de-tableros"); }));
  EXPECT_EQ(vista_->navegacion().seccion(), 0);
  // A search for the board's name shows that board alone; the arrows stay on it.
  teclear(GDK_KEY_k, GDK_CONTROL_MASK);
  ASSERT_TRUE(aparece("selector-de-tableros-buscar"));
  buscarTablero = buscarComo<Gtk::Entry>(raiz(), "selector-de-tableros-buscar");
  buscarTablero->set_text(tableros[1].name);
  for (unsigned tecla_ : {GDK_KEY_Down, GDK_KEY_Down, GDK_KEY_Up, GDK_KEY_Up}) tecla(*buscarTablero, tecla_);
  tecla(*buscarTablero, GDK_KEY_Return);
  EXPECT_TRUE(esperarHasta([&] { return vista_->navegacion().grupoEnMiTablero.value() == tableros[1].id; }));
}

TEST_F(Workspace, SilenciarMuestraElAvisoCuandoElServidorLoAcepto) {
  entrar(1280);
  const std::string id = ids().front();
  abrirChat(id);
  const bool antes = controller().chatSilenciado(id);
  teclear(GDK_KEY_M, GDK_CONTROL_MASK | GDK_SHIFT_MASK);
  EXPECT_EQ(controller().chatSilenciado(id), !antes);
  // A loaded machine (the sanitized suite runs every test at once) may take
  // seconds to answer: each step waits for itself, long enough, and the
  // toast stays until the test's clock moves.
  Toaster::usarReloj(&clock_);
  struct Devolver {
    ~Devolver() { Toaster::usarReloj(nullptr); }
  } devolver;
  constexpr auto kCargada = std::chrono::seconds(30);
  ASSERT_TRUE(esperarHasta([&] { return pedidos("POST", "/api/chats/" + id + "/mute") == 1; }, kCargada));
  const std::string texto = antes ? "Notificaciones del chat activadas" : "Chat silenciado";
  auto toasts = [&] {
    std::vector<std::string> textos;
    for (Gtk::Widget* w : todos(ventana_.ventana()))
      if (w->get_name() == "toast-titulo") textos.push_back(static_cast<Gtk::Label*>(w)->get_text());
    return textos;
  };
  EXPECT_TRUE(esperarHasta([&] { return toasts() == std::vector<std::string>{texto}; }, kCargada))
      << "toasts: " << ::testing::PrintToString(toasts()) << ", silenciado: " << controller().chatSilenciado(id);
}

TEST_F(Workspace, EscCierraLoDeArribaPrimero) {
  entrar(1280);
  const std::string id = ids().front();
  abrirChat(id);
  ASSERT_TRUE(esperarHasta([&] { return !json::list(controller().activeChat(), "messages").empty(); }));
  controller().setShowRightSidebar(true);
  controller().toggleMessageSelection(json::text(json::list(controller().activeChat(), "messages").back(), "id"));
  ASSERT_EQ(controller().selectedMessageCount(), 1);
  controller().openSearch();
  ASSERT_TRUE(aparece("panel-derecho"));
  // The shortcuts dialog is on top: Esc closes it and nothing else.
  teclear(GDK_KEY_slash, GDK_CONTROL_MASK);
  ASSERT_TRUE(aparece("dialogo-atajos"));
  teclear(GDK_KEY_Escape);
  EXPECT_TRUE(esperarHasta([&] { return buscar(raiz(), "dialogo-atajos") == nullptr; }));
  EXPECT_TRUE(controller().busqueda().abierta());
  teclear(GDK_KEY_Escape);
  EXPECT_FALSE(controller().busqueda().abierta());
  EXPECT_EQ(controller().selectedMessageCount(), 1);
  teclear(GDK_KEY_Escape);
  EXPECT_EQ(controller().selectedMessageCount(), 0);
  teclear(GDK_KEY_Escape);
  EXPECT_TRUE(esperarHasta([&] { return buscar(raiz(), "panel-derecho") == nullptr; }));
  EXPECT_EQ(abierto(), id);
  teclear(GDK_KEY_Escape);
  EXPECT_EQ(abierto(), "");
  EXPECT_TRUE(aparece("vacio-sin-chat-abierto"));
  teclear(GDK_KEY_Escape);
  EXPECT_EQ(abierto(), "");
  EXPECT_TRUE(aparece("vista-workspace"));
}

TEST_F(Workspace, EnElTelefonoEscVuelveUnNivel) {
  entrar(560);
  ASSERT_TRUE(disposicion(pantalla::Disposicion::telefono));
  abrirChat(ids().front());
  EXPECT_TRUE(esperarHasta([&] { return controller().showChatOnMobile(); }));
  teclear(GDK_KEY_Escape);
  EXPECT_TRUE(esperarHasta([&] { return !controller().showChatOnMobile(); }));
}

// The list is as wide as its width says, whatever it shows: a search of one
// long word, the archived chats' note.
TEST_F(Workspace, LaListaNoSeEnsanchaConLoQueMuestra) {
  entrar(1280);
  Gtk::Widget* lista = buscar(raiz(), "chats_list");
  ASSERT_NE(lista, nullptr);
  ASSERT_TRUE(esperarHasta([&] { return lista->get_allocated_width() == 340; }));
  auto* busqueda = buscarComo<Gtk::Entry>(raiz(), "buscar-chat");
  ASSERT_NE(busqueda, nullptr);
  busqueda->set_text(std::string(8001, 'x'));
  ASSERT_TRUE(aparece("vacio-sin-resultados"));
  dejarDibujar();
  EXPECT_EQ(lista->get_allocated_width(), 340);
  busqueda->set_text("");
  controller().setLeftPanelMode("archived");
  ASSERT_TRUE(aparece("nota-archivados"));
  dejarDibujar();
  EXPECT_EQ(lista->get_allocated_width(), 340);
}

TEST_F(Workspace, ElEscritorioNoGuardaLasBarrasDelTelefono) {
  entrar(560);
  ASSERT_TRUE(aparece("fab_new_chat"));
  ventana_.redimensionar(1280, 760);
  ASSERT_TRUE(disposicion(pantalla::Disposicion::escritorio));
  for (Gtk::Widget* widget : alcanzables(raiz()))
    EXPECT_NE(widget->get_name(), "fab_new_chat") << "a screen reader would read the phone's new-chat button too";
  // Nor does the accessibility tree hold it, hidden or not.
  std::function<bool(AtkObject*)> loTiene = [&](AtkObject* objeto) {
    GtkWidget* widget = GTK_IS_ACCESSIBLE(objeto) ? gtk_accessible_get_widget(GTK_ACCESSIBLE(objeto)) : nullptr;
    if (widget != nullptr && std::string_view(gtk_widget_get_name(widget)) == "fab_new_chat") return true;
    for (int i = 0; i < atk_object_get_n_accessible_children(objeto); ++i) {
      AtkObject* hijo = atk_object_ref_accessible_child(objeto, i);
      const bool esta = hijo != nullptr && loTiene(hijo);
      if (hijo != nullptr) g_object_unref(hijo);
      if (esta) return true;
    }
    return false;
  };
  EXPECT_FALSE(loTiene(gtk_widget_get_accessible(GTK_WIDGET(raiz().gobj()))));
  ventana_.redimensionar(560, 760);
  EXPECT_TRUE(aparece("fab_new_chat"));
}

// The phone's chat menu selects the chat's newest message that can be
// selected; a chat without one has no such entry.
TEST_F(Workspace, ElMenuDelChatEnElTelefonoSeleccionaElUltimoMensaje) {
  entrar(560);
  const std::string id = ids().front();
  abrirChat(id);
  ASSERT_TRUE(esperarHasta([&] { return ultimoMensajeSeleccionable(controller().activeChat()).has_value(); }));
  const std::string ultimo = *ultimoMensajeSeleccionable(controller().activeChat());
  // The header that offers it, once the history is in and drawn.
  dejarDibujar();
  pulsar("chat-header-menu");
  ASSERT_TRUE(aparece("chat-menu-seleccionar"));
  EXPECT_EQ(nombreAccesible(*buscar(raiz(), "chat-menu-seleccionar")), "Seleccionar mensajes");
  pulsar("chat-menu-seleccionar");
  EXPECT_TRUE(esperarHasta([&] { return controller().isMessageSelected(ultimo); }));
  EXPECT_EQ(controller().selectedMessageCount(), 1);
}

// The phone's list: "Mi estado" with the user's avatar in the top bar, which
// opens the status picker, and the new-chat button floating over the list's
// corner.
TEST_F(Workspace, LaBarraDeInicioDelTelefonoTieneMiEstadoYElBotonFlotante) {
  entrar(560);
  ASSERT_TRUE(aparece("mi-estado-cabecera"));
  Gtk::Widget& estado = *buscar(raiz(), "mi-estado-cabecera");
  EXPECT_EQ(nombreAccesible(estado), "Mi estado");
  EXPECT_EQ(estado.get_tooltip_text(), "Cambiar mi estado");
  EXPECT_GE(estado.get_allocated_height(), 48);
  // The user's availability comes a moment after the chats, and its name with it.
  ASSERT_TRUE(esperarHasta([&] { return controller().myAvailability().has_value(); }));
  EXPECT_TRUE(aparece("mi-estado-nombre"));
  dejarDibujar();

  ASSERT_TRUE(aparece("fab_new_chat"));
  Gtk::Widget& nuevo = *buscar(raiz(), "fab_new_chat");
  EXPECT_EQ(nombreAccesible(nuevo), "Nuevo chat");
  Gtk::Widget& lista = *buscar(raiz(), "chats_list");
  int x = 0, y = 0;
  ASSERT_TRUE(nuevo.translate_coordinates(lista, 0, 0, x, y));
  EXPECT_GT(x, lista.get_allocated_width() / 2) << "on the list's right";
  EXPECT_GT(y, lista.get_allocated_height() / 2) << "over the list, near its bottom";

  pulsar("mi-estado-cabecera");
  EXPECT_TRUE(aparece("estado-crear")) << "the status picker";
}

TEST_F(Workspace, EnLaTabletaElChatLlevaLaCabeceraDelTelefono) {
  entrar(800);
  abrirChat(ids().front());
  EXPECT_TRUE(esperarHasta([&] { return seVe("chat-header-atras"); }));
  EXPECT_FALSE(seVe("chat-header-buscar")) << "the desktop header's search button";
}

// Across the breakpoint and back the open chat keeps the header it had (a
// layout change puts the kept one in again, never two in the window), and
// another chat shows in that same header.
TEST_F(Workspace, LaCabeceraVuelveConElAnchoYMuestraOtroChatEnSuLugar) {
  entrar(1280);
  const std::vector<std::string> chats = ids();
  ASSERT_GE(chats.size(), 2u);
  abrirChat(chats[0]);
  ASSERT_TRUE(esperarHasta([&] { return seVe("chat-header-buscar"); }));
  Gtk::Widget* cabecera = buscar(raiz(), "chat-header");
  ASSERT_NE(cabecera, nullptr);
  static const char kMarca[] = "cabecera-vista-antes";
  g_object_set_data(G_OBJECT(cabecera->gobj()), kMarca, const_cast<char*>(kMarca));
  auto marcada = [&] {
    Gtk::Widget* ahora = buscar(raiz(), "chat-header");
    return ahora != nullptr && g_object_get_data(G_OBJECT(ahora->gobj()), kMarca) != nullptr;
  };
  // The other layout's header waits aside, out of screen readers' reach.
  auto cabecerasEnLaVentana = [&] {
    const std::vector<Gtk::Widget*> widgets = alcanzables(raiz());
    return std::count_if(widgets.begin(), widgets.end(), [](Gtk::Widget* w) { return w->get_name() == "chat-header"; });
  };

  ventana_.redimensionar(800, 760);
  ASSERT_TRUE(disposicion(pantalla::Disposicion::tablet));
  ASSERT_TRUE(esperarHasta([&] { return seVe("chat-header-atras"); }));
  EXPECT_FALSE(marcada()) << "the tablet shows the phone's header";
  EXPECT_EQ(cabecerasEnLaVentana(), 1);
  ventana_.redimensionar(1280, 760);
  ASSERT_TRUE(disposicion(pantalla::Disposicion::escritorio));
  ASSERT_TRUE(esperarHasta([&] { return seVe("chat-header-buscar"); }));
  EXPECT_TRUE(marcada()) << "the desktop's header came back, not a new one";
  EXPECT_EQ(cabecerasEnLaVentana(), 1);

  abrirChat(chats[1]);
  EXPECT_TRUE(esperarHasta([&] {
    Gtk::Widget* titulo = buscar(raiz(), "chat-header-titulo");
    return titulo != nullptr && titulo->get_mapped() && nombreAccesible(*titulo) == controller().chatNameById(chats[1]);
  }));
  EXPECT_TRUE(marcada());
  EXPECT_EQ(cabecerasEnLaVentana(), 1);
}

TEST_F(Workspace, UnChatCerradoConEscQueLlegaAlTelefonoTieneSuCabecera) {
  entrar(1280);
  abrirChat(ids().front());
  teclear(GDK_KEY_Escape);
  ASSERT_EQ(abierto(), "");
  ventana_.redimensionar(560, 760);
  ASSERT_TRUE(disposicion(pantalla::Disposicion::telefono));
  ASSERT_TRUE(controller().showChatOnMobile()) << "the phone lands on the chat's level";
  EXPECT_TRUE(esperarHasta([&] { return seVe("chat-header-atras"); }));
}

TEST_F(Workspace, VolverAlFrenteRefrescaLosChatsYPerderElFocoNo) {
  entrar(1280);
  ASSERT_TRUE(esperarHasta([&] { return controller().chatsListos(); }));
  dejarDibujar();
  const std::size_t antes = pedidos("GET", "/api/chats");
  vista_->alCambiarCicloDeVida(pantalla::EstadoDeLaApp::inactive);
  dejarDibujar();
  EXPECT_EQ(pedidos("GET", "/api/chats"), antes);
  vista_->alCambiarCicloDeVida(pantalla::EstadoDeLaApp::hidden);
  vista_->alCambiarCicloDeVida(pantalla::EstadoDeLaApp::resumed);
  EXPECT_TRUE(esperarHasta([&] { return pedidos("GET", "/api/chats") == antes + 1; }));
}

TEST_F(Workspace, LaCabeceraDelChatAbiertoLoNombraYAbreSuBusqueda) {
  entrar(1280);
  const std::string id = ids().front();
  abrirChat(id);
  ASSERT_TRUE(aparece("chat-header-titulo"));
  EXPECT_EQ(nombreAccesible(*buscar(raiz(), "chat-header-titulo")), controller().chatNameById(id));
  pulsar("chat-header-buscar");
  EXPECT_TRUE(controller().busqueda().abierta());
}

TEST_F(Workspace, ElCompositorDelChatAbiertoEnviaConEnter) {
  entrar(1280);
  abrirChat(ids().front());
  auto* campo = buscarComo<Gtk::TextView>(raiz(), "campo-de-texto");
  ASSERT_NE(campo, nullptr);
  ASSERT_TRUE(esperarVisible(*campo));
  campo->get_buffer()->set_text("Hola desde la computadora");
  campo->grab_focus();
  tecla(*campo, GDK_KEY_Return);
  // The text goes out on the socket and lands on the server.
  const std::string chat = ids().front();
  ASSERT_TRUE(esperarHasta([&] {
    for (const Json& mensaje : server_.workspace().messages[chat])
      if (json::text(mensaje, "text") == "Hola desde la computadora") return true;
    return false;
  }));
  EXPECT_EQ(campo->get_buffer()->get_text(), "");
}

// Typed as the keyboard types: key events through the window to whatever
// has the focus.
void teclearTexto(Gtk::Widget& enLaVentana, const std::string& texto) {
  for (const gunichar letra : Glib::ustring(texto)) tecla(enLaVentana, gdk_unicode_to_keyval(letra));
}

TEST_F(Workspace, CadaChatGuardaLoEscritoYSuCompositorTomaElFocoAlAbrirlo) {
  entrar(1280);
  const std::string a = "c-lucia", b = "c-martin";
  auto* campo = buscarComo<Gtk::TextView>(raiz(), "campo-de-texto");
  ASSERT_NE(campo, nullptr);
  auto enfocado = [&] { return ventana_.ventana().get_focus() == campo && campo->get_mapped(); };
  auto texto = [&] { return campo->get_buffer()->get_text().raw(); };

  pulsar("fila-chat-" + a);
  ASSERT_TRUE(esperarHasta(enfocado)) << "the composer takes the focus when a row opens its chat";
  teclearTexto(*vista_, "hola");
  ASSERT_EQ(texto(), "hola");

  pulsar("fila-chat-" + b);
  ASSERT_TRUE(esperarHasta([&] { return abierto() == b && enfocado(); }));
  EXPECT_EQ(texto(), "") << "the other chat's text stayed with it";
  teclearTexto(*vista_, "chau");
  tecla(*vista_, GDK_KEY_Return);
  EXPECT_TRUE(esperarHasta([&] {
    for (const Json& mensaje : server_.workspace().messages[b])
      if (json::text(mensaje, "text") == "chau") return true;
    return false;
  }));
  for (const Json& mensaje : server_.workspace().messages[a]) EXPECT_NE(json::text(mensaje, "text"), "hola");

  pulsar("fila-chat-" + a);
  ASSERT_TRUE(esperarHasta([&] { return abierto() == a && enfocado(); }));
  EXPECT_EQ(texto(), "hola");
  auto buffer = campo->get_buffer();
  EXPECT_EQ(buffer->get_insert()->get_iter().get_offset(), buffer->end().get_offset()) << "the cursor at its end";
  pulsar("fila-chat-" + b);
  ASSERT_TRUE(esperarHasta([&] { return abierto() == b; }));
  EXPECT_EQ(texto(), "") << "the sent text left nothing behind";
}

TEST_F(Workspace, LoEscritoElFocoYElMensajeALaVistaSobrevivenAlCambioDeDisposicion) {
  // A history long enough to scroll, with texts that wrap otherwise at each
  // width.
  auto& historia = server_.workspace().messages["c-lucia"];
  const std::int64_t ultimo = json::optionalInteger(historia.back(), "createdAtMs").value_or(clock_.nowMs());
  for (int i = 1; i <= 40; ++i)
    historia.push_back({{"id", "m-lucia-largo-" + std::to_string(i)}, {"sender", "Lucía"}, {"senderId", "u-lucia"},
                        {"text", "Mensaje " + std::to_string(i) + " con un texto largo que ocupa más de una línea "
                                 "cuando la columna del chat se angosta, y menos cuando se ensancha otra vez."},
                        {"type", "user"}, {"createdAtMs", ultimo + i * 60'000}, {"isMe", false}});
  entrar(1280);
  auto* campo = buscarComo<Gtk::TextView>(raiz(), "campo-de-texto");
  ASSERT_NE(campo, nullptr);
  pulsar("fila-chat-c-lucia");
  ASSERT_TRUE(esperarHasta([&] { return ventana_.ventana().get_focus() == campo && campo->get_mapped(); }));
  teclearTexto(*vista_, "a medio escribir");
  ListaBajoDemanda& lista = vista_->paneles().feed().lista();
  feed::PosicionDeDesplazamiento& posicion = vista_->paneles().feed().posicion();
  // Up from the newest message, off the edge the feed would follow.
  ASSERT_TRUE(esperarHasta([&] {
    dejarDibujar();
    if (posicion.adjunta() && posicion.maximo() > posicion.minimo() + 900) posicion.saltarA(posicion.minimo() + 600);
    return posicion.desplazamiento() > posicion.minimo() + 500;
  }));
  dejarDibujar();
  // The reader's eye rests at the feed's bottom edge.
  auto alPie = [&] { return lista.claveEn(lista.get_vadjustment()->get_page_size() - 1); };
  auto aLaVista = [&](const std::string& clave) {
    const double alto = lista.get_vadjustment()->get_page_size();
    for (double y = 0; y < alto; y += 8)
      if (lista.claveEn(y) == clave) return true;
    return false;
  };
  const std::optional<std::string> ancla = alPie();
  ASSERT_TRUE(ancla.has_value());

  for (const auto& [ancho, esperada] : {std::pair{880, pantalla::Disposicion::tablet},
                                        std::pair{1280, pantalla::Disposicion::escritorio}}) {
    ventana_.redimensionar(ancho, 760);
    ASSERT_TRUE(disposicion(esperada));
    ASSERT_TRUE(esperarHasta([&] { return campo->get_mapped(); }));
    dejarDibujar();
    EXPECT_EQ(campo->get_buffer()->get_text().raw(), "a medio escribir") << ancho << " px";
    EXPECT_EQ(ventana_.ventana().get_focus(), campo) << ancho << " px";
    EXPECT_TRUE(aLaVista(*ancla)) << "the message the reader was at stays in view at " << ancho << " px";
    EXPECT_GT(posicion.desplazamiento(), posicion.minimo() + 100) << "not back at the newest message";
  }
  EXPECT_EQ(alPie(), ancla) << "back at its width, the feed rests where it was";
}

TEST_F(Workspace, ElChatEnSuMensajeMasNuevoSigueAhiAlCambiarDeDisposicion) {
  entrar(1280);
  pulsar("fila-chat-c-lucia");
  ASSERT_TRUE(esperarHasta([&] { return abierto() == "c-lucia"; }));
  ListaBajoDemanda& lista = vista_->paneles().feed().lista();
  auto alFondo = [&] {
    auto ajuste = lista.get_vadjustment();
    return lista.get_mapped() && ajuste->get_value() + ajuste->get_page_size() >= ajuste->get_upper() - 1;
  };
  ASSERT_TRUE(esperarHasta([&] {
    dejarDibujar();
    return alFondo();
  }));
  for (const auto& [ancho, esperada] : {std::pair{560, pantalla::Disposicion::telefono},
                                        std::pair{880, pantalla::Disposicion::tablet},
                                        std::pair{1280, pantalla::Disposicion::escritorio}}) {
    ventana_.redimensionar(ancho, 760);
    ASSERT_TRUE(disposicion(esperada));
    dejarDibujar();
    dejarDibujar();
    EXPECT_TRUE(alFondo()) << "the newest message stays whole in view at " << ancho << " px";
  }
}

TEST_F(Workspace, ElChatPropioNoHeredaLoEscritoEnOtroChat) {
  entrar(1280);
  auto* campo = buscarComo<Gtk::TextView>(raiz(), "campo-de-texto");
  ASSERT_NE(campo, nullptr);
  auto texto = [&] { return campo->get_buffer()->get_text().raw(); };
  pulsar("fila-chat-c-lucia");
  ASSERT_TRUE(esperarHasta([&] { return ventana_.ventana().get_focus() == campo; }));
  teclearTexto(*vista_, "hola");
  // "Enviarme un mensaje" in the new-chat panel: the controller opens that chat.
  teclear(GDK_KEY_n, GDK_CONTROL_MASK);
  ASSERT_TRUE(pulsarCuandoEste([&] { return controlLlamado(raiz(), "Enviarme un mensaje"); }));
  ASSERT_TRUE(esperarHasta([&] { return json::flag(controller().activeChat(), "isSelf") && texto().empty(); }))
      << texto();
  pulsar("fila-chat-c-lucia");
  EXPECT_TRUE(esperarHasta([&] { return abierto() == "c-lucia" && texto() == "hola"; })) << texto();
}

TEST_F(Workspace, LosArchivosSoltadosSeMandanComoAdjuntos) {
  entrar(1280);
  abrirChat(ids().front());
  const std::filesystem::path chico = dir_ / "minuta.txt";
  const std::filesystem::path grande = dir_ / "planos.pdf";
  std::ofstream(chico) << std::string(1536, 'a');
  std::ofstream(grande) << std::string(4096, 'x');
  controller().maxUploadBytes = 2048;
  ASSERT_TRUE(esperarHasta([&] { return seVe("columna-del-chat"); }));
  const std::size_t antes = json::list(controller().activeChat(), "messages").size();
  vista_->alSoltarArchivos({chico, grande, dir_ / "no-existe.txt"});
  esperarHasta([&] { return json::list(controller().activeChat(), "messages").size() == antes + 2; });
  ASSERT_EQ(json::list(controller().activeChat(), "messages").size(), antes + 2);
  const Json& mensajes = json::list(controller().activeChat(), "messages");
  EXPECT_EQ(json::text(mensajes[antes], "text"), "minuta.txt");
  EXPECT_EQ(json::text(mensajes[antes], "type"), "file");
  // Its weight reads as a file picked from the attach menu reads.
  EXPECT_EQ(json::text(mensajes[antes], "size"), "1.5 KB");
  // Past the server's limit the file stays as a failed message, never sent.
  EXPECT_EQ(json::text(mensajes[antes + 1], "text"), "planos.pdf");
  EXPECT_EQ(json::text(mensajes[antes + 1], "status"), "failed");
}

// A file dropped on the open chat takes the composer's attachment step, as
// the drop card promises: a photo is previewed first, a document goes as a
// file, and one past the server's limit is told and never uploaded.
struct CasoDeSoltado {
  const char* nombre;
  const char* archivo;    // made in the temp folder
  std::size_t bytes;      // 0: a small PNG
  bool abreElDialogo;     // the send-image dialog
  const char* subido;     // the uploaded file's name, none when nothing goes up
  const char* aviso;      // part of the toast's title, none without a toast
};

class Soltados : public Workspace, public ::testing::WithParamInterface<CasoDeSoltado> {};

TEST_P(Soltados, ElArchivoSoltadoTomaElPasoDelCompositor) {
  const CasoDeSoltado& caso = GetParam();
  entrar(1280);
  abrirChat(ids().front());
  controller().maxUploadBytes = 1024;
  const std::filesystem::path ruta = dir_ / caso.archivo;
  if (caso.bytes == 0) Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, 4, 4)->save(ruta.string(), "png");
  else std::ofstream(ruta, std::ios::binary) << std::string(caso.bytes, 'x');
  ZonaParaSoltar* zona = nullptr;
  ASSERT_TRUE(esperarHasta([&] {
    zona = buscarComo<ZonaParaSoltar>(raiz(), "zona-para-soltar-capa");
    return zona != nullptr && zona->get_mapped();
  }));
  zona->recibirUris({Glib::filename_to_uri(ruta.string())});

  if (caso.abreElDialogo) EXPECT_TRUE(aparece("enviar-imagen"));
  if (caso.subido) {
    ASSERT_TRUE(esperarHasta([&] { return !server_.workspace().uploads.empty(); }));
    EXPECT_EQ(server_.workspace().uploads.back().fileName, caso.subido);
    EXPECT_EQ(json::text(json::list(controller().activeChat(), "messages").back(), "type"), "file");
  }
  if (caso.aviso) {
    EXPECT_TRUE(esperarHasta([&] { return textoDe("toast-titulo").find(caso.aviso) != std::string::npos; }))
        << textoDe("toast-titulo");
    EXPECT_EQ(json::text(json::list(controller().activeChat(), "messages").back(), "status"), "failed");
  }
  dejarDibujar();
  if (!caso.subido) EXPECT_TRUE(server_.workspace().uploads.empty());
  if (!caso.abreElDialogo) EXPECT_EQ(buscar(raiz(), "enviar-imagen"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Soltados,
    ::testing::Values(CasoDeSoltado{"UnaFotoAbreElDialogoDeEnviarImagen", "foto.png", 0, true, nullptr, nullptr},
                      CasoDeSoltado{"UnDocumentoSeMandaComoArchivo", "informe.pdf", 300, false, "informe.pdf",
                                    nullptr},
                      CasoDeSoltado{"UnoDeMasSeAvisaYNoSeSube", "planos.zip", 4096, false, nullptr,
                                    "supera el máximo de 1 KB"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Workspace, ElPieDeLaConfiguracionMuestraLaVersionYLaCompilacion) {
  entrar();
  vista_->navegacion().abrirConfiguracion();
  EXPECT_TRUE(esperarHasta([&] {
    const std::string linea = textoDe("version-numero");
    return linea.starts_with("v") && linea.ends_with(")") && linea.find(" (") != std::string::npos;
  })) << textoDe("version-numero");
}

// A receipt changes only a message's ticks: the open chat's bubble follows it.
TEST_F(Workspace, UnAcuseDeLecturaCambiaLosTildesDelChatAbierto) {
  entrar();
  abrirChat("c-lucia");
  ASSERT_TRUE(esperarHasta([&] { return controller().isConnected; }));
  fake::FakeEvents eventos(server_);
  const std::string id = json::text(eventos.publicarMensaje("c-lucia", fake::FakeWorkspace::kMainUserId,
                                                            Json{{"text", "¿lo viste?"}}),
                                    "id");
  auto tilde = [&]() -> std::optional<feed::TickDeEstado> {
    vista_->paneles().feed().lista().actualizar();
    Gtk::Widget* fila = vista_->paneles().feed().lista().filaDe(id);
    auto* pie = fila ? dynamic_cast<PieDibujado*>(buscar(*fila, "pie-de-burbuja")) : nullptr;
    return pie ? pie->vista().tick : std::nullopt;
  };
  ASSERT_TRUE(esperarHasta([&] { return tilde().has_value(); }));
  EXPECT_NE(tilde()->color, feed::ColorDeTick::azulLegible);
  eventos.acusar("c-lucia", {id}, "read");
  EXPECT_TRUE(esperarHasta([&] { return tilde() && tilde()->color == feed::ColorDeTick::azulLegible; }));
}

// Changes the controller tells with a full notification reach the open
// chat's bubbles too: a message deleted for everyone loses its text, and a
// starred one shows its flower and its menu offers to unstar it.
TEST_F(Workspace, UnBorradoParaTodosYUnaEstrellaLleganALaBurbujaDelChatAbierto) {
  entrar();
  abrirChat("c-lucia");
  ASSERT_TRUE(esperarHasta([&] { return controller().isConnected; }));
  fake::FakeEvents eventos(server_);
  const std::string borrado =
      json::text(eventos.publicarMensaje("c-lucia", "u-lucia", Json{{"text", "esto se borra"}}), "id");
  const std::string destacado =
      json::text(eventos.publicarMensaje("c-lucia", "u-lucia", Json{{"text", "esto se destaca"}}), "id");
  ChatFeed& feed = vista_->paneles().feed();
  auto fila = [&](const std::string& id) -> Gtk::Widget* {
    feed.lista().actualizar();
    return feed.lista().filaDe(id);
  };
  auto dice = [&](const std::string& id, const std::string& texto) {
    Gtk::Widget* w = fila(id);
    if (!w) return false;
    for (Gtk::Widget* hijo : todos(*w)) {
      auto* label = dynamic_cast<Gtk::Label*>(hijo);
      if (label && label->get_text() == texto) return true;
    }
    return false;
  };
  ASSERT_TRUE(esperarHasta([&] { return dice(borrado, "esto se borra") && dice(destacado, "esto se destaca"); }));

  eventos.borrarMensaje("c-lucia", borrado);
  EXPECT_TRUE(esperarHasta([&] { return dice(borrado, "Se eliminó este mensaje"); }));
  EXPECT_FALSE(dice(borrado, "esto se borra"));

  Json mapa;
  for (const Json& m : json::list(controller().activeChat(), "messages"))
    if (json::text(m, "id") == destacado) mapa = m;
  spawn([](WorkspaceController& c, Json m) -> Task<> { co_await c.alternarDestacado("c-lucia", std::move(m)); }(
            controller(), mapa),
        "[prueba] ");
  ASSERT_TRUE(esperarHasta([&] {
    auto* pie = fila(destacado) ? dynamic_cast<PieDibujado*>(buscar(*fila(destacado), "pie-de-burbuja")) : nullptr;
    return pie && pie->vista().destacado;
  }));
  // A right click on its words, once its rebuilt row is laid out.
  ASSERT_TRUE(pulsarCuandoEste(
      [&]() -> Gtk::Widget* { return fila(destacado) ? buscar(*fila(destacado), "texto-de-mensaje") : nullptr; },
      nullptr, 3));
  ASSERT_TRUE(aparece("menu-mensaje-destacar"));
  EXPECT_EQ(nombreAccesible(*buscar(raiz(), "menu-mensaje-destacar")), "Quitar destacado");
}

TEST_F(Workspace, LaSesionRevocadaVuelveALaBienvenida) {
  entrar(1280);
  server_.workspace().revokeToken(*session_.token());
  controller().onSesionPerdida();
  EXPECT_TRUE(aparece("pantalla-bienvenida"));
  EXPECT_EQ(buscar(raiz(), "vista-workspace"), nullptr);
}

TEST_F(Workspace, LaSesionRechazadaAlEntrarVuelveALaBienvenida) {
  ASSERT_TRUE(iniciarSesion());
  server_.workspace().revokeToken(*session_.token());
  abrir();
  EXPECT_TRUE(aparece("pantalla-bienvenida"));
}

// The overview's sections: the desktop's "Mi tablero" and "Equipo" beside
// the rail, and the phone's bottom bar at 560 pixels leading to the
// personal board (by state, as the fake server serves it) under its "+".
class Resumen : public Workspace {
 protected:
  std::string texto(std::string_view nombre) {
    auto* etiqueta = buscarComo<Gtk::Label>(raiz(), nombre);
    return etiqueta ? std::string(etiqueta->get_text()) : "";
  }
  // A row of one of the user's tasks, once the overview loaded them.
  bool muestraUnaTarea() {
    return esperarHasta([&] {
      for (const MobileTask& tarea : vista_->resumen().tasks())
        if (buscar(raiz(), "task-" + tarea.id)) return true;
      return false;
    });
  }
};

TEST_F(Resumen, TheDesktopShowsBothSectionsWithTheirHeaders) {
  entrar(1280);
  pulsar("riel-mi-tablero");
  ASSERT_TRUE(aparece("resumen-escritorio-mi-tablero"));
  EXPECT_TRUE(aparece(kTituloDelTablero));
  EXPECT_TRUE(aparece("mi-tablero-nueva-tarea"));
  EXPECT_TRUE(aparece("resumen-actualizar"));
  ASSERT_TRUE(muestraUnaTarea());
  const auto& tareas = vista_->resumen().tasks();
  const long abiertas = std::count_if(tareas.begin(), tareas.end(),
                                      [](const MobileTask& t) { return t.workflowState != TaskWorkflow::completed; });
  EXPECT_TRUE(esperarHasta([&] {
    return texto("selector-de-tableros-abiertas") == (abiertas == 1 ? std::string("1 tuya abierta")
                                                      : std::to_string(abiertas) + " tuyas abiertas");
  })) << texto("selector-de-tableros-abiertas");
  EXPECT_TRUE(aparece("mi-tablero-tablero-por-estado"));

  pulsar("riel-equipo");
  ASSERT_TRUE(aparece("resumen-escritorio-estado"));
  EXPECT_TRUE(esperarHasta([&] { return texto("resumen-titulo") == "Equipo"; })) << texto("resumen-titulo");
  EXPECT_EQ(buscar(raiz(), "mi-tablero-nueva-tarea"), nullptr);
}

TEST_F(Resumen, ThePhonesBottomBarLeadsToThePersonalBoard) {
  entrar(560);
  ASSERT_TRUE(aparece("navegacion-inicio"));
  auto* chats = buscarComo<Gtk::Button>(raiz(), "inicio-chats");
  ASSERT_NE(chats, nullptr);
  // The count follows the chat list, which may still be arriving.
  EXPECT_TRUE(esperarHasta([&] {
    const int sinLeer = vista_->controller().chatsSinLeerParaAvisar();
    return std::string(chats->get_tooltip_text()) ==
           (sinLeer < 1 ? std::string("Chats") : "Chats, " + std::to_string(sinLeer) + " sin leer");
  })) << chats->get_tooltip_text();
  // The phone's levels settle before the bar takes a click.
  ASSERT_TRUE(esperarCuadro(*buscar(raiz(), "navegacion-inicio")));
  pulsar("inicio-mi-tablero");
  ASSERT_TRUE(aparece("inicio-mi-tablero-cuerpo"));
  EXPECT_TRUE(aparece("mi-tablero-por-estado-movil"));
  EXPECT_TRUE(aparece("mi-tablero-nueva-tarea"));
  ASSERT_TRUE(muestraUnaTarea());
  // The organisation has teams: the third section is "Equipo".
  auto* equipo = buscar(raiz(), "inicio-equipo");
  ASSERT_NE(equipo, nullptr);
  auto rotulo = [&] {
    for (Gtk::Widget* w : todos(*equipo))
      if (auto* l = dynamic_cast<Gtk::Label*>(w)) return std::string(l->get_text());
    return std::string();
  };
  EXPECT_TRUE(esperarHasta([&] { return rotulo() == "Equipo"; })) << rotulo();
  EXPECT_TRUE(aparece("navegacion-inicio"));
}

TEST_F(Resumen, DespuesDeSerAnchaLaBarraDelTelefonoLlevaALasSecciones) {
  entrar(1280);
  ASSERT_TRUE(aparece("desktop-chats"));
  ventana_.redimensionar(560, 760);
  ASSERT_TRUE(aparece("navegacion-inicio"));
  ASSERT_TRUE(esperarCuadro(*buscar(raiz(), "navegacion-inicio")));
  pulsar("inicio-equipo");
  EXPECT_TRUE(aparece("inicio-estado"));
  pulsar("inicio-mi-tablero");
  EXPECT_TRUE(aparece("inicio-mi-tablero-cuerpo"));
}

// A task of "Mi tablero" opens as inside its group: the group's task page
// over the overview with the group's chat active for it, and once closed the
// chat the user had is the open one again, the section unchanged.
TEST_F(Resumen, UnaTareaDeMiTableroSeAbreEnSuGrupoYDejaElChatComoEstaba) {
  entrar(1280);
  abrirChat("c-lucia");
  pulsar("riel-mi-tablero");
  ASSERT_TRUE(muestraUnaTarea());
  ASSERT_TRUE(aparece("task-t-102"));
  auto* tarjeta = buscar(*buscar(raiz(), "task-t-102"), "tarjeta-de-tarea");
  ASSERT_NE(tarjeta, nullptr);
  ASSERT_TRUE(esperarVisible(*tarjeta));
  clic(*tarjeta);
  ASSERT_TRUE(aparece("detalle-de-tarea"));
  EXPECT_EQ(abierto(), "c-producto");
  EXPECT_EQ(buscar(raiz(), "pagina-de-tarea-del-resumen"), nullptr) << "not the overview's own page";
  pulsar("ticket-cerrar");
  EXPECT_TRUE(esperarHasta([&] { return buscar(raiz(), "detalle-de-tarea") == nullptr; }));
  EXPECT_TRUE(esperarHasta([&] { return abierto() == "c-lucia"; })) << abierto();
  EXPECT_EQ(vista_->navegacion().seccion(), 1);
}

// A group chosen in the board switcher shows its own board in "Mi tablero"
// although another chat was open: its chat opens behind it.
TEST_F(Resumen, ElTableroDeUnGrupoQueNoEraElChatAbiertoSeVeEnMiTablero) {
  entrar(1280);
  abrirChat("c-lucia");
  vista_->navegacion().irATablero("c-producto");
  ASSERT_TRUE(aparece("tablero-embebido-c-producto"));
  ASSERT_TRUE(aparece("tablero-de-c-producto"));
  EXPECT_EQ(abierto(), "c-producto");
  EXPECT_TRUE(esperarHasta([&] { return buscar(*buscar(raiz(), "tablero-de-c-producto"), "board-card-t-101"); }))
      << "the group's own tasks";
  EXPECT_EQ(vista_->navegacion().seccion(), 1);
  auto titulo = [&] {
    Gtk::Widget* boton = buscar(*buscar(raiz(), "tablero-embebido-c-producto"), "selector-de-tableros-titulo");
    return boton ? nombreAccesible(*boton) : std::string();
  };
  EXPECT_TRUE(esperarHasta([&] { return titulo() == "Cambiar de tablero. Ahora: Tablero de Equipo de producto"; }))
      << titulo();
  EXPECT_TRUE(esperarHasta([&] { return texto("selector-de-tableros-abiertas") == "3 abiertas"; }))
      << texto("selector-de-tableros-abiertas");
  EXPECT_EQ(buscar(raiz(), "mi-tablero-nueva-tarea"), nullptr) << "the group's board carries the header";
  retratar(raiz(), "mi-tablero-con-el-tablero-de-un-grupo.png");
  // Another chat made the open one meanwhile: the board waits and opens its
  // group's chat again, rather than show that chat's tasks.
  controller().selectChat("c-lucia");
  EXPECT_EQ(buscar(raiz(), "tablero-de-c-producto"), nullptr);
  EXPECT_NE(buscar(raiz(), "tablero-embebido-esperando"), nullptr);
  EXPECT_TRUE(esperarHasta([&] { return abierto() == "c-producto"; })) << abierto();
  EXPECT_TRUE(aparece("tablero-de-c-producto"));
  // Back to the user's own board.
  vista_->navegacion().irATablero(std::nullopt);
  EXPECT_TRUE(esperarHasta([&] { return buscar(raiz(), "tablero-embebido-c-producto") == nullptr; }));
  EXPECT_TRUE(aparece("mi-tablero-nueva-tarea"));
}

}  // namespace
}  // namespace zavilo::testing
