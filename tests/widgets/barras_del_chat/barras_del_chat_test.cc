// The bars around the open chat's feed against the fake server on loopback:
// the search bar's count, wrapping and the hits it hands over, pinning and
// unpinning from the pinned bar and its expiry on the manual clock, the
// wallpaper the chat column is painted with, and the recording dot's pulse.

#include <gtkmm/entry.h>

#include <algorithm>

#include "core/widgets/imagen_de_red.h"
#include "core/widgets/user_avatar.h"

#include "features/workspace/presentation/widgets/barras_del_chat/barra_de_busqueda.h"
#include "features/workspace/presentation/widgets/barras_del_chat/barra_de_mensaje_fijado.h"
#include "features/workspace/presentation/widgets/barras_del_chat/fondo_del_chat.h"
#include "features/workspace/presentation/widgets/barras_del_chat/punto_pulsante.h"
#include "widget_support/espacio_en_pantalla.h"

namespace zavilo::testing {
namespace {

// Each test mounts one widget in a box under the navigator of a loaded workspace, drives it
// through the shared controller or by tapping named children, and reads the result back from the
// widgets, the controller and the fake server's record of requests. A bar that takes a chat id
// needs that chat open before it is built, so those tests call abrirChat themselves and mostrar
// then opens the same chat again. Ids that a bar hands over gather in saltos_. Expiry and pulse
// follow the manual clock, which the tests advance by hand.
constexpr const char* kLucia = "Lucía Fernández";
// One day is 86,400,000 ms. The LL keeps the product and its multiples, such as the seven days
// used below, in 64 bits.
constexpr std::int64_t kDiaMs = 24LL * 60 * 60 * 1000;

class BarrasDelChat : public EspacioCargado {
 protected:
  // Opens `nombre` with its history and shows `vista` under the navigator.
  void mostrar(const std::string& nombre, Gtk::Widget& vista) {
    abrirChat(nombre);
    // Awaited so that the messages are in the controller before idsQueDicen or mensajeDe read them
    // from the active chat.
    await(controller_->loadMessages(controller_->activeChatId));
    auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    // Packed to shrink, so the widget keeps its own height instead of being stretched down the
    // page.
    caja.pack_start(vista, Gtk::PACK_SHRINK);
    // Shows the box alone. With show_all a bar that should start hidden would be forced visible,
    // and the tests check exactly that.
    caja.show();
    (void)navegador_.push(caja);
    // Waits for the box and not for `vista`, which may rightly stay hidden at this point.
    esperarVisible(caja);
  }
  // Works out the expected hits from the raw message list, without the controller's search, so the
  // two can be compared. The ids come in list order. `palabra` is compared as given and must be in
  // lower case: "te" matches a message with "Te", while "TE" would match nothing.
  std::vector<std::string> idsQueDicen(const std::string& palabra) {
    std::vector<std::string> ids;
    for (const Json& m : json::list(controller_->activeChat(), "messages")) {
      std::string texto = json::text(m, "text");
      std::transform(texto.begin(), texto.end(), texto.begin(), ::tolower);
      if (texto.find(palabra) != std::string::npos) ids.push_back(json::text(m, "id"));
    }
    return ids;
  }
  // Takes the first match in list order and skips messages of another type from the same sender.
  Json mensajeDe(const std::string& remitente) {
    for (const Json& m : json::list(controller_->activeChat(), "messages"))
      if (json::text(m, "senderId") == remitente && json::text(m, "type") == "user") return m;
    // ASSERT macros cannot be used in a function that returns a value, so the failure is recorded
    // and an empty object lets the test run on.
    ADD_FAILURE() << "no message of " << remitente;
    return Json::object();
  }
  // Gives an empty string for a label that is missing, not mapped or really empty, so a comparison
  // with "" does not tell these apart.
  std::string texto(const std::string& nombre) {
    auto* label = buscarComo<Gtk::Label>(navegador_, nombre);
    return label && label->get_mapped() ? std::string(label->get_text()) : "";
  }
  bool visible(const std::string& nombre) {
    Gtk::Widget* w = buscar(navegador_, nombre);
    // Mapped is stricter than get_visible: a widget whose parent is hidden keeps its visible flag
    // but is not mapped.
    return w && w->get_mapped();
  }
  bool activo(const std::string& nombre) {
    Gtk::Widget* w = buscar(navegador_, nombre);
    // is_sensitive also takes the parents into account. A missing widget counts as inactive too.
    return w && w->is_sensitive();
  }
  // Puts a pin on the server that ends `dentroDeMs` from the manual clock's
  // now, and loads the workspace again so that the controller reads it.
  void fijarEnElServidor(const std::string& chatId, const Json& mensaje, std::int64_t dentroDeMs) {
    // Points into the fake server's own data, so the write below changes what the server answers.
    // A failed ASSERT here leaves this helper only, and the calling test goes on.
    Json* chat = server.workspace().chat(chatId);
    ASSERT_NE(chat, nullptr);
    (*chat)["pinnedMessage"] = Json{{"messageId", mensaje["id"]},
                                    {"text", "Primera línea\nsegunda línea"},
                                    {"expiresAt", clock.nowMs() + dentroDeMs},
                                    {"type", "user"}};
    // The pin was written behind the controller's back. Without this reload the bar would have
    // nothing to show.
    await(controller_->loadFromBackend());
  }

