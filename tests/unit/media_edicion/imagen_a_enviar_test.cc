// The photo's edits before it is sent: what is sent, when it counts as
// edited, and what each failed image operation leaves behind.

#include "core/media/imagen_a_enviar.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <stdexcept>

#include "core/media/decodificar_a_tamano.h"
#include "core/media/pintar_anotaciones.h"
#include "support/png_desmesurado.h"
#include "unit/media/imagenes_de_prueba.h"
#include "unit/media_edicion/pixeles.h"

namespace zavilo {
namespace {

using Bytes = EdicionDeImagenAEnviar::Bytes;

// None of these operations awaits anything, so the work is over when spawn returns and the tests
// can check the state on the next line.
Task<std::optional<TamanoDeImagen>> medirYa(Bytes b) { co_return medirImagen(b); }
Task<Bytes> ajustarYa(Bytes b, AjusteDeImagen a) { co_return aplicarAjuste(b, a); }
Task<Bytes> marcarYa(Bytes b, std::vector<Anotacion> m) { co_return aplicarAnotaciones(b, m); }
// An empty size is how measuring reports failure; it does not throw.
Task<std::optional<TamanoDeImagen>> noMide(Bytes) { co_return std::nullopt; }
Task<GObjectPtr<GdkPixbuf>> vistaYa(Bytes b) {
  auto d = decodificarATamano(b, EdicionDeImagenAEnviar::kLadoDeVista, EdicionDeImagenAEnviar::kLadoDeVista);
  co_return d ? std::move(d->imagen) : nullptr;
}
// The auto parameter makes this a template that fits both the adjusting and the marking operation.
// The co_return is never reached, but it makes the function a coroutine, so the exception surfaces
// when the task is awaited and not at the call.
Task<Bytes> falla(Bytes, auto) {
  throw std::runtime_error("no");
  co_return Bytes{};
}

// The real operations, run at once on this thread.
EdicionDeImagenAEnviar::Operaciones enElActo() { return {medirYa, ajustarYa, marcarYa, vistaYa}; }

std::vector<Anotacion> unTrazo() { return {Trazo{0xffff0000, {{0.1, 0.1}, {0.9, 0.9}}}}; }

// Comparing against these JPEG bytes also shows that nothing was decoded and written again, since
// a re-encoded picture would not match.
const Bytes kFoto = testing::lisa(400, 300, 0x3366ccff, "jpeg");

TEST(EdicionDeImagenAEnviar, UntouchedPhotoIsSentAsGiven) {
  EdicionDeImagenAEnviar e(kFoto, enElActo());
  EXPECT_EQ(e.bytes(), kFoto);
  EXPECT_FALSE(e.editada());
  EXPECT_TRUE(e.puedeEnviar());
}

TEST(EdicionDeImagenAEnviar, ACropReopensOnTheUntouchedBaseAndAResetGivesTheOriginalBack) {
  EdicionDeImagenAEnviar e(kFoto, enElActo());
  spawn(e.abrirRecorte(), "");
  ASSERT_TRUE(e.recortando());
  ASSERT_TRUE(e.ajusteAplicado()->sinCambios());
  const auto recorte = e.ajusteAplicado()->conRecorte({0, 0, 200, 150});
  spawn(e.aplicarRecorte(recorte), "");
  EXPECT_FALSE(e.recortando());
  EXPECT_TRUE(e.editada());
  EXPECT_EQ(testing::Decodificada(e.bytes()).ancho(), 200);
  // The crop is kept apart from the base, which is what lets the dialog reopen on the whole photo
  // with the same crop in place.
  EXPECT_EQ(e.base(), kFoto);

  spawn(e.abrirRecorte(), "");
  EXPECT_TRUE(e.ajusteAplicado()->mismoQue(recorte));
  // A reset leaves no adjustment to apply, so the original bytes come back.
  spawn(e.aplicarRecorte(recorte.restablecer()), "");
  EXPECT_EQ(e.bytes(), kFoto);
  EXPECT_FALSE(e.editada());
}

TEST(EdicionDeImagenAEnviar, NoMarksLeaveThePhotoAlone) {
  EdicionDeImagenAEnviar e(kFoto, enElActo());
  spawn(e.abrirMarcas(), "");
  ASSERT_TRUE(e.marcando());
  EXPECT_EQ(*e.tamanoParaMarcas(), (Medida{400, 300}));
  // Accepting with an empty list closes the marks without producing a new picture.
  spawn(e.aplicarMarcas({}), "");
  EXPECT_FALSE(e.marcando());
  EXPECT_EQ(e.bytes(), kFoto);
  EXPECT_FALSE(e.editada());
}

TEST(EdicionDeImagenAEnviar, MarksAfterACropFixTheCrop) {
  EdicionDeImagenAEnviar e(kFoto, enElActo());
  spawn(e.abrirRecorte(), "");
  spawn(e.aplicarRecorte(e.ajusteAplicado()->conRecorte({0, 0, 200, 150})), "");
  spawn(e.abrirMarcas(), "");
  EXPECT_EQ(*e.tamanoParaMarcas(), (Medida{200, 150}));
  spawn(e.aplicarMarcas(unTrazo()), "");
  EXPECT_TRUE(e.editada());
  // Marks are drawn into the cropped picture, and that result becomes the new base. The old
  // adjustment no longer applies to it and is dropped, so the next crop starts unchanged at 200 px
  // wide.
  EXPECT_EQ(e.base(), e.bytes());
  EXPECT_FALSE(e.ajusteAplicado());

  spawn(e.abrirRecorte(), "");
  EXPECT_EQ(e.ajusteAplicado()->ancho(), 200);
  EXPECT_TRUE(e.ajusteAplicado()->sinCambios());
}

// A phone photo taken sideways, cropped to its upper part and marked, is
// sent upright as the dialog showed it (orientation 6 shows green, red over
// yellow, blue).
TEST(EdicionDeImagenAEnviar, ASidewaysPhotoCroppedAndMarkedIsSentAsShown) {
  EdicionDeImagenAEnviar e(testing::fotoConOrientacion(6), enElActo());
  spawn(e.abrirRecorte(), "");
  ASSERT_TRUE(e.recortando());
  // Crop coordinates refer to the photo as seen, 64 wide and 128 high.
  EXPECT_EQ(e.ajusteAplicado()->ancho(), 64);
  EXPECT_EQ(e.ajusteAplicado()->alto(), 128);
  // Keeps 96 of the 128 rows, enough to leave part of the lower two colours in view for the check
  // at the end.
  spawn(e.aplicarRecorte(e.ajusteAplicado()->conRecorte({0, 0, 64, 96})), "");
  spawn(e.abrirMarcas(), "");
  ASSERT_TRUE(e.marcando());
  EXPECT_EQ(*e.tamanoParaMarcas(), (Medida{64, 96}));
  // A single dot near the corner counts as an edit without covering the quarters whose colours are
  // read back.
  spawn(e.aplicarMarcas({Trazo{0xff000000, {{0.02, 0.02}}}}), "");
  ASSERT_TRUE(e.editada());
  EXPECT_EQ(testing::Decodificada(e.bytes()).ancho(), 64);
  EXPECT_EQ(testing::Decodificada(e.bytes()).alto(), 96);
  EXPECT_EQ(testing::coloresDeLosCuartos(e.bytes()),
            (std::array<std::string, 4>{"verde", "rojo", "amarillo", "azul"}));
}

// Bytes that do not decode are refused with the dialog's text: nothing to
// send, crop or mark.
TEST(EdicionDeImagenAEnviar, APictureThatDoesNotDecodeIsRefused) {
  const std::string texto = "no es una foto";
  const struct {
    const char* nombre;
    Bytes bytes;
  } casos[] = {
      {"empty", {}},
      {"text", Bytes(texto.begin(), texto.end())},
      {"declaring too many pixels", testing::pngDesmesurado(6000, 5000)},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    EdicionDeImagenAEnviar e(caso.bytes, enElActo());
    // The error is already there after construction, before any operation has been started.
    EXPECT_EQ(e.error(), EdicionDeImagenAEnviar::kNoSePudoAbrir);
    EXPECT_FALSE(e.legible());
    EXPECT_FALSE(e.puedeEnviar());
    // Opening either editor on an unreadable picture must do nothing, so both are tried.
    spawn(e.abrirRecorte(), "");
    spawn(e.abrirMarcas(), "");
    EXPECT_FALSE(e.recortando() || e.marcando());
  }
  EdicionDeImagenAEnviar buena(kFoto, enElActo());
  EXPECT_TRUE(buena.legible());
  EXPECT_FALSE(buena.error());
}

// One way for an edit to fail: a set of operations with a single broken one, and the text the
// dialog must then show.
struct Falla {
  const char* nombre;
  EdicionDeImagenAEnviar::Operaciones ops;
  bool marcas;  // the failure is on the marks' path
  const char* texto;
};

class FallasDeEdicion : public ::testing::TestWithParam<Falla> {};

TEST_P(FallasDeEdicion, LeaveThePhotoAsItWasWithTheirText) {
  const Falla& f = GetParam();
  EdicionDeImagenAEnviar e(kFoto, f.ops);
  if (f.marcas) {
    spawn(e.abrirMarcas(), "");
    // When measuring fails the editor never opens, so this second step runs only in the rows where
    // the marking itself fails.
    if (e.marcando()) spawn(e.aplicarMarcas(unTrazo()), "");
  } else {
    spawn(e.abrirRecorte(), "");
    // The quarter turn makes the adjustment a real change, so the failing operation is actually
    // called.
    if (e.recortando()) spawn(e.aplicarRecorte(e.ajusteAplicado()->girarCuarto()), "");
  }
  EXPECT_EQ(e.error(), f.texto);
  EXPECT_EQ(e.bytes(), kFoto);
  EXPECT_FALSE(e.editada());
  // A failure must also release the busy state and close the editor, or the photo could no longer
  // be sent.
  EXPECT_FALSE(e.ocupado() || e.recortando() || e.marcando());
  EXPECT_TRUE(e.puedeEnviar());
}

// GoogleTest accepts only letters, digits and underscores in these names, so the rows have no
// spaces in theirs, unlike the other tables.
INSTANTIATE_TEST_SUITE_P(
    Edicion, FallasDeEdicion,
    ::testing::Values(
        Falla{"MedirParaRecortar", {noMide, ajustarYa, marcarYa, vistaYa}, false, EdicionDeImagenAEnviar::kNoSePudoRecortarAbrir},
        Falla{"Recortar", {medirYa, falla<AjusteDeImagen>, marcarYa, vistaYa}, false, EdicionDeImagenAEnviar::kNoSePudoRecortar},
        Falla{"MedirParaMarcar", {noMide, ajustarYa, marcarYa, vistaYa}, true, EdicionDeImagenAEnviar::kNoSePudoMarcarAbrir},
        Falla{"Marcar", {medirYa, ajustarYa, falla<std::vector<Anotacion>>, vistaYa}, true,
              EdicionDeImagenAEnviar::kNoSePudoMarcar}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(EdicionDeImagenAEnviar, OneOperationAtATimeAndNoSendingMeanwhile) {
  // Holds the measurement open until resolve is called, so the test can look at the state while an
  // operation is running.
  Completion<std::optional<TamanoDeImagen>> medida;
  int mediciones = 0;
  EdicionDeImagenAEnviar e(kFoto, {[&](Bytes) {
                                     ++mediciones;
                                     return medida.task();
                                   },
                                   ajustarYa, marcarYa, vistaYa});
  spawn(e.abrirRecorte(), "");
  EXPECT_TRUE(e.ocupado());
  EXPECT_FALSE(e.puedeEnviar());
  spawn(e.abrirMarcas(), "");
  spawn(e.abrirRecorte(), "");
  // Both calls made while busy were ignored; either one going ahead would have measured again.
  EXPECT_EQ(mediciones, 1);
  medida.resolve(TamanoDeImagen{300, 400});
  EXPECT_TRUE(e.recortando());
  // With the crop open, an attempt to leave is refused. salidaRechazada then closes the crop, and
  // after that leaving is allowed.
  EXPECT_FALSE(e.puedeSalir());
  e.salidaRechazada();
  EXPECT_FALSE(e.recortando());
  EXPECT_TRUE(e.puedeSalir());
}

TEST(EdicionDeImagenAEnviar, AnOperationEndingAfterTheDialogClosedTouchesNothing) {
  Completion<Bytes> marcado;
  // Held by pointer so the test can destroy it while the marking is still pending.
  auto e = std::make_unique<EdicionDeImagenAEnviar>(
      kFoto, EdicionDeImagenAEnviar::Operaciones{medirYa, ajustarYa, [&](Bytes, std::vector<Anotacion>) {
                                                   return marcado.task();
                                                 },
                                                 vistaYa});
  int cambios = 0;
  e->alCambiar = [&] { ++cambios; };
  spawn(e->abrirMarcas(), "");
  spawn(e->aplicarMarcas(unTrazo()), "");
  // Taken once the marking is under way, so changes reported while starting it do not count.
  const int antes = cambios;
  e.reset();
  // Resumes the pending work after its owner is gone. It must neither touch the destroyed object
  // nor call alCambiar.
  marcado.resolve(Bytes{1, 2, 3});
  EXPECT_EQ(cambios, antes);
}

}  // namespace
}  // namespace zavilo
