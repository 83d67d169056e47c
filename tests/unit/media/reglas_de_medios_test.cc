// The pure sizing and naming rules of media: decode sizes, safe and proposed
// file names, file kinds, and the bounded tables of sizes and pictures.

#include <fstream>
#include <string>
#include <vector>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include "core/media/ejecutables.h"
#include "core/media/extension_de_archivo.h"
#include "core/media/memoria_de_imagenes.h"
#include "core/media/nombres_de_archivo.h"
#include "core/media/tamano_de_decodificacion.h"
#include "support/temp_dir.h"

namespace zavilo {
namespace {

// An empty altoObjetivo bounds the width alone, and an empty esperado means the picture is used at
// its own size, with no scaled decode asked for.
struct CasoDeTamano {
  const char* nombre;
  int ancho, alto, anchoObjetivo;
  std::optional<int> altoObjetivo;
  std::optional<TamanoDeImagen> esperado;
};

// Each side asks for a scale and the larger one wins, so the result covers the box and may spill
// over it: 4000 x 1000 in 512 x 512 asks for 0.128 and 0.512, and 0.512 gives 2048 x 512. A scale
// of 1 or more gives no size, which is why 4000 x 300 in the same box stays as it is: its height
// would need 512 / 300.
TEST(TamanoObjetivo, CoversTheBoxWithoutEverEnlarging) {
  const CasoDeTamano casos[] = {
      {"wide picture in a square box", 4000, 1000, 512, 512, TamanoDeImagen{.alto = 512, .ancho = 2048}},
      {"tall picture in a square box", 1000, 4000, 512, 512, TamanoDeImagen{.alto = 2048, .ancho = 512}},
      {"smaller than the width", 300, 200, 512, std::nullopt, std::nullopt},
      {"no width", 0, 200, 512, std::nullopt, std::nullopt},
      {"no height", 200, 0, 512, std::nullopt, std::nullopt},
      {"one pixel wider shrinks, height rounded up", 1281, 1000, 1280, std::nullopt,
       TamanoDeImagen{.alto = 1000, .ancho = 1280}},
      {"exactly the width stays", 1280, 1000, 1280, std::nullopt, std::nullopt},
      {"wide picture shorter than the box", 4000, 300, 512, 512, std::nullopt},
      {"same proportion as the box", 2000, 2000, 512, 512, TamanoDeImagen{.alto = 512, .ancho = 512}},
      {"a thin line keeps one pixel", 100000, 1, 64, std::nullopt, TamanoDeImagen{.alto = 1, .ancho = 64}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    // The other side is rounded up, so it can't reach zero: 1 * 64 / 100000 is far below one pixel
    // and still becomes 1.
    EXPECT_EQ(tamanoObjetivo(caso.ancho, caso.alto, caso.anchoObjetivo, caso.altoObjetivo), caso.esperado);
  }
  // ceil(1000 * 1280 / 1281) = 1000; a photo of 1281 x 1281 gives 1280 x 1280.
  EXPECT_EQ(tamanoObjetivo(1281, 1281, 1280), (TamanoDeImagen{.alto = 1280, .ancho = 1280}));
}

// The width times the screen's proportion is raised to the next step: 100 * 1.25 = 125 gives 128,
// and 100 * 2 = 200 gives 256. The steps run from 64, which 1 also gets, to 2048, which caps 1500
// * 2 = 3000. Zero, negative and non-finite widths give the top step too, so a width that is not
// known yet costs memory rather than sharpness.
TEST(AnchoDeDecodificacion, RisesToTheLadder) {
  const struct {
    double ancho, proporcion;
    int esperado;
  } casos[] = {{100, 1, 128}, {100, 1.25, 128}, {100, 2, 256}, {64, 1, 64},           {1500, 2, 2048},
               {0, 1, 2048},  {-5, 1, 2048},   {1e9, 1, 2048}, {NAN, 1, 2048},        {INFINITY, 1, 2048},
               {1, 1, 64}};
  for (const auto& caso : casos) EXPECT_EQ(anchoDeDecodificacion(caso.ancho, caso.proporcion), caso.esperado);
}

TEST(OriginalesDeImagenes, KeepsThe512MostRecentlyRecorded) {
  OriginalesDeImagenes originales;
  // Fills the table exactly to its limit, with u0 as the oldest entry; nothing is dropped yet.
  for (int i = 0; i < 512; ++i) originales.recordar({"u" + std::to_string(i), 256, std::nullopt}, {1.0 * i, 2});
  originales.recordar({"u0", 256, std::nullopt}, {7, 7});  // recorded again: now the newest
  // This is the 513th distinct key. Since u0 was moved to the newest place, u1 is now the oldest
  // and is the one that goes.
  originales.recordar({"nueva", 256, std::nullopt}, {1, 1});
  EXPECT_EQ(originales.size(), 512u);
  EXPECT_EQ(originales.de({"u0", 256, std::nullopt}), (TamanoOriginal{7, 7}));
  EXPECT_EQ(originales.de({"u1", 256, std::nullopt}), std::nullopt);
  EXPECT_EQ(originales.de({"u0", 256, 256}), std::nullopt);  // the height is part of the key
}

// The caller owns the returned reference and hands it to adoptGObject. With alpha and 8 bits per
// channel a pixel takes 4 bytes, so 100 x 100 weighs 40,000. The pixels are left unset, because
// these tests look only at sizes and keys.
GdkPixbuf* pixeles(int ancho, int alto) { return gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, ancho, alto); }

TEST(MemoriaDeImagenes, NeverHoldsMoreBytesThanItsBound) {
  // Room for exactly three pictures of 100 x 100: 120,000 bytes.
  MemoriaDeImagenes memoria(3 * 100 * 100 * 4);
  for (int i = 0; i < 5; ++i) {
    auto imagen = adoptGObject(pixeles(100, 100));
    memoria.poner({"u" + std::to_string(i), 128, std::nullopt}, imagen.get());
    // Checked after each insertion, since the bound must hold all along and not just at the end.
    // The fourth picture pushes out u0 and the fifth u1.
    EXPECT_LE(memoria.bytes(), memoria.maximoDeBytes());
  }
  EXPECT_EQ(memoria.size(), 3u);
  EXPECT_FALSE(memoria.buscar({"u1", 128, std::nullopt}));
  EXPECT_TRUE(memoria.buscar({"u2", 128, std::nullopt}));  // now the most recently used
  auto otra = adoptGObject(pixeles(100, 100));
  // The lookup of u2 just above counted as a use, which leaves u3 as the least recently used entry
  // and so the one dropped here.
  memoria.poner({"u5", 128, std::nullopt}, otra.get());
  EXPECT_TRUE(memoria.buscar({"u2", 128, std::nullopt}));
  EXPECT_FALSE(memoria.buscar({"u3", 128, std::nullopt}));
  auto enorme = adoptGObject(pixeles(1000, 1000));
  // 1000 x 1000 x 4 is 4,000,000 bytes, more than the whole bound, so the picture is not kept at
  // all.
  memoria.poner({"enorme", 2048, std::nullopt}, enorme.get());
  EXPECT_FALSE(memoria.buscar({"enorme", 2048, std::nullopt}));
  // The recorded peak also covers the refused picture, so even a brief overshoot that was counted
  // would show here.
  EXPECT_LE(memoria.picoDeBytes(), memoria.maximoDeBytes());
}

// A key is a candidate when its original size is recorded and its picture is either held or marked
// as loading. Among the candidates for the same address the widest wins, so 256 is found first and
// 512 takes over once it is loading.
TEST(MiniaturaEnMemoria, PrefersTheWidestDecodeThatIsHeldOrLoading) {
  MemoriaDeImagenes memoria;
  OriginalesDeImagenes originales;
  auto imagen = adoptGObject(pixeles(8, 8));
  const ClaveImagenATamano ancha{"https://x/f.jpg", 512, std::nullopt};
  const ClaveImagenATamano chica{"https://x/f.jpg", 256, 256};
  const ClaveImagenATamano sinImagen{"https://x/f.jpg", 1024, std::nullopt};
  memoria.poner(chica, imagen.get());
  originales.recordar(chica, {4000, 3000});
  originales.recordar(sinImagen, {4000, 3000});  // recorded, but its picture is gone
  // The 1024 key is wider but has only a recorded size, with neither a picture nor a load behind
  // it, so it must be passed over.
  EXPECT_EQ(miniaturaEnMemoria("https://x/f.jpg", memoria, originales)->clave, chica);
  // No picture is stored for this key; the loading mark alone makes it eligible.
  memoria.marcarCargando(ancha);
  originales.recordar(ancha, {4000, 3000});
  auto encontrada = miniaturaEnMemoria("https://x/f.jpg", memoria, originales);
  ASSERT_TRUE(encontrada);
  EXPECT_EQ(encontrada->clave, ancha);
  EXPECT_EQ(encontrada->original, (TamanoOriginal{4000, 3000}));
  EXPECT_FALSE(miniaturaEnMemoria("https://x/otra.jpg", memoria, originales));
}

// Reserved characters become underscores, runs of white space become one blank, and outer blanks
// and final dots are cut. A name with nothing left becomes "archivo". Device names are matched on
// the part before the dot and in either case, so CON.txt and lpt9 get a leading underscore while
// com10 does not. The two dots in "ruta/../x" may stay, because the slashes around them are gone.
TEST(NombreSeguro, MakesAnyTextASafeFileName) {
  const struct {
    std::string entrada, esperado;
  } casos[] = {
      {"  a<b>c.  ", "a_b_c"},
      {"CON.txt", "_CON.txt"},
      {"lpt9", "_lpt9"},
      {"com10.txt", "com10.txt"},
      {"", "archivo"},
      {"...", "archivo"},
      {"a\tb\n\nc", "a b c"},
      {"ruta/../x:y?.pdf", "ruta_.._x_y_.pdf"},
      {"informe final.", "informe final"},
      {std::string(125, 'x'), std::string(120, 'x')},
  };
  for (const auto& caso : casos) EXPECT_EQ(nombreSeguro(caso.entrada), caso.esperado) << caso.entrada;
  // 130 code points ending ".pdf": the first 116, trailing blanks removed, then ".pdf".
  const std::string largo = std::string(110, 'n') + "     " + std::string(11, 'z') + ".pdf";
  // The five blanks shrink to one before the cut, leaving 126 code points. The first 116 are then
  // 110 n, the blank and 5 z, and the extension brings the name to the limit of 120.
  EXPECT_EQ(nombreSeguro(largo), std::string(110, 'n') + " " + std::string(5, 'z') + ".pdf");
  const std::string conAcentos = std::string(118, 'a') + "ñó.pdf";  // counted in code points, not bytes
  // 118 + 2 + 4 = 124 code points, so the stem is cut to 116 and both accented letters fall away
  // whole.
  EXPECT_EQ(nombreSeguro(conAcentos), std::string(116, 'a') + ".pdf");
}

TEST(RutaLibre, CountsUpUntilTheNameIsFree) {
  testing::TempDir carpeta;
  EXPECT_EQ(rutaLibre(carpeta.path(), "foto.jpg"), carpeta / "foto.jpg");
  // The temporary stream closes at the end of the statement, so the file is on disk before
  // rutaLibre looks for it.
  std::ofstream(carpeta / "foto.jpg") << "x";
  std::ofstream(carpeta / "foto (1).jpg") << "x";
  EXPECT_EQ(rutaLibre(carpeta.path(), "foto.jpg"), carpeta / "foto (2).jpg");
  // A leading dot starts the name and not an extension, so the counter goes at the end instead of
  // before ".bashrc".
  std::ofstream(carpeta / ".bashrc") << "x";
  EXPECT_EQ(rutaLibre(carpeta.path(), ".bashrc"), carpeta / ".bashrc (1)");
}

TEST(NombreParaGuardar, UsesTheCaptionWhenItIsAFileNameElseADatedName) {
  // 2026-03-07 09:05:01 local time.
  GDateTime* fecha = g_date_time_new_local(2026, 3, 7, 9, 5, 1);
  // The date was built in local time, so the expected text does not depend on the zone of the
  // machine. GLib gives seconds and the function takes milliseconds.
  const std::int64_t ahora = g_date_time_to_unix(fecha) * 1000;
  g_date_time_unref(fecha);
  // A caption that reads as a file name is kept for an image, while "hola" is not; for a file any
  // of these captions will do, trimmed. The video's "clip.mov" is passed over and the dated name
  // takes its extension from the address. A last segment such as ".oculto" or "sin" supplies no
  // extension.
  const struct {
    const char* url;
    const char* tipo;
    std::optional<std::string_view> texto;
    const char* esperado;
  } casos[] = {
      {"https://x/media/a.pdf", "image", "informe.PDF", "informe.PDF"},
      {"https://x/media/a.pdf", "image", "hola", "Zavilo foto 2026-03-07 09.05.01.pdf"},
      {"https://x/media/a.jpg", "file", " hola ", "hola"},
      {"https://x/media/a.jpg", "video", "clip.mov", "Zavilo video 2026-03-07 09.05.01.jpg"},
      {"https://x/media/sin", "captura", std::nullopt, "Zavilo foto 2026-03-07 09.05.01"},
      {"https://x/media/n.m4a", "audio", "", "Zavilo audio 2026-03-07 09.05.01.m4a"},
      {"no es url", "otro", "nota.txt", "nota.txt"},
      {"https://x/media/.oculto", "file", std::nullopt, "Zavilo archivo 2026-03-07 09.05.01"},
  };
  for (const auto& caso : casos)
    EXPECT_EQ(nombreParaGuardar(caso.url, caso.tipo, caso.texto, ahora), caso.esperado) << caso.esperado;
}

// A message can be saved when its type allows it and mediaUrl is a non-empty string. A number
// there, or JSON that is not an object, answers false instead of throwing.
TEST(ReglasDeArchivos, SavableMessagesVideosAndCacheNames) {
  EXPECT_TRUE(sePuedeDescargar(Json{{"type", "audio"}, {"mediaUrl", "/m/a.m4a"}}));
  EXPECT_FALSE(sePuedeDescargar(Json{{"type", "sticker"}, {"mediaUrl", "/m/a.png"}}));
  EXPECT_FALSE(sePuedeDescargar(Json{{"type", "file"}, {"mediaUrl", ""}}));
  EXPECT_FALSE(sePuedeDescargar(Json{{"type", "file"}, {"mediaUrl", 3}}));
  EXPECT_FALSE(sePuedeDescargar(Json::array()));
  EXPECT_TRUE(esVideoPorNombre("clip.MOV"));
  EXPECT_FALSE(esVideoPorNombre("clip"));
  // The MIME type decides here, as the name has no extension to go by.
  EXPECT_TRUE(esVideoPorNombre("clip", "video/mp4"));
  EXPECT_FALSE(esVideoPorNombre("clip.mp3", "audio/mpeg"));
  EXPECT_EQ(extensionLimpiaDeUrl("https://x/a/nota.M4A?v=2"), ".m4a");
  // The escaped slashes make the ending unusable, and the answer is empty rather than a shortened
  // ".m4a".
  EXPECT_EQ(extensionLimpiaDeUrl("https://x/a/nota.m4a%2F..%2Fx"), "");
  EXPECT_EQ(extensionLimpiaDeUrl("https://x/"), "");
  // SHA-256 of the text, written as 64 lowercase hex digits.
  EXPECT_EQ(huellaDe("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// Only the part after the last dot counts, in lower case, and neither a leading nor a final dot
// makes an extension. The label is usually that extension in capitals, but jpeg shares JPG, office
// files carry their program's name, and numbers has a kind without a label. An unknown xyz keeps
// its label with the kind otro.
TEST(ClaseDeArchivo, NamesTellKindLabelAndDetail) {
  const struct {
    const char* nombre;
    const char* extension;
    ClaseDeArchivo clase;
    const char* rotulo;
  } casos[] = {
      {"foto.JPG", "jpg", ClaseDeArchivo::imagen, "JPG"},
      {"a.jpeg", "jpeg", ClaseDeArchivo::imagen, "JPG"},
      {".bashrc", "", ClaseDeArchivo::otro, ""},
      {"informe.", "", ClaseDeArchivo::otro, ""},
      {"archivo.tar.gz", "gz", ClaseDeArchivo::comprimido, "GZ"},
      {"  nota.txt  ", "txt", ClaseDeArchivo::texto, "TXT"},
      {"a.docx", "docx", ClaseDeArchivo::documento, "Word"},
      {"a.xlsm", "xlsm", ClaseDeArchivo::hoja, "Excel"},
      {"a.pptx", "pptx", ClaseDeArchivo::presentacion, "PowerPoint"},
      {"a.numbers", "numbers", ClaseDeArchivo::hoja, ""},
      {"a.pdf", "pdf", ClaseDeArchivo::pdf, "PDF"},
      {"clip.m4v", "m4v", ClaseDeArchivo::video, "M4V"},
      {"voz.flac", "flac", ClaseDeArchivo::audio, "FLAC"},
      {"main.dart", "dart", ClaseDeArchivo::codigo, "DART"},
      {"sin punto", "", ClaseDeArchivo::otro, ""},
      {"raro.xyz", "xyz", ClaseDeArchivo::otro, "XYZ"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    EXPECT_EQ(extensionDeArchivo(caso.nombre), caso.extension);
    EXPECT_EQ(claseDeArchivo(caso.nombre), caso.clase);
    EXPECT_EQ(rotuloDeTipo(caso.nombre), caso.rotulo);
  }
  EXPECT_TRUE(esAudioReproducible("a.OPUS"));
  // Being of the audio kind is not enough to be playable: voz.flac is classed as audio above and
  // still answers false here.
  EXPECT_FALSE(esAudioReproducible("a.flac"));
  EXPECT_TRUE(esPdf("Informe.PDF"));
  EXPECT_EQ(detalleDeArchivo("a.pdf", "2 MB"), "PDF · 2 MB");
  // Label and size are joined by the dot only when both have text, so a blank size leaves no
  // dangling separator.
  EXPECT_EQ(detalleDeArchivo("a.pdf", "   "), "PDF");
  EXPECT_EQ(detalleDeArchivo("sin punto", " 2 MB "), "2 MB");
}

// Either sign is enough. An ELF header or a "#!" line marks a file whatever its name says, and a
// name such as setup.exe marks it even with no content.
TEST(Ejecutables, ProgramsAreToldByNameContentAndType) {
  auto bytes = [](std::string_view texto) { return std::vector<std::uint8_t>(texto.begin(), texto.end()); };
  const struct {
    const char* nombre;
    // A std::string with an explicit length carries binary starts. The ELF literal is split after
    // \x7f because the E that follows is a hex digit and would be read as part of the escape.
    std::string inicio;
    bool ejecutable;
  } casos[] = {
      {"foto.jpg", "\xff\xd8\xff", false},
      {"informe.pdf", "%PDF-1.4", false},
      {"notas.txt", "hola", false},
      {"notas.txt", "#!/bin/sh\nrm -rf ~", true},
      {"foto.jpg", std::string("\x7f" "ELF\x02\x01", 6), true},
      {"app.AppImage", "", true},
      {"lanzador.desktop", "", true},
      {"x.txt", "[Desktop Entry]\nExec=sh", true},
      {"setup.exe", "", true},
      {"instalar.sh", "echo", true},
  };
  for (const auto& caso : casos) EXPECT_EQ(pareceEjecutable(caso.nombre, bytes(caso.inicio)), caso.ejecutable) << caso.nombre;
}

}  // namespace
}  // namespace zavilo
