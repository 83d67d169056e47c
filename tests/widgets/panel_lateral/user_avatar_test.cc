// The round avatar under Xvfb against the fake server's media files: its
// size with and without the status ring, which content it chooses, the
// photo over its fallback as the photo arrives, fails or changes, and SVG
// pictures drawn once per source and size for every avatar that shows them.

#include "core/widgets/user_avatar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>
#include <gtkmm/box.h>

#include "core/config/api_config.h"
#include "core/widgets/avatar_svg_impl.h"
#include "core/widgets/imagen_de_red.h"
#include "fake_server/fake_workspace_server.h"
#include "support/gtk_environment.h"
#include "support/main_loop_pump.h"
#include "support/temp_dir.h"
#include "widget_support/arnes.h"

namespace zavilo::testing {
namespace {

// Encodes an opaque one-colour square of the given side as a real PNG, so the code under test
// decodes it as it would a photo. GdkPixbuf allocates the buffer; its bytes are copied into the
// string before g_free releases it.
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

// Fixture that points the process-wide ApiConfig at a fake media server holding two photos and an
// SVG, then shows avatars side by side in one small window. conFoto() builds the options for a
// served file, mostrar() puts the avatar on screen and foto() finds its photo layer. The image
// store is shared by every test, while the server and window are new for each.
class Avatar : public ConGtk, public ::testing::Test {
 protected:
  // The old address is read in the initialiser list, before the body replaces it, so the
  // destructor has the right value to put back.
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
  // ApiConfig outlives the fixture: without this the next test would inherit a token and an
  // address belonging to a server already gone.
  ~Avatar() override {
    ApiConfig::setMediaToken(std::nullopt);
    ApiConfig::useBaseUrlForTesting(original_);
  }

  // The name is the same for every file, so two results differ only in their picture, never in the
  // fallback letter.
  OpcionesDeAvatar conFoto(const std::string& archivo) {
    OpcionesDeAvatar opciones = UserAvatar::fromName("Ana");
    opciones.imageUrl = server_.baseUrl() + "/media/f/" + archivo;
    opciones.almacen = &almacen();
    return opciones;
  }
  // The first call puts the box in the window; later calls add to the same box, so earlier avatars
  // of the test stay alive and on screen.
  UserAvatar& mostrar(OpcionesDeAvatar opciones) {
    if (!caja_) {
      caja_ = Gtk::make_managed<Gtk::Box>();
      ventana_.mostrar(*caja_);
    }
    auto* avatar = Gtk::make_managed<UserAvatar>(std::move(opciones));
    // Without this the horizontal box would stretch the avatar to its own height, and the height
    // measured by the size test would be the box's.
    avatar->set_valign(Gtk::ALIGN_START);
    caja_->pack_start(*avatar, false, false);
    caja_->show_all();
    EXPECT_TRUE(esperarVisible(*avatar));
    dejarDibujar();
    return *avatar;
  }
  // Gives null when the avatar was built without a photo layer, which is how the tests tell the
  // kinds apart.
  FotoSobreRespaldo* foto(UserAvatar& avatar) { return buscarComo<FotoSobreRespaldo>(avatar, "foto-sobre-respaldo"); }

