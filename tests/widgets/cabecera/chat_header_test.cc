// The open chat's headers over a controller loaded from the fake server with
// its real socket: what they show, what follows typing and presence alone,
// and what the phone menu does.

#include "features/workspace/presentation/widgets/cabecera/chat_header.h"

#include <gtest/gtest.h>
#include <gtkmm/label.h>

#include "core/desktop/portapapeles.h"
#include "core/navegacion/navegador.h"
#include "core/widgets/escucha_fina.h"
#include "core/widgets/toaster.h"
#include "unit/realtime_events/espacio_de_prueba.h"
#include "widget_support/arnes.h"

namespace zavilo::testing {
namespace {

// The clipboard as a list of what was copied.
struct PortapapelesAnotado : Portapapeles {
  // Appends on each copy, so the size tells how many copies happened and not just the last text.
  std::vector<std::string> textos;
  void setText(const std::string& text) override { textos.push_back(text); }
  // Both reads give nullopt even after a setText, so copies are checked through textos and not by
  // reading them back.
  Task<std::optional<std::string>> readText() override { co_return std::nullopt; }
  Task<std::optional<std::string>> readImage() override { co_return std::nullopt; }
};

// Holds a connected controller and a window whose navigator first shows a placeholder page;
// mostrar then swaps in the header under test. ConGtk is the first base, so it is fully built
// before EspacioDePrueba and before ventana_.
class Cabecera : public ConGtk, public EspacioDePrueba {
 protected:
  Cabecera() {
    Toaster::usarReloj(&clock);
    usarPortapapeles(&portapapeles_);
    controller = crear(/*socketReal=*/true);
    cargar(*controller);
    // The typing and presence tests push events from the server, so the controller has to be
    // connected before a test body starts. EXPECT is used because ASSERT cannot return from a
    // constructor.
    EXPECT_TRUE(pumpUntil([&] { return controller->isConnected; }));
    navegador_ = Gtk::make_managed<Navegador>();
    navegador_->ponerRaiz(*Gtk::make_managed<Gtk::Label>("chat"));
    ventana_.mostrar(*navegador_);
  }
  // The toaster and the clipboard slot keep pointers to objects of this fixture, which die after
  // this body. Both are cleared here, and the toast is hidden while its clock is still set.
  ~Cabecera() override {
    Toaster::ocultar();
    Toaster::usarReloj(nullptr);
    usarPortapapeles(nullptr);
  }

  // Opens chatId in the controller before building the header over it, then makes a page with that
  // header the navigator's only content. The widget tree owns the header, so the returned
  // reference must not be used once another page replaces this one.
  template <typename Header, typename... Args>
  Header& mostrar(const std::string& chatId, Args&&... args) {
    controller->activeChatId = chatId;
    auto& cabecera = *Gtk::make_managed<Header>(*controller, std::forward<Args>(args)...);
    auto* pagina = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    // Shrink packing keeps the header at its own height instead of stretching it over the window's
    // 600 pixels.
    pagina->pack_start(cabecera, Gtk::PACK_SHRINK);
    pagina->show_all();
    navegador_->reemplazarTodo(*pagina);
    esperarVisible(cabecera);
    dejarDibujar();
    return cabecera;
  }
  // Gives the text of the first label with the "subtitulo" style class that is really mapped, or
  // "" when there is none. The mapped check skips labels that exist in the tree but are not on
  // screen.
  std::string subtitulo() {
    for (Gtk::Widget* w : todos(*navegador_))
      if (auto* l = dynamic_cast<Gtk::Label*>(w); l && l->get_style_context()->has_class("subtitulo") && l->get_mapped())
        return l->get_text();
    return "";
  }
  Gtk::Widget* w(const char* nombre) { return buscar(*navegador_, nombre); }
  // A dash means the button is missing, which keeps it apart from a button with an empty tooltip.
  std::string tooltip(const char* nombre) { return w(nombre) ? std::string(w(nombre)->get_tooltip_text()) : "-"; }
  // Opens the phone menu and presses one entry. It returns false when the entry never shows, so
  // callers wrap it in ASSERT_TRUE.
  bool elegir(const char* entrada) {
    clic(*w("chat-header-menu"));
    Gtk::Widget* opcion = nullptr;
    // The entry is looked up again on each try, since it may not exist until the menu opens.
    // Success leaves opcion non-null for the click below.
    if (!esperarHasta([&] { return (opcion = w(entrada)) && opcion->get_mapped(); })) return false;
    esperarVisible(*opcion);
    clic(*opcion);
    dejarDibujar();
    return true;
  }
  std::string toast() {
    auto* titulo = buscarComo<Gtk::Label>(*navegador_, "toast-titulo");
    return titulo ? std::string(titulo->get_text()) : "";
  }

