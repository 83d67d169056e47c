/*
 * Checks the small rules behind the message composer, which turn a state or a value into what is
 * shown or done: the recording clock, the round button, the lock hint, image names, drop texts,
 * the routing of files, sizes and the attach menu. Each expectation passes its inputs and compares
 * the result, with tables for the button and the routing. The numeric locale is the one piece of
 * process-wide state changed here, and its test puts it back.
 */
#include "features/workspace/presentation/composer/reglas_del_compositor.h"

#include <gtest/gtest.h>

#include <clocale>

#include "core/utils/textos_de_medida.h"
#include "core/utils/utf16.h"
#include "features/workspace/presentation/composer/adjuntos_del_compositor.h"

namespace zavilo {
namespace {

TEST(Compositor, DuracionEnMinutosYSegundos) {
  EXPECT_EQ(minutosYSegundos(0), "00:00");
  EXPECT_EQ(minutosYSegundos(65), "01:05");
  // Minutes do not roll over into hours: 6000 seconds are 100 minutes, and the field grows to
  // three digits.
  EXPECT_EQ(minutosYSegundos(6000), "100:00");
}

struct CasoDeBoton {
  const char* nombre;
  bool enBlanco, grabando, escritorio;
  BotonRedondo esperado;
};

class Boton : public ::testing::TestWithParam<CasoDeBoton> {};

TEST_P(Boton, IconoEtiquetaYAccion) {
  const auto& c = GetParam();
  EXPECT_EQ(botonRedondo(c.enBlanco, c.grabando, c.escritorio), c.esperado);
}

// Text decides first: with text in the box the button sends it, even while recording. Only a blank
// box looks at the recording state, and a blank box off the desktop records through the dialog.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Boton,
    ::testing::Values(
        CasoDeBoton{"VacioGraba", true, false, true, {true, "Grabar nota de voz", AccionDelBoton::grabar}},
        CasoDeBoton{"GrabandoEnvia", true, true, true, {true, "Enviar nota de voz", AccionDelBoton::enviarNota}},
        CasoDeBoton{"ConTexto", false, false, true, {false, "Enviar mensaje", AccionDelBoton::enviarTexto}},
        CasoDeBoton{"ConTextoGrabando", false, true, true, {false, "Enviar mensaje", AccionDelBoton::enviarTexto}},
        CasoDeBoton{"TactilVacio", true, false, false,
                    {true, "Grabar nota de voz", AccionDelBoton::grabarConDialogo}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Compositor, PistaDelCandadoYDeslizarParaCancelar) {
  // Upward drags are negative. The hint starts at 72 and 0.55 and ends at 112 and 1.0 however far
  // the drag goes; it closes between -68 and -69.
  EXPECT_EQ(pistaDeCandado(0), (PistaDeCandado{72, 0.55, false}));
  EXPECT_EQ(pistaDeCandado(30), (PistaDeCandado{72, 0.55, false}));  // downwards does not count
  EXPECT_FALSE(pistaDeCandado(-68).cerrado);
  EXPECT_TRUE(pistaDeCandado(-69).cerrado);  // closed before the take locks at 80
  EXPECT_EQ(pistaDeCandado(-200), (PistaDeCandado{112, 1.0, true}));
  EXPECT_DOUBLE_EQ(permanenciaAlDeslizar(0), 1.0);
  EXPECT_DOUBLE_EQ(permanenciaAlDeslizar(-40), 0.5);
  // The value stops at zero and does not turn negative on a long slide.
  EXPECT_DOUBLE_EQ(permanenciaAlDeslizar(-120), 0.0);
}

TEST(Compositor, NombreDeUnaImagenEditada) {
  EXPECT_EQ(nombreDeImagenAEnviar("foto.jpg", false), "foto.jpg");
  // An edited image is sent as PNG, so the extension is replaced, or added when the name has no
  // dot. A name given explicitly, as in the next case, is used instead.
  EXPECT_EQ(nombreDeImagenAEnviar("foto.jpg", true), "foto.png");
  EXPECT_EQ(nombreDeImagenAEnviar("imagen_pegada.gif", true, std::string("imagen_pegada.png")), "imagen_pegada.png");
  EXPECT_EQ(nombreDeImagenAEnviar("sinpunto", true), "sinpunto.png");
}

TEST(Compositor, TextosDeLaZonaParaSoltar) {
  // No value means that no chat is open, so the text asks for one instead of naming a destination.
  EXPECT_EQ(textosDeSoltar(std::nullopt).titulo, "Abrí un chat para enviar archivos");
  EXPECT_EQ(textosDeSoltar(std::string("este chat")).titulo, "Soltá los archivos para enviarlos a este chat");
}

struct CasoDeArchivo {
  const char* nombre;
  ArchivoAdjunto archivo;
  DestinoDeArchivo destino;
};

class Destino : public ::testing::TestWithParam<CasoDeArchivo> {};

TEST_P(Destino, SegunNombreYRuta) { EXPECT_EQ(destinoDe(GetParam().archivo), GetParam().destino); }

// Extensions match in either case, so "clip.MOV" is a video. A video without a path goes as a
// plain file, and so does audio. A name with no dot is taken whole as the extension, which makes
// "png" an image.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Destino,
    ::testing::Values(CasoDeArchivo{"VideoConRuta", {"clip.MOV", 10, "/tmp/clip.MOV"}, DestinoDeArchivo::video},
                      CasoDeArchivo{"VideoSinRuta", {"clip.mp4", 10, std::nullopt}, DestinoDeArchivo::archivo},
                      CasoDeArchivo{"Imagen", {"foto.JPEG", 10, "/tmp/foto.JPEG"}, DestinoDeArchivo::imagen},
                      CasoDeArchivo{"Pdf", {"informe.pdf", 10, "/tmp/informe.pdf"}, DestinoDeArchivo::archivo},
                      CasoDeArchivo{"SinPunto", {"png", 10, "/tmp/png"}, DestinoDeArchivo::imagen},
                      CasoDeArchivo{"Audio", {"nota.m4a", 10, "/tmp/nota.m4a"}, DestinoDeArchivo::archivo}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Adjuntos, TextoDeTamano) {
  EXPECT_EQ(formatoDePeso(1536), "1.5 KB");
  // Exactly 1048576 bytes still reads in KB; 1572864 bytes, one and a half times as many, reads in
  // MB.
  EXPECT_EQ(formatoDePeso(1048576), "1024.0 KB");
  EXPECT_EQ(formatoDePeso(1572864), "1.5 MB");
  // A locale with a decimal comma does not change it.
  const std::string anterior = std::setlocale(LC_NUMERIC, nullptr);
  // setlocale returns null and changes nothing when a locale is not installed, so on a machine
  // with neither of these the check is skipped.
  if (std::setlocale(LC_NUMERIC, "es_AR.UTF-8") || std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
    EXPECT_EQ(formatoDePeso(1536), "1.5 KB");
  // The old name was copied into a string because later setlocale calls may overwrite the buffer
  // it came from. Restoring it keeps the change from reaching other tests in the process.
  std::setlocale(LC_NUMERIC, anterior.c_str());
}

TEST(Adjuntos, UbicacionSoloDondeHayUnaFuenteEnSuLugarDelMenu) {
  const auto etiquetas = [](bool conUbicacion) {
    std::vector<std::string> texto;
    for (OpcionDeAdjuntar o : opcionesDeAdjuntar(conUbicacion)) texto.push_back(vistaDe(o).etiqueta);
    return texto;
  };
  EXPECT_EQ(etiquetas(false), (std::vector<std::string>{"Documento", "Fotos y videos", "Cámara", "Audio", "Contacto",
                                                        "Encuesta", "Evento", "Nuevo sticker", "Captura de pantalla"}));
  // "Ubicación" goes between "Audio" and "Contacto" and the other entries keep their order.
  EXPECT_EQ(etiquetas(true),
            (std::vector<std::string>{"Documento", "Fotos y videos", "Cámara", "Audio", "Ubicación", "Contacto",
                                      "Encuesta", "Evento", "Nuevo sticker", "Captura de pantalla"}));
  // Keys carry the enumerator's name, not the visible label, so renaming an enumerator calls for a
  // look at its key.
  EXPECT_EQ(vistaDe(OpcionDeAdjuntar::fotosYVideos).clave, "adjuntar-fotosYVideos");
  EXPECT_EQ(vistaDe(OpcionDeAdjuntar::ubicacion).clave, "adjuntar-ubicacion");
}

}  // namespace
}  // namespace zavilo