  std::string original_;
  fake::FakeWorkspaceServer server_;
  // Like the application's stores, this one lives as long as the process: a
  // download still under way when a test ends finishes into it.
  static AlmacenDeImagenes& almacen() {
    // Declared before the store so that it is destroyed after it: function statics go in reverse
    // order, and the store uses this folder.
    static TempDir carpeta;
    static AlmacenDeImagenes almacen{{"zavilo_prueba", 10, Millis{86'400'000}}, carpeta.path()};
    return almacen;
  }
  VentanaDePrueba ventana_{300, 200};
  // Null until mostrar() is first called; a test that fills the window with a box of its own
  // leaves it so.
  Gtk::Box* caja_ = nullptr;
};

// A radius of 23 must give 46 x 46 in both rounds. The ring takes its room from inside: with it
// the fallback shrinks to 34, six pixels less on each side. The padded lower-case name also checks
// that blanks are skipped and the letter is raised.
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

// One avatar for each outcome of the choice, told apart by which named widgets exist in its tree.
TEST_F(Avatar, EligeSvgFotoORespaldoSegunLaDireccion) {
  OpcionesDeAvatar vacia = UserAvatar::fromName("Ana");
  vacia.imageUrl = "";
  UserAvatar& sinFoto = mostrar(vacia);
  EXPECT_EQ(foto(sinFoto), nullptr);
  EXPECT_NE(buscar(sinFoto, "avatar-respaldo"), nullptr);

  // The query after the extension must not keep the address from being recognised as an SVG.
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
  // The covered fallback stays in the tree and is only marked as not visible, so it can come back
  // without being rebuilt.
  EXPECT_FALSE(buscar(avatar, "avatar-respaldo")->get_child_visible());

  // Another person's photo: the fallback shows until it arrives.
  avatar.actualizar(conFoto("beto.png"));
  // The main loop has not run since actualizar(), so these checks see the state the call itself
  // leaves: the same layer widget, its photo withdrawn and the fallback back.
  EXPECT_EQ(foto(avatar), capa);
  EXPECT_FALSE(capa->mostrandoFoto());
  EXPECT_TRUE(buscar(avatar, "avatar-respaldo")->get_child_visible());
  ASSERT_TRUE(pumpUntil([&] { return capa->mostrandoFoto(); }));

  // The same photo again keeps it, without a flash.
  avatar.actualizar(conFoto("beto.png"));
  // Checked with no turn of the loop in between, so even a brief return to the fallback would be
  // caught.
  EXPECT_TRUE(capa->mostrandoFoto());
}

TEST_F(Avatar, UnaFotoQueNoLlegaDejaElRespaldo) {
  UserAvatar& avatar = mostrar(conFoto("no-existe.png"));
  FotoSobreRespaldo* capa = foto(avatar);
  ASSERT_NE(capa, nullptr);
  // Waiting for the request to reach the server keeps the checks below from passing merely because
  // nothing had been asked yet. At least one is enough, so repeated attempts are allowed.
  ASSERT_TRUE(pumpUntil([&] { return server_.media().hits("/media/f/no-existe.png") >= 1; }));
  pumpPending();
  EXPECT_FALSE(capa->mostrandoFoto());
  EXPECT_TRUE(buscar(avatar, "avatar-respaldo")->get_child_visible());
}

TEST_F(Avatar, AvataresDeUnSvgCompartenUnDibujoPorTamano) {
  // Rows built in one go, as a list of chats with one team's logo: two sizes.
  auto* caja = Gtk::make_managed<Gtk::Box>();
  std::vector<UserAvatar*> avatares;
  for (int i = 0; i < 12; ++i) {
    OpcionesDeAvatar opciones = conFoto("logo.svg");
    // Avatars 0 to 9 share one size and 10 and 11 another, so two drawings are expected in all.
    opciones.radius = i < 10 ? 20 : 48;
    avatares.push_back(Gtk::make_managed<UserAvatar>(std::move(opciones)));
    caja->pack_start(*avatares.back(), false, false);
  }
  caja->show_all();
  ventana_.mostrar(*caja);
  std::vector<ImagenDeRed*> dibujos;
  for (UserAvatar* avatar : avatares) {
    ASSERT_TRUE(pumpUntil([&] { return buscar(*avatar, "avatar-svg-dibujo") != nullptr; }));
    dibujos.push_back(buscarComo<ImagenDeRed>(*avatar, "avatar-svg-dibujo"));
  }
  ASSERT_TRUE(pumpUntil([&] {
    // A failed drawing also ends the wait, so the loop below reports which index failed instead of
    // the wait running out.
    return std::all_of(dibujos.begin(), dibujos.end(), [](ImagenDeRed* d) { return d->tieneImagen() || d->fallo(); });
  }));
  for (int i = 0; i < 12; ++i) {
    ASSERT_TRUE(dibujos[i]->tieneImagen()) << i;
    // Compares pointers, not pixels: avatars of one size must hold the very same pixbuf. Index 7
    // is compared with 0, index 11 with 10.
    EXPECT_EQ(dibujos[i]->imagen(), dibujos[i < 10 ? 0 : 10]->imagen()) << i;
  }
  EXPECT_NE(dibujos[0]->imagen(), dibujos[10]->imagen());
  EXPECT_GT(gdk_pixbuf_get_width(dibujos[10]->imagen()), gdk_pixbuf_get_width(dibujos[0]->imagen()));
  // Both sizes are drawn from a single download.
  EXPECT_EQ(server_.media().hits("/media/f/logo.svg"), 1);
  // A later row of the same size is given the held drawing when it is built.
  auto* ultima = Gtk::make_managed<UserAvatar>(conFoto("logo.svg"));
  // This one keeps the default radius, which has to give the same drawing size as 20 for the
  // pointer comparison below to hold.
  caja->pack_start(*ultima, false, false);
  ultima->show_all();
  ImagenDeRed* otra = nullptr;
  // The assignment inside the condition keeps the widget found, so it need not be searched for
  // again.
  ASSERT_TRUE(pumpUntil([&] { return (otra = buscarComo<ImagenDeRed>(*ultima, "avatar-svg-dibujo")) != nullptr; }));
  EXPECT_EQ(otra->imagen(), dibujos[0]->imagen());
  EXPECT_EQ(server_.media().hits("/media/f/logo.svg"), 1);
}

constexpr const char* kCuadrado =
    "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
    "<rect width='10' height='10' fill='#3366cc'/></svg>";
// Red on the left half, blue on the right.
constexpr const char* kAncho =
    "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'><rect width='10' height='10' fill='#ff0000'/>"
    "<rect x='10' width='10' height='10' fill='#0000ff'/></svg>";

// A pixel to sample in the drawing and the colour expected there, as 0xRRGGBB.
struct Punto {
  int x, y;
  guint32 rgb;
};

struct CasoDeDibujo {
  const char* nombre;
  const char* svg;
  int ancho;
  std::optional<int> alto;
  int anchoDibujado, altoDibujado;  // 0: none
  std::vector<Punto> puntos;
};

// For the wide case, 20 x 10 is scaled by 4 to 80 x 40 and 20 columns are cut from each side. The
// colour edge lands at x = 20 of the canvas, so 4 falls in the red and 35 in the blue.
const CasoDeDibujo kCasosDeDibujo[] = {
    {"ASquareFillsTheCanvas", kCuadrado, 64, 64, 64, 64, {{0, 0, 0x3366cc}, {32, 32, 0x3366cc}}},
    // Covering 40 x 40 keeps the middle half of the width: both colours show.
    {"AWideOneCoversCentred", kAncho, 40, 40, 40, 40, {{4, 20, 0xff0000}, {35, 20, 0x0000ff}}},
    {"NoHeightIsASquare", kCuadrado, 32, std::nullopt, 32, 32, {}},
    {"AHostileSizeIsBounded", kCuadrado, 1'000'000, 1'000'000, 1024, 1024, {}},
    {"NotAnSvg", "no soy un dibujo", 32, 32, 0, 0, {}},
    {"Empty", "", 32, 32, 0, 0, {}},
};

class DibujoDeAvatarSvg : public ::testing::TestWithParam<CasoDeDibujo> {};

TEST_P(DibujoDeAvatarSvg, CoversTheCanvasOrAnswersNone) {
  const CasoDeDibujo& caso = GetParam();
  const std::string_view svg(caso.svg);
  auto dibujo = dibujarAvatarSvg({reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size()}, caso.ancho,
                                 caso.alto);
  // A drawn width of 0 in the table means that no drawing is expected; such cases end at the
  // return below.
  ASSERT_EQ(dibujo.has_value(), caso.anchoDibujado > 0);
  if (!dibujo) return;
  GdkPixbuf* imagen = dibujo->imagen.get();
  EXPECT_EQ(gdk_pixbuf_get_width(imagen), caso.anchoDibujado);
  EXPECT_EQ(gdk_pixbuf_get_height(imagen), caso.altoDibujado);
  for (const Punto& p : caso.puntos) {
    // Rows may be padded and pixels may have three or four bytes, so the offset uses the pixbuf's
    // own stride and channel count.
    const guint8* pixel = gdk_pixbuf_get_pixels(imagen) + p.y * gdk_pixbuf_get_rowstride(imagen) +
                          p.x * gdk_pixbuf_get_n_channels(imagen);
    // Packs the first three channels and leaves out any alpha: 0x33, 0x66 and 0xcc become
    // 0x3366cc.
    EXPECT_EQ((guint32{pixel[0]} << 16) | (guint32{pixel[1]} << 8) | pixel[2], p.rgb) << p.x << "," << p.y;
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, DibujoDeAvatarSvg, ::testing::ValuesIn(kCasosDeDibujo),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo::testing
