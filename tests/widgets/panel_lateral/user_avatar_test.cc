// The round avatar under Xvfb against the fake server's media files: its
// size with and without the status ring, which content it chooses, and the
// photo over its fallback as the photo arrives, fails or changes.

#include "core/widgets/user_avatar.h"

#include <gtest/gtest.h>
#include <gtkmm/box.h>

#include "core/config/api_config.h"
#include "fake_server/fake_workspace_server.h"
#include "support/gtk_environment.h"
#include "support/main_loop_pump.h"
#include "support/temp_dir.h"
#include "widget_support/arnes.h"

namespace zavilo::testing {
namespace {

std::string png(int lado) {
  auto pixbuf = adoptGObject(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, lado, lado));
  gdk_pixbuf_fill(pixbuf.get(), 0x2288ccff);
  gchar* buffer = nullptr;
  gsize size = 0;
  EXPECT_TRUE(gdk_pixbuf_save_to_buffer(pixbuf.get(), &buffer, &size, "png", nullptr, nullptr));
  std::string bytes(buffer, size);
  g_free(buffer);
  return bytes;
}

class Avatar : public ConGtk, public ::testing::Test {
 protected:
  Avatar() : original_(ApiConfig::baseUrl()) {
    server_.start();
    ApiConfig::useBaseUrlForTesting(server_.baseUrl());
    ApiConfig::setMediaToken(server_.workspace().issueToken("u-ana"));
    server_.media().put("/media/f/ana.png", png(300), "image/png");
    server_.media().put("/media/f/beto.png", png(200), "image/png");
    server_.media().put("/media/f/logo.svg",
                        "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                        "<rect width='10' height='10' fill='#36c'/></svg>",
                        "image/svg+xml");
  }
  ~Avatar() override {
    ApiConfig::setMediaToken(std::nullopt);
    ApiConfig::useBaseUrlForTesting(original_);
  }

  OpcionesDeAvatar conFoto(const std::string& archivo) {
    OpcionesDeAvatar opciones = UserAvatar::fromName("Ana");
    opciones.imageUrl = server_.baseUrl() + "/media/f/" + archivo;
    opciones.almacen = &almacen();
    return opciones;
  }
  UserAvatar& mostrar(OpcionesDeAvatar opciones) {
    if (!caja_) {
      caja_ = Gtk::make_managed<Gtk::Box>();
      ventana_.mostrar(*caja_);
    }
    auto* avatar = Gtk::make_managed<UserAvatar>(std::move(opciones));
    avatar->set_valign(Gtk::ALIGN_START);
    caja_->pack_start(*avatar, false, false);
    caja_->show_all();
    EXPECT_TRUE(esperarVisible(*avatar));
    dejarDibujar();
    return *avatar;
  }
  FotoSobreRespaldo* foto(UserAvatar& avatar) { return buscarComo<FotoSobreRespaldo>(avatar, "foto-sobre-respaldo"); }

  std::string original_;
  fake::FakeWorkspaceServer server_;
  // Like the application's stores, this one lives as long as the process: a
  // download still under way when a test ends finishes into it.
  static AlmacenDeImagenes& almacen() {
    static TempDir carpeta;
    static AlmacenDeImagenes almacen{{"zavilo_prueba", 10, Millis{86'400'000}}, carpeta.path()};
    return almacen;
  }
  VentanaDePrueba ventana_{300, 200};
  Gtk::Box* caja_ = nullptr;
};

TEST_F(Avatar, MideDosRadiosConYSinAnillo) {
  for (const std::optional<Argb> estado : {std::optional<Argb>(), std::optional<Argb>(0xFF43A047)}) {
    OpcionesDeAvatar opciones = UserAvatar::fromName("  ana");
    opciones.radius = 23;
    opciones.statusColor = estado;
    UserAvatar& avatar = mostrar(opciones);
    EXPECT_EQ(avatar.get_allocated_width(), 46);
    EXPECT_EQ(avatar.get_allocated_height(), 46);
    auto* respaldo = buscar(avatar, "avatar-respaldo");
    ASSERT_NE(respaldo, nullptr);
    EXPECT_EQ(respaldo->get_allocated_width(), estado ? 34 : 46);
    EXPECT_EQ(avatar.opciones().letter, "A");
  }
  EXPECT_EQ(UserAvatar::fromName("   ").letter, "?");
}

TEST_F(Avatar, EligeSvgFotoORespaldoSegunLaDireccion) {
  OpcionesDeAvatar vacia = UserAvatar::fromName("Ana");
  vacia.imageUrl = "";
  UserAvatar& sinFoto = mostrar(vacia);
  EXPECT_EQ(foto(sinFoto), nullptr);
  EXPECT_NE(buscar(sinFoto, "avatar-respaldo"), nullptr);

  UserAvatar& svg = mostrar(conFoto("logo.svg?v=2"));
  EXPECT_NE(buscar(svg, "avatar-svg"), nullptr);
  EXPECT_TRUE(pumpUntil([&] { return server_.media().hits("/media/f/logo.svg") == 1; }));

  UserAvatar& conImagen = mostrar(conFoto("ana.png"));
  EXPECT_NE(foto(conImagen), nullptr);
}

TEST_F(Avatar, LaFotoTapaElRespaldoAlLlegarYUnaNuevaLoMuestraDeNuevo) {
  UserAvatar& avatar = mostrar(conFoto("ana.png"));
  FotoSobreRespaldo* capa = foto(avatar);
  ASSERT_NE(capa, nullptr);
  ASSERT_TRUE(pumpUntil([&] { return capa->mostrandoFoto(); }));
  EXPECT_FALSE(buscar(avatar, "avatar-respaldo")->get_child_visible());

  // Another person's photo: the fallback shows until it arrives.
  avatar.actualizar(conFoto("beto.png"));
  EXPECT_EQ(foto(avatar), capa);
  EXPECT_FALSE(capa->mostrandoFoto());
  EXPECT_TRUE(buscar(avatar, "avatar-respaldo")->get_child_visible());
  ASSERT_TRUE(pumpUntil([&] { return capa->mostrandoFoto(); }));

  // The same photo again keeps it, without a flash.
  avatar.actualizar(conFoto("beto.png"));
  EXPECT_TRUE(capa->mostrandoFoto());
}

TEST_F(Avatar, UnaFotoQueNoLlegaDejaElRespaldo) {
  UserAvatar& avatar = mostrar(conFoto("no-existe.png"));
  FotoSobreRespaldo* capa = foto(avatar);
  ASSERT_NE(capa, nullptr);
  ASSERT_TRUE(pumpUntil([&] { return server_.media().hits("/media/f/no-existe.png") >= 1; }));
  pumpPending();
  EXPECT_FALSE(capa->mostrandoFoto());
  EXPECT_TRUE(buscar(avatar, "avatar-respaldo")->get_child_visible());
}

}  // namespace
}  // namespace zavilo::testing