  PortapapelesAnotado portapapeles_;
  VentanaDePrueba ventana_{1100, 600};
  // A managed widget owned by the window that shows it, so nothing here deletes it.
  Navegador* navegador_ = nullptr;
};

TEST_F(Cabecera, DesktopDirectChatFollowsTypingInItsSubtitleAlone) {
  int titulos = 0;
  // Only the fourth callback is filled: it is the one a click on the title runs.
  auto& cabecera = mostrar<ChatHeaderDesktop>("c-lucia", false,
                                               AccionesDeCabeceraDeComputadora{{}, {}, {}, [&] { ++titulos; }});
  EXPECT_EQ(subtitulo(), "En reunión");  // Lucía's availability
  EXPECT_EQ(tooltip("chat-header-nueva-tarea"), "Nueva tarea");
  EXPECT_EQ(tooltip("chat-header-info"), "Info del contacto");
  EXPECT_EQ(w("chat-header-board"), nullptr);
  EXPECT_EQ(interactivosSinNombre(cabecera), std::vector<std::string>{});

  events.escribir("c-lucia", "u-lucia", true);
  // The event travels over the socket, so the subtitle is polled; on a timeout the message prints
  // the last one seen.
  ASSERT_TRUE(esperarHasta([&] { return subtitulo() == "Lucía Fernández está escribiendo…"; })) << subtitulo();
  events.escribir("c-lucia", "u-lucia", false);
  // When typing stops, the availability has to come back, not an empty line.
  ASSERT_TRUE(esperarHasta([&] { return subtitulo() == "En reunión"; })) << subtitulo();

  events.cambiarDisponibilidad("u-lucia", {{"id", "almuerzo"}, {"name", "Almorzando"}, {"color", "#E53935"}});
  ASSERT_TRUE(esperarHasta([&] { return subtitulo() == "Almorzando"; })) << subtitulo();

  clic(*w("chat-header-titulo"));
  EXPECT_EQ(titulos, 1);
}

TEST_F(Cabecera, DesktopGroupOffersItsBoardAndHidesInfoBesideThePanel) {
  int tableros = 0;
  // With true as the second argument the info button is absent, while the direct chat above passes
  // false and has it. The second callback belongs to the board button.
  mostrar<ChatHeaderDesktop>("c-producto", true, AccionesDeCabeceraDeComputadora{{}, [&] { ++tableros; }, {}, {}});
  EXPECT_EQ(subtitulo(), "Grupo de trabajo");
  EXPECT_EQ(w("chat-header-info"), nullptr);
  EXPECT_EQ(w("chat-header-nueva-tarea"), nullptr);
  clic(*w("chat-header-board"));
  EXPECT_EQ(tableros, 1);
  clic(*w("chat-header-buscar"));
  // Search needs no callback from the screen: the button changes the controller's own search
  // state.
  EXPECT_TRUE(controller->busqueda().abierta());
}

TEST_F(Cabecera, PhoneMenuCopiesTheGroupsLinkAndMutes) {
  mostrar<ChatHeaderMobile>("c-producto", AccionesDeCabeceraMovil{});
  ASSERT_TRUE(elegir("chat-menu-copiar-link"));
  ASSERT_EQ(portapapeles_.textos.size(), 1u);
  EXPECT_EQ(portapapeles_.textos[0], ApiConfig::linkDeChat("c-producto"));
  EXPECT_TRUE(esperarHasta([&] { return toast() == "Link copiado"; }));

  // The starting value is read first, so the test only asks for a flip and holds whether or not
  // the chat begins muted.
  const bool silenciado = json::flag(controller->activeChat(), "isMuted");
  ASSERT_TRUE(elegir("chat-menu-silenciar"));
  EXPECT_TRUE(esperarHasta([&] { return json::flag(controller->activeChat(), "isMuted") != silenciado; }));
}

TEST_F(Cabecera, PhoneMenuOfADirectChatRunsTheScreensActions) {
  int atras = 0, borrar = 0, seleccionar = 0;
  AccionesDeCabeceraMovil acciones;
  acciones.onBack = [&] { ++atras; };
  acciones.onDelete = [&] { ++borrar; };
  acciones.onSelect = [&] { ++seleccionar; };
  // Selecting is offered in a chat with a message to select.
  auto carga = watch(controller->loadMessages("c-lucia"));
  ASSERT_TRUE(pumpUntil([&] { return carga->done; }));
  mostrar<ChatHeaderMobile>("c-lucia", std::move(acciones));
  EXPECT_EQ(subtitulo(), "En reunión");
  clic(*w("chat-header-atras"));
  EXPECT_EQ(atras, 1);
  ASSERT_TRUE(elegir("chat-menu-seleccionar"));
  EXPECT_EQ(seleccionar, 1);
  ASSERT_TRUE(elegir("chat-menu-eliminar"));
  EXPECT_EQ(borrar, 1);
  // Typing never reaches the phone's subtitle.
  events.escribir("c-lucia", "u-lucia", true);
  // Waits until the controller knows about the typing. Without this the last check could pass just
  // because the event had not arrived yet.
  ASSERT_TRUE(esperarHasta([&] { return controller->activeTypingLabel().has_value(); }));
  dejarDibujar();
  EXPECT_EQ(subtitulo(), "En reunión");
}

// Another open chat shows in the header already on screen, whichever kind
// of chat came before: its name, its subtitle and the buttons it offers, and
// those buttons act.
struct OtroChat {
  const char* chat;
  const char* subtitulo;
  bool grupo;        // offers its board, not a new task
  const char* info;  // the desktop's info button
};

TEST_F(Cabecera, AnotherOpenChatShowsInPlaceInEitherHeader) {
  // The header starts on c-lucia, so these steps go from direct to group, back to direct and to
  // group again, covering both changes of kind.
  const OtroChat pasos[] = {
      {"c-producto", "Grupo de trabajo", true, "Tareas"},
      {"c-lucia", "En reunión", false, "Info del contacto"},
      {"c-producto", "Grupo de trabajo", true, "Tareas"}};
  for (const bool movil : {false, true}) {
    SCOPED_TRACE(movil ? "phone" : "desktop");
    int tableros = 0, tareas = 0;
    // Hides the header's type, so the same steps below run for both kinds.
    std::function<void()> mostrarChat;
    if (movil) {
      AccionesDeCabeceraMovil acciones;
      acciones.onBoard = [&] { ++tableros; };
      acciones.onNewTask = [&] { ++tareas; };
      auto& cabecera = mostrar<ChatHeaderMobile>("c-lucia", std::move(acciones));
      // The capture refers to the widget itself, not to the local name, so it stays valid after
      // this block while the page is shown.
      mostrarChat = [&cabecera] { cabecera.mostrarChat(); };
    } else {
      auto& cabecera = mostrar<ChatHeaderDesktop>(
          "c-lucia", false, AccionesDeCabeceraDeComputadora{{}, [&] { ++tableros; }, [&] { ++tareas; }, {}});
      mostrarChat = [&cabecera] { cabecera.mostrarChat(); };
    }
    for (const OtroChat& paso : pasos) {
      SCOPED_TRACE(paso.chat);
      // mostrarChat takes no argument, so the new id must be in the controller before the call.
      controller->activeChatId = paso.chat;
      mostrarChat();
      dejarDibujar();
      ASSERT_NE(w("chat-header-titulo"), nullptr);
      EXPECT_EQ(nombreAccesible(*w("chat-header-titulo")), controller->chatNameById(paso.chat).value_or("?"));
      EXPECT_EQ(subtitulo(), paso.subtitulo);
      EXPECT_EQ(w("chat-header-board") != nullptr, paso.grupo);
      ASSERT_EQ(w("chat-header-nueva-tarea") != nullptr, !paso.grupo);
      if (!movil) EXPECT_EQ(nombreAccesible(*w("chat-header-info")), paso.info);
      // The counters run on through the steps: (0,0) becomes (1,0) after the group, (1,1) after
      // the direct chat and (2,1) after the second group.
      const std::pair<int, int> antes{tableros, tareas};
      Gtk::Widget& boton = *w(paso.grupo ? "chat-header-board" : "chat-header-nueva-tarea");
      esperarVisible(boton);
      clic(boton);
      // Comparing both counters also catches a button that still runs the previous chat's action.
      EXPECT_EQ(std::pair(tableros, tareas),
                paso.grupo ? std::pair(antes.first + 1, antes.second) : std::pair(antes.first, antes.second + 1));
    }
  }
}

TEST_F(Cabecera, CopyingTheLinkOfNoChatDoesNothing) {
  auto hecho = watch(copiarLinkDelChat(*navegador_, ""));
  // Checked without pumping the loop: with an empty id the task ends before it has anything to
  // wait for.
  EXPECT_TRUE(hecho->done);
  EXPECT_TRUE(portapapeles_.textos.empty());
  EXPECT_EQ(toast(), "");
}

}  // namespace
}  // namespace zavilo::testing
