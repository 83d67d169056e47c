// The way in, end to end on the root: welcome, activation by invitation,
// device linking by QR and logout, against the fake server on loopback.

#include "features/auth/presentation/activation_screen.h"
#include "features/auth/presentation/codigo_qr.h"
#include "features/auth/presentation/link_device_screen.h"
#include "raiz_fixture.h"

#include "core/widgets/color_del_tema.h"

#include <gdkmm/pixbuf.h>
#include <gtkmm/image.h>

namespace zavilo::testing {
namespace {

class Ingreso : public RaizFixture {
 protected:
  // Fatal assertions end only this helper, not the test that calls it. A test goes on after a
  // welcome page that never came, so each one has to check for the screen it expects next.
  void activarDesdeBienvenida(const std::string& pegado) {
    abrir();
    ASSERT_TRUE(aparece("pantalla-bienvenida"));
    escribir("campo-invitacion", pegado);
    pulsar("boton-continuar");
  }
  // Looked up again on each call, so no test holds a pointer to a page that has closed. Null while
  // the linking page is not in the tree, so callers wait for a part of it first.
  LinkDeviceScreen* vincular() { return buscarComo<LinkDeviceScreen>(raiz(), "pantalla-vincular"); }
};

TEST_F(Ingreso, SinSesionMuestraLaBienvenidaConQr) {
  abrir();
  ASSERT_TRUE(aparece("pantalla-bienvenida"));
  EXPECT_NE(buscar(raiz(), "boton-entrar-con-qr"), nullptr);
  EXPECT_EQ(buscar(raiz(), "vista-workspace"), nullptr);
  // Compared with an empty list instead of asking for its size, so a failure prints which widgets
  // lack a name.
  EXPECT_EQ(interactivosSinNombre(raiz()), std::vector<std::string>());
}

TEST_F(Ingreso, LaBienvenidaMuestraElLogoYNoSuLetraDeRespaldo) {
  abrir();
  ASSERT_TRUE(aparece("pantalla-bienvenida"));
  Gtk::Widget* logo = buscar(raiz(), "zavilo-logo");
  ASSERT_NE(logo, nullptr);
  ASSERT_TRUE(esperarVisible(*logo));
  const std::filesystem::path png = dir_ / "logo.png";
  ASSERT_TRUE(guardarPng(*logo, png));
  auto dibujo = Gdk::Pixbuf::create_from_file(png.string());
  // The pixel read below counts on this width: column 44 is the middle of 88.
  ASSERT_EQ(dibujo->get_width(), 88);
  // Above the Z, the logo's own blue; the letter drawn without the picture
  // sits on the theme's accent instead.
  const guint8* pixel = dibujo->get_pixels() + 6 * dibujo->get_rowstride() + 44 * dibujo->get_n_channels();
  // The offset goes down 6 rows by the rowstride, since rows may be padded, and right 44 pixels by
  // the channel count, since an alpha byte may follow the colour. Only the first three bytes, red,
  // green and blue, are compared.
  EXPECT_EQ(std::vector<int>(pixel, pixel + 3), (std::vector<int>{0x25, 0x63, 0xEB}));
  ventana_.redimensionar(1280, 800);
  retratar(raiz(), "bienvenida-escritorio.png");
  ventana_.redimensionar(560, 800);
  retratar(raiz(), "bienvenida-telefono.png");
}

// Nothing stands between "/activar/" and the "?", so the link carries no code. The welcome page
// must stay, with the pasted text still there to correct.
TEST_F(Ingreso, UnCodigoVacioNoHaceNada) {
  activarDesdeBienvenida("https://zavilo.app/activar/?x=1");
  dejarDibujar();
  EXPECT_EQ(buscar(raiz(), "pantalla-activacion"), nullptr);
  EXPECT_EQ(buscarComo<Gtk::Entry>(raiz(), "campo-invitacion")->get_text(), "https://zavilo.app/activar/?x=1");
}

TEST_F(Ingreso, LaInvitacionActivaYEntraAlWorkspace) {
  activarDesdeBienvenida("https://zavilo.app/activar/BIENVENIDA?ref=mail");
  ASSERT_TRUE(aparece("boton-activar"));
  EXPECT_EQ(buscarComo<Gtk::Entry>(raiz(), "campo-nombre")->get_text(), "Camila Ortiz");
  EXPECT_EQ(buscarComo<Gtk::Entry>(raiz(), "campo-usuario")->get_text(), "camilaortiz");
  // Three spaces count as no phone at all: the claim's body below has no key for it.
  escribir("campo-telefono", "   ");
  pulsar("boton-activar");
  ASSERT_TRUE(aparece("vista-workspace"));
  EXPECT_TRUE(session_.isLoggedIn());
  // A single route means that neither the welcome nor the activation page is left under the
  // workspace to go back to.
  EXPECT_EQ(app_->navegador().cantidadDeRutas(), 1u);
  const fake::FakeRequest* claim = server_.lastRequest("POST", "/api/invite/BIENVENIDA/claim");
  ASSERT_NE(claim, nullptr);
  // The whole text is compared, so an extra key, such as an empty phone, or a changed key order
  // fails here. Name and username are the ones the invitation filled in, sent untouched.
  EXPECT_EQ(claim->body,
            R"({"username":"camilaortiz","displayName":"Camila Ortiz","kind":"desktop","timezone":"America/Montevideo"})");
}

struct CasoDeFormulario {
  const char* nombre;
  const char* nombreParaMostrar;
  const char* usuario;
  const char* error;
};

// The form turns these values down by itself: the error shows with no claim sent, and the screen
// stays on its form stage, so the user can correct the field.
class FormularioRechazado : public Ingreso, public ::testing::WithParamInterface<CasoDeFormulario> {};

TEST_P(FormularioRechazado, NoMandaNadaYDiceQuePasa) {
  activarDesdeBienvenida("BIENVENIDA");
  ASSERT_TRUE(aparece("boton-activar"));
  escribir("campo-nombre", GetParam().nombreParaMostrar);
  escribir("campo-usuario", GetParam().usuario);
  pulsar("boton-activar");
  ASSERT_TRUE(aparece("error-activacion"));
  EXPECT_EQ(textoDe("error-activacion"), GetParam().error);
  EXPECT_EQ(pedidos("POST", "/api/invite/BIENVENIDA/claim"), 0u);
  EXPECT_EQ(buscarComo<ActivationScreen>(raiz(), "pantalla-activacion")->etapa(), ActivationScreen::Etapa::form);
}

// Each case breaks one rule only. "cami.o" has 6 characters, within 2-32, so the point alone is
// refused; "c" is one short of the minimum; the blank name goes with a username that is long
// enough.
INSTANTIATE_TEST_SUITE_P(
    Casos, FormularioRechazado,
    ::testing::Values(CasoDeFormulario{"nombre_en_blanco", "   ", "cami", "Escribí tu nombre para mostrar."},
                      CasoDeFormulario{"usuario_con_punto", "Cami", "cami.o",
                                       "El usuario debe tener 2-32 caracteres: letras, números o guion bajo."},
                      CasoDeFormulario{"usuario_de_una_letra", "Cami", "c",
                                       "El usuario debe tener 2-32 caracteres: letras, números o guion bajo."}),
    [](const auto& info) { return std::string(info.param.nombre); });

// What preparar does to the server happens before the app opens; null leaves the server as it
// starts. The code is also the exact text expected back in the invitation field.
struct CasoDeInvitacionMala {
  const char* nombre;
  const char* codigo;
  std::function<void(fake::FakeWorkspaceServer&)> preparar;
  const char* motivo;
};

class InvitacionMala : public Ingreso, public ::testing::WithParamInterface<CasoDeInvitacionMala> {};

TEST_P(InvitacionMala, MuestraLinkNoValidoYDejaProbarOtro) {
  if (GetParam().preparar) GetParam().preparar(server_);
  activarDesdeBienvenida(GetParam().codigo);
  ASSERT_TRUE(aparece("motivo-invalida"));
  EXPECT_EQ(textoDe("motivo-invalida"), GetParam().motivo);
  pulsar("boton-otro-link");
  ASSERT_TRUE(esperarHasta([&] { return buscar(raiz(), "pantalla-activacion") == nullptr; }));
  // Going back keeps what was typed, so a mistyped code can be corrected instead of pasted again.
  EXPECT_EQ(buscarComo<Gtk::Entry>(raiz(), "campo-invitacion")->get_text(), GetParam().codigo);
}

// The used invitation is changed in the server's own data, where the first entry has to be
// BIENVENIDA. The last case is a server that answers 503, not a missing connection, and its
// message reaches the screen word for word.
INSTANTIATE_TEST_SUITE_P(
    Casos, InvitacionMala,
    ::testing::Values(CasoDeInvitacionMala{"inexistente", "NOEXISTE", nullptr, "La invitación no existe"},
                      CasoDeInvitacionMala{"ya_usada", "BIENVENIDA",
                                           [](fake::FakeWorkspaceServer& s) { s.workspace().invites[0].used = true; },
                                           "Esta invitación no existe o ya caducó."},
                      CasoDeInvitacionMala{"sin_red", "BIENVENIDA",
                                           [](fake::FakeWorkspaceServer& s) {
                                             s.addFault("GET", "/api/invite/BIENVENIDA", fake::Fault::failWith(503, "Servidor caído"));
                                           },
                                           "Servidor caído"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Ingreso, ElReclamoFallidoVuelveAlFormularioConElMensaje) {
  // The fault is spent on the first claim. That lets the second press, with the same form, go
  // through and shows that a failed claim leaves the form usable.
  server_.addFault("POST", "/api/invite/BIENVENIDA/claim", fake::Fault::failWith(409, "Ese usuario ya existe"));
  activarDesdeBienvenida("BIENVENIDA");
  ASSERT_TRUE(aparece("boton-activar"));
  pulsar("boton-activar");
  ASSERT_TRUE(aparece("error-activacion"));
  EXPECT_EQ(textoDe("error-activacion"), "Ese usuario ya existe");
  EXPECT_EQ(buscarComo<Gtk::Entry>(raiz(), "campo-usuario")->get_text(), "camilaortiz");
  pulsar("boton-activar");
  ASSERT_TRUE(aparece("vista-workspace"));
}

TEST_F(Ingreso, LaRutaDeActivacionAbreLaPantalla) {
  abrir();
  // The route takes exactly one code: none, or a second segment after it, is refused with false.
  // Both refusals come first, so the screen awaited below can only be from the valid route.
  EXPECT_FALSE(app_->irA("/activar"));
  EXPECT_FALSE(app_->irA("/activar/A/B"));
  ASSERT_TRUE(app_->irA("/activar/BIENVENIDA"));
  ASSERT_TRUE(aparece("boton-activar"));
}

TEST_F(Ingreso, ConSesionEntraDirectoYCerrarSesionVuelveALaBienvenida) {
  ASSERT_TRUE(iniciarSesion());
  abrir();
  ASSERT_TRUE(aparece("vista-workspace"));
  ASSERT_TRUE(aparece("buscar-chat"));
  // Logging out takes three steps: the menu, its entry and the confirmation.
  pulsar("boton-menu");
  pulsar("menu-cerrar-sesion");
  pulsar("confirmar-accion");
  ASSERT_TRUE(aparece("pantalla-bienvenida"));
  EXPECT_FALSE(session_.isLoggedIn());
  EXPECT_EQ(pedidos("POST", "/api/auth/logout"), 1u);
}

TEST_F(Ingreso, CerrarSesionSinServidorTerminaEnLaBienvenidaALos3s) {
  ASSERT_TRUE(iniciarSesion());
  // The server takes the request but never answers, so only the bound on the manual clock can end
  // the wait.
  server_.addFault("POST", "/api/auth/logout", fake::Fault::silent());
  abrir();
  pulsar("boton-menu");
  pulsar("menu-cerrar-sesion");
  pulsar("confirmar-accion");
  // The request has to be out before the clock moves. Time advanced earlier would not count
  // towards its 3 s, and the last millisecond below would not reach the bound.
  ASSERT_TRUE(esperarHasta([&] { return pedidos("POST", "/api/auth/logout") == 1; }));
  clock_.advance(Millis(2'999));
  dejarDibujar();
  EXPECT_EQ(buscar(raiz(), "pantalla-bienvenida"), nullptr);
  // 2,999 + 1 = 3,000 ms: the session is closed here even though the server never confirmed it.
  clock_.advance(Millis(1));
  ASSERT_TRUE(aparece("pantalla-bienvenida"));
  EXPECT_FALSE(session_.isLoggedIn());
}

TEST_F(Ingreso, CerrarLaActivacionMientrasValidaNoCambiaNada) {
  server_.addFault("GET", "/api/invite/BIENVENIDA", fake::Fault::late(Millis(1'000)));
  activarDesdeBienvenida("BIENVENIDA");
  ASSERT_TRUE(aparece("pantalla-activacion"));
  // Leaving before the request reached the server would test nothing: there would be no late
  // answer to arrive at a closed page.
  ASSERT_TRUE(esperarHasta([&] { return pedidos("GET", "/api/invite/BIENVENIDA") == 1; }));
  app_->navegador().atras();
  ASSERT_TRUE(esperarHasta([&] { return buscar(raiz(), "pantalla-activacion") == nullptr; }));
  clock_.advance(Millis(1'000));
  // The condition is never true, so this waits out its 200 ms on purpose. The answer released by
  // the clock still has to cross the loopback connection and be handled; the result is ignored.
  esperarHasta([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_NE(buscar(raiz(), "pantalla-bienvenida"), nullptr);
  EXPECT_EQ(app_->navegador().cantidadDeRutas(), 1u);
}

TEST_F(Ingreso, VincularMuestraElQrYEntraCuandoElTelefonoConfirma) {
  abrir();
  pulsar("boton-entrar-con-qr");
  ASSERT_TRUE(aparece("codigo-qr"));
  // Copied, because the linking page that holds it goes away once the phone confirms. The QR on
  // screen means there is a token to read.
  const std::string token = *vincular()->token();
  EXPECT_EQ(buscarComo<CodigoQr>(raiz(), "codigo-qr")->texto(), token);
  EXPECT_TRUE(vincular()->renovacionArmada());
  // The phone's message is sent through the pairing socket, so that has to be open first or nobody
  // would receive it.
  ASSERT_TRUE(esperarHasta([&] { return server_.sockets().openSockets() == 1; }));
  server_.sockets().sendToPairing(token, Json{{"type", "device.linked"}, {"payload", {{"token", "tok-nuevo"}}}});
  ASSERT_TRUE(aparece("vista-workspace"));
  // The session takes the token from the message, not the pairing token shown in the QR.
  EXPECT_EQ(session_.token(), "tok-nuevo");
  EXPECT_EQ(app_->navegador().cantidadDeRutas(), 1u);
}

TEST_F(Ingreso, VincularRenuevaElCodigoAntesDeQueVenza) {
  abrir();
  pulsar("boton-entrar-con-qr");
  ASSERT_TRUE(aparece("codigo-qr"));
  const std::string primero = *vincular()->token();
  // The fake server's pairings last 5 minutes: renewed 5 s before.
  clock_.advance(Millis(294'999));
  // Due at 300,000 - 5,000 = 295,000 ms, so at 294,999 only the first start has been asked for.
  EXPECT_EQ(pedidos("POST", "/api/devices/link/start"), 1u);
  clock_.advance(Millis(1));
  // The token may be empty while the new code is on its way, so it is checked before it is read
  // and compared.
  ASSERT_TRUE(esperarHasta([&] { return vincular()->token() && *vincular()->token() != primero; }));
  EXPECT_EQ(pedidos("POST", "/api/devices/link/start"), 2u);
  // The old pairing socket was closed before the new one opened.
  ASSERT_TRUE(esperarHasta([&] { return server_.sockets().openSockets() == 1; }));
}

TEST_F(Ingreso, SalirDeVincularCierraElSocketYNoRenueva) {
  abrir();
  pulsar("boton-entrar-con-qr");
  ASSERT_TRUE(aparece("codigo-qr"));
  ASSERT_TRUE(esperarHasta([&] { return server_.sockets().openSockets() == 1; }));
  pulsar("boton-atras");
  ASSERT_TRUE(esperarHasta([&] { return buscar(raiz(), "pantalla-vincular") == nullptr; }));
  ASSERT_TRUE(esperarHasta([&] { return server_.sockets().openSockets() == 0; }));
  // Ten minutes, well past the 295,000 ms at which a renewal would be due. A timer that outlived
  // the page would ask for a second code and raise the count below.
  clock_.advance(Millis(600'000));
  dejarDibujar();
  EXPECT_EQ(pedidos("POST", "/api/devices/link/start"), 1u);
  EXPECT_TRUE(aparece("pantalla-bienvenida"));
}

TEST_F(Ingreso, UnSocketPerdidoMuestraConexionPerdidaYReintentar) {
  abrir();
  pulsar("boton-entrar-con-qr");
  ASSERT_TRUE(aparece("codigo-qr"));
  ASSERT_TRUE(esperarHasta([&] { return server_.sockets().openSockets() == 1; }));
  server_.sockets().dropAll();
  ASSERT_TRUE(esperarHasta([&] { return textoDe("error-vinculacion") == "Conexión perdida"; }));
  // Losing the socket does not disarm the renewal: it belongs to the code, which was issued and
  // still runs out.
  EXPECT_TRUE(vincular()->renovacionArmada());
  pulsar("boton-reintentar");
  // The second request alone is not enough; the QR has to be back in the tree as well.
  ASSERT_TRUE(esperarHasta([&] { return pedidos("POST", "/api/devices/link/start") == 2u && buscar(raiz(), "codigo-qr"); }));
}

TEST_F(Ingreso, UnInicioDeVinculacionFallidoNoArmaLaRenovacion) {
  server_.addFault("POST", "/api/devices/link/start", fake::Fault::failWith(500, "No hay vinculación ahora"));
  abrir();
  pulsar("boton-entrar-con-qr");
  ASSERT_TRUE(esperarHasta([&] { return textoDe("error-vinculacion") == "No hay vinculación ahora"; }));
  // No code was issued, so there is no expiry to renew ahead of, unlike after a lost socket.
  EXPECT_FALSE(vincular()->renovacionArmada());
}

TEST_F(Ingreso, ConErrorElQrApagadoTieneElColorDeLaSuperficieElevada) {
  server_.addFault("POST", "/api/devices/link/start", fake::Fault::failWith(500, "No hay vinculación ahora"));
  abrir();
  pulsar("boton-entrar-con-qr");
  ASSERT_TRUE(esperarHasta([&] { return textoDe("error-vinculacion") == "No hay vinculación ahora"; }));
  Gtk::Image* apagado = nullptr;
  // There is no break, so the last image in the area is the one checked. A second image added
  // after it would be measured instead.
  for (Gtk::Widget* w : todos(*buscar(raiz(), "area-qr")))
    if (auto* imagen = dynamic_cast<Gtk::Image*>(w)) apagado = imagen;
  ASSERT_NE(apagado, nullptr);
  // Symbolic icons are drawn in the colour of their style.
  const Gdk::RGBA color = apagado->get_style_context()->get_color(apagado->get_state_flags());
  const std::optional<Gdk::RGBA> elevada = buscarColorDelTema(*apagado, "surfaceRaised");
  ASSERT_TRUE(elevada.has_value());
  // Compared as text, which rounds each channel to 0-255: tiny differences between the two
  // floating-point colours do not count, and a failure prints both.
  EXPECT_EQ(color.to_string().raw(), elevada->to_string().raw());
  ventana_.redimensionar(1280, 800);
  retratar(raiz(), "vincular-error-escritorio.png");
  ventana_.redimensionar(560, 800);
  retratar(raiz(), "vincular-error-telefono.png");
}

TEST_F(Ingreso, TengoInvitacionVuelveALaBienvenida) {
  abrir();
  pulsar("boton-entrar-con-qr");
  ASSERT_TRUE(aparece("pantalla-vincular"));
  pulsar("boton-tengo-invitacion");
  // Only the closing of the linking page is waited for; the welcome page was opened beneath it.
  ASSERT_TRUE(esperarHasta([&] { return buscar(raiz(), "pantalla-vincular") == nullptr; }));
}

}  // namespace
}  // namespace zavilo::testing