  // Ids in the order the bars handed them over, so back() is the latest jump and the size tells
  // whether an unwanted one happened.
  std::vector<std::string> saltos_;
};

TEST_F(BarrasDelChat, SearchCountsWrapsAndHandsOverTheFocusedHit) {
  auto& barra = *Gtk::make_managed<BarraDeBusquedaEnChat>(
      *controller_, [this](const std::string& id) { saltos_.push_back(id); });
  mostrar(kLucia, barra);
  EXPECT_FALSE(barra.get_visible());  // closed until the header opens it
  const std::vector<std::string> hits = idsQueDicen("te");
  // Stops the test if the count is off, since hits[0] to hits[2] are indexed below.
  ASSERT_EQ(hits.size(), 3u);

  controller_->openSearch();
  ASSERT_TRUE(esperarVisible(barra));
  auto* campo = buscarComo<Gtk::Entry>(navegador_, "busqueda-campo");
  ASSERT_NE(campo, nullptr);
  // Typed in capitals while the expected ids were gathered with "te", so the search has to ignore
  // case to find the same three.
  campo->set_text("TE");
  EXPECT_EQ(texto("busqueda-conteo"), "3/3");
  foto("barra-busqueda", "barra-busqueda");
  for (const char* flecha : {"busqueda-anterior", "busqueda-siguiente"}) {
    auto* boton = buscarComo<Gtk::Button>(navegador_, flecha);
    ASSERT_NE(boton, nullptr);
    // A button can be on screen while its image was never shown, so the child is checked by
    // itself.
    EXPECT_TRUE(boton->get_child() && boton->get_child()->get_mapped()) << flecha << " shows its arrow";
  }
  ASSERT_FALSE(saltos_.empty());
  EXPECT_EQ(saltos_.back(), hits[2]);  // the newest hit, which the feed tints
  // The row the feed tints is the one handed over.
  auto tenido = [&] {
    // The controller keeps the focused hit as a position and the callback gives an id. Turning the
    // position into an id makes both comparable.
    return barras::idEnPosicion(json::list(controller_->activeChat(), "messages"), controller_->searchFocusedIndex());
  };
  EXPECT_EQ(tenido(), saltos_.back());

  tocar("busqueda-anterior");
  EXPECT_EQ(texto("busqueda-conteo"), "2/3");
  EXPECT_EQ(saltos_.back(), hits[1]);
  // Two steps from 2/3: the first reaches 3/3, the second passes the end and lands on 1/3.
  tocar("busqueda-siguiente");
  tocar("busqueda-siguiente");
  EXPECT_EQ(texto("busqueda-conteo"), "1/3");  // past the newest wraps to the oldest
  EXPECT_EQ(saltos_.back(), hits[0]);
  EXPECT_EQ(tenido(), hits[0]);

  // Blank text counts as no search: count and arrows disappear. A word without hits, tried next,
  // keeps the count at "0" and leaves the arrows insensitive.
  campo->set_text("   ");
  EXPECT_FALSE(visible("busqueda-conteo"));
  EXPECT_FALSE(visible("busqueda-anterior"));
  campo->set_text("ninguna-palabra-así");
  EXPECT_EQ(texto("busqueda-conteo"), "0");
  EXPECT_FALSE(activo("busqueda-anterior"));
  EXPECT_FALSE(activo("busqueda-siguiente"));

  tocar("busqueda-cerrar");
  EXPECT_FALSE(controller_->busqueda().abierta());
  EXPECT_FALSE(barra.get_visible());
  controller_->openSearch();
  ASSERT_TRUE(esperarVisible(barra));
  // `campo` is the pointer found at the first opening, so the bar has to keep the same entry while
  // closed and just clear its text.
  EXPECT_EQ(std::string(campo->get_text()), "");  // reopening starts blank
  EXPECT_FALSE(visible("busqueda-conteo"));
}

TEST_F(BarrasDelChat, PinFromTheDurationDialogThenUnpinFromTheBar) {
  abrirChat(kLucia);
  const std::string chatId = controller_->activeChatId;
  auto& barra = *Gtk::make_managed<BarraDeMensajeFijado>(
      *controller_, chatId, [this](const std::string& id) { saltos_.push_back(id); }, clock);
  mostrar(kLucia, barra);
  EXPECT_FALSE(barra.get_visible());
  const Json mensaje = mensajeDe("u-lucia");

  // The dialog's task finishes only once a choice is made, so it is watched rather than awaited.
  // Awaiting it here would never reach the tap.
  auto plazo = watch(elegirPlazoDeFijado(navegador_));
  ASSERT_TRUE(esperarHasta([&] { return visible("dialogo-plazo-fijado"); }));
  EXPECT_TRUE(visible("plazo-fijado-24h"));
  EXPECT_TRUE(visible("plazo-fijado-30d"));
  tocar("plazo-fijado-7d");
  ASSERT_TRUE(pumpUntil([&] { return plazo->done; }));
  // The result is an optional inside another: the outer one for the task's value, the inner one
  // for the choice. value_or flattens them, so a missing value fails the comparison instead of
  // throwing.
  ASSERT_EQ(plazo->value.value_or(std::nullopt), PlazoDeFijado::dias7);

  // The dialog just returns the duration. Pinning is this separate call, and nullopt is its answer
  // when nothing went wrong.
  EXPECT_EQ(await(controller_->fijarMensaje(chatId, mensaje, PlazoDeFijado::dias7)), std::nullopt);
  ASSERT_TRUE(esperarVisible(barra));
  EXPECT_EQ(texto("barra-mensaje-fijado-texto"), json::text(mensaje, "text"));
  ASSERT_NE(server.lastRequest("POST", "/api/chats/" + chatId + "/pinned-message"), nullptr);

  clic(*buscar(navegador_, "barra-mensaje-fijado-texto"));
  ASSERT_EQ(saltos_.size(), 1u);
  EXPECT_EQ(saltos_.back(), json::text(mensaje, "id"));

  tocar("barra-mensaje-fijado-menu");
  tocar("barra-mensaje-fijado-desfijar");
  // Checks both ends of the unpin: the request that reaches the server, then the bar that hides.
  EXPECT_TRUE(esperarHasta([&] { return server.lastRequest("DELETE", "/api/chats/" + chatId + "/pinned-message") != nullptr; }));
  EXPECT_TRUE(esperarHasta([&] { return !barra.get_visible(); }));
  EXPECT_EQ(controller_->mensajeFijadoDe(chatId), std::nullopt);
  EXPECT_EQ(saltos_.size(), 1u);  // unpinning does not jump
}

TEST_F(BarrasDelChat, ARefusedUnpinBringsTheBarBackWithAnErrorToast) {
  abrirChat(kLucia);
  const std::string chatId = controller_->activeChatId;
  auto& barra = *Gtk::make_managed<BarraDeMensajeFijado>(*controller_, chatId, nullptr, clock);
  mostrar(kLucia, barra);
  ASSERT_EQ(await(controller_->fijarMensaje(chatId, mensajeDe("u-lucia"), PlazoDeFijado::horas24)), std::nullopt);
  ASSERT_TRUE(esperarVisible(barra));
  // Added after the pin is in place and bound to DELETE, so pinning succeeds and the unpin alone
  // is refused.
  server.addFault("DELETE", "/api/chats/" + chatId + "/pinned-message", fake::Fault::failWith(500, "caído"));
  tocar("barra-mensaje-fijado-menu");
  tocar("barra-mensaje-fijado-desfijar");
  // The bar was visible before the tap as well, so waiting for it could end at once. The toast
  // marks that the refusal has arrived.
  EXPECT_TRUE(esperarHasta([&] { return !toast().empty(); }));
  EXPECT_TRUE(toastDeError());
  EXPECT_TRUE(barra.get_visible());
}

TEST_F(BarrasDelChat, WhoMayNotPinOnlyGoesToTheMessage) {
  abrirChat("Soporte");  // only administrators manage, and the user is none
  const std::string chatId = controller_->activeChatId;
  auto& barra = *Gtk::make_managed<BarraDeMensajeFijado>(
      *controller_, chatId, [this](const std::string& id) { saltos_.push_back(id); }, clock);
  mostrar("Soporte", barra);
  const Json mensaje = mensajeDe("u-diego");
  // This user may not pin, so the pin is put on the server directly, a day ahead.
  fijarEnElServidor(chatId, mensaje, kDiaMs);
  ASSERT_TRUE(esperarVisible(barra));
  // The bar shows the text carried by the pin, not that of the message, and joins its two lines
  // with a space.
  EXPECT_EQ(texto("barra-mensaje-fijado-texto"), "Primera línea segunda línea");
  foto("barra-mensaje-fijado", "barra-mensaje-fijado");
  tocar("barra-mensaje-fijado-menu");
  ASSERT_TRUE(esperarHasta([&] { return visible("barra-mensaje-fijado-ir"); }));
  // Looked up once the menu's other item is on screen, so a null means the item was left out and
  // not that the menu has yet to open.
  EXPECT_EQ(buscar(navegador_, "barra-mensaje-fijado-desfijar"), nullptr);
  tocar("barra-mensaje-fijado-ir");
  EXPECT_TRUE(esperarHasta([&] { return saltos_.size() == 1; }));
  EXPECT_EQ(saltos_.back(), json::text(mensaje, "id"));
}

// A pin that ends `dentroDeMs` from now, the total time the clock then advances, and whether the
// bar should still be there afterwards.
struct CasoDeVencimiento {
  const char* nombre;
  std::int64_t dentroDeMs;
  std::int64_t avanceMs;
  bool sigue;
};

class VencimientoDelFijado : public BarrasDelChat, public ::testing::WithParamInterface<CasoDeVencimiento> {};

TEST_P(VencimientoDelFijado, TheBarGoesWhenThePinRunsOut) {
  abrirChat(kLucia);
  const std::string chatId = controller_->activeChatId;
  auto& barra = *Gtk::make_managed<BarraDeMensajeFijado>(*controller_, chatId, nullptr, clock);
  mostrar(kLucia, barra);
  fijarEnElServidor(chatId, mensajeDe("u-lucia"), GetParam().dentroDeMs);
  ASSERT_TRUE(esperarVisible(barra));
  EXPECT_TRUE(barra.esperandoVencimiento());
  // Stops one millisecond short. With 90,000 the bar must still show at 89,999 and be gone at
  // 90,000, so the expiry instant itself counts as expired.
  clock.advance(Millis(GetParam().avanceMs - 1));
  EXPECT_TRUE(barra.get_visible());
  clock.advance(Millis(1));
  // Nothing is pumped between the advance and this check, so the bar has to react while the clock
  // is being moved.
  EXPECT_EQ(barra.get_visible(), GetParam().sigue);
  EXPECT_EQ(barra.esperandoVencimiento(), GetParam().sigue);  // a longer pin waits again
}

// In the third case the pin has 604,800,000 ms to run and the clock moves 86,400,000, which leaves
// six days: the bar stays and must have set up another wait. The lambda gives the cases their
// names, which GoogleTest requires to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Casos, VencimientoDelFijado,
                         ::testing::Values(CasoDeVencimiento{"NinetySeconds", 90'000, 90'000, false},
                                           CasoDeVencimiento{"ExactlyADay", kDiaMs, kDiaMs, false},
                                           CasoDeVencimiento{"SevenDaysRereadAfterADay", 7 * kDiaMs, kDiaMs, true}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(BarrasDelChat, TheWallpaperFollowsTheChatThenEveryChat) {
  auto& fondo = *Gtk::make_managed<FondoDelChat>(*controller_);
  auto& columna = *Gtk::make_managed<Gtk::Label>("columna");
  // The name is what visible() looks for further down, when the image lies behind this label.
  columna.set_name("columna-del-chat");
  fondo.ponerContenido(columna);
  // The box gives the widget no more height than it asks for, so a size is requested to have an
  // area to paint.
  fondo.set_size_request(400, 300);
  fondo.show();
  mostrar(kLucia, fondo);
  const std::string chatId = controller_->activeChatId;
  // Kept from before any wallpaper is set, to compare with the colour once all are removed.
  const Argb predeterminado = fondo.colorPintado();
  EXPECT_EQ(fondo.fondo().tipo, barras::Fondo::Tipo::predeterminado);

  // The flag chooses the level: true sets the wallpaper for all chats, false the one for this
  // chat. Both take effect without pumping.
  controller_->setChatWallpaper(chatId, true, Json{{"type", "color"}, {"value", "violeta"}});
  EXPECT_EQ(fondo.colorPintado(), 0xFF1A0F26u);  // the one for every chat
  controller_->setChatWallpaper(chatId, false, Json{{"type", "color"}, {"value", "azul"}});
  EXPECT_EQ(fondo.colorPintado(), 0xFF0F1E26u);  // the chat's own wins
  // The general wallpaper is still violet here, yet the theme's background is painted: a chat
  // value that gives no colour does not fall back to the general one.
  controller_->setChatWallpaper(chatId, false, Json{{"type", "color"}, {"value", "fucsia"}});
  EXPECT_EQ(fondo.colorPintado(), colorDelTema(fondo, "background", 0));

  controller_->setChatWallpaper(chatId, false,
                                Json{{"type", "image"}, {"value", "/media/seed/prototipo-alta.jpg"}});
  // The picture has to come from the server, so unlike the colours it needs a wait.
  ASSERT_TRUE(esperarHasta([&] { return fondo.imagen() && fondo.imagen()->tieneImagen(); }));
  EXPECT_TRUE(visible("columna-del-chat"));  // the column stays on top

  // Both levels have to be cleared. Removing just the chat's own would bring the violet back.
  controller_->setChatWallpaper(chatId, true, std::nullopt);
  controller_->setChatWallpaper(chatId, false, std::nullopt);
  EXPECT_EQ(fondo.imagen(), nullptr);
  EXPECT_EQ(fondo.colorPintado(), predeterminado);
}

// Traces one beat with the clock: opacity 0 when shown, 1 at 600 ms and 0 again at 1,200 ms. The
// comparisons after showing allow 1e-6 for rounding.
TEST_F(BarrasDelChat, TheRecordingDotPulsesFromWhenItIsShown) {
  auto& punto = *Gtk::make_managed<PulsingRedDot>(clock);
  EXPECT_EQ(punto.opacidad(), 0.0);
  punto.show();
  mostrar(kLucia, punto);
  // The dot keeps its own width even though the box spans the page.
  EXPECT_EQ(punto.get_allocated_width(), PulsingRedDot::kLado);
  EXPECT_NEAR(punto.opacidad(), 0.0, 1e-6);
  clock.advance(Millis(600));
  EXPECT_NEAR(punto.opacidad(), 1.0, 1e-6);
  clock.advance(Millis(600));
  EXPECT_NEAR(punto.opacidad(), 0.0, 1e-6);
}

}  // namespace
}  // namespace zavilo::testing
