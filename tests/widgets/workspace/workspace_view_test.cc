// The workspace screen on the application's root over the fake server on
// loopback: its three layouts by width, the panes' dividers kept in the
// preferences, every shortcut, Esc one step at a time and the way out when
// the session is lost; the overview's sections on the desktop and the phone.

#include "widgets/workspace/workspace_fixture.h"

namespace zavilo::testing {
namespace {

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

// The feed and the composer wait for the first layout that shows the chat
// column: the wide layouts with no chat open never show it, the phone's
// levels hold it from the start.
struct CasoDeColumna {
  const char* nombre;
  int ancho;
  bool hechaAlEntrar;
};

class ColumnaAlEntrar : public Workspace, public ::testing::WithParamInterface<CasoDeColumna> {};

TEST_P(ColumnaAlEntrar, LaColumnaSeHaceConElPrimerChatALaVista) {
  const CasoDeColumna caso = GetParam();
  entrar(caso.ancho);
  ASSERT_EQ(abierto(), "");
  EXPECT_EQ(vista_->columnaDelChat().hechas() != nullptr, caso.hechaAlEntrar);
  EXPECT_EQ(buscar(raiz(), "campo-de-texto") != nullptr, caso.hechaAlEntrar);
  abrirChat(ids().front());
  // Made, the parts stand in the column, on screen in the order of the
  // column's boxes.
  ASSERT_TRUE(esperarHasta([&] { return seVe("campo-de-texto") && seVe("columna-del-chat"); }));
  ASSERT_NE(vista_->columnaDelChat().hechas(), nullptr);
  Gtk::Widget* columna = buscar(raiz(), "columna-del-chat");
  PartesDeLaColumna& partes = *vista_->columnaDelChat().hechas();
  EXPECT_TRUE(partes.feed.is_ancestor(*columna));
  EXPECT_TRUE(partes.compositor.is_ancestor(*columna));
  EXPECT_TRUE(partes.feed.get_mapped());
  EXPECT_EQ(nombreAccesible(partes.feed.lista()), "Mensajes");
  const std::vector<Gtk::Widget*> hijos = static_cast<Gtk::Box*>(columna)->get_children();
  ASSERT_EQ(hijos.size(), 4u);
  EXPECT_EQ(hijos[0]->get_name(), "cabecera-del-chat");
  EXPECT_EQ(hijos[1]->get_name(), "barras-del-chat");
  EXPECT_EQ(hijos[2], &partes.feed);
  EXPECT_EQ(hijos[3]->get_name(), "ranura-del-composer");
  // The wallpaper and the drop zone wrap it.
  EXPECT_TRUE(columna->is_ancestor(partes.montaje.zonaParaSoltar()));
}

INSTANTIATE_TEST_SUITE_P(Anchos, ColumnaAlEntrar,
                         ::testing::Values(CasoDeColumna{"computadora", 1280, false},
                                           CasoDeColumna{"tablet", 800, false},
                                           CasoDeColumna{"telefono", 560, true}),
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
  // A loaded machine (the sanitized suite runs every test at once) may take
  // seconds to answer: each step waits for itself, long enough, and the
  // toast stays until the test's clock moves (set before the key, since the
  // answer may come at any turn after it).
  Toaster::usarReloj(&clock_);
  struct Devolver {
    ~Devolver() { Toaster::usarReloj(nullptr); }
  } devolver;
  teclear(GDK_KEY_M, GDK_CONTROL_MASK | GDK_SHIFT_MASK);
  EXPECT_EQ(controller().chatSilenciado(id), !antes);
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
    vista_->columnaDelChat().partes().feed.lista().actualizar();
    Gtk::Widget* fila = vista_->columnaDelChat().partes().feed.lista().filaDe(id);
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
  ChatFeed& feed = vista_->columnaDelChat().partes().feed;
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
