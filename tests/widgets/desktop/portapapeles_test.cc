/*
 * Checks copying and pasting of text and pictures, first with the clipboard replaced and then on
 * the real one. Tasks go out as text through Portapapeles, while pictures are loaded from bytes, a
 * file or an address, turned into PNG and handed to the escribirImagen hook. Pasting goes the
 * other way: text wins, and a picture comes back in a format that can be uploaded. The clipboard,
 * both hooks and the log sink are shared by the whole process, so the first fixture puts them back
 * after each test.
 */
#include "core/desktop/portapapeles.h"

#include <fstream>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include "core/runtime/debug_log.h"
#include "support/main_loop_pump.h"
#include "support/task_outcome.h"
#include "support/temp_dir.h"
#include "widget_support/plugins_del_runner.h"
#include "widgets/desktop/gtk_en_pantalla.h"

namespace zavilo {
namespace {

// A picture made on the spot, encoded by gdk-pixbuf as `format`.
std::string imagen(const char* format) {
  // Three by two pixels without an alpha channel, so the last byte of the fill colour below has no
  // effect.
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 3, 2);
  gdk_pixbuf_fill(pixbuf, 0x336699ff);
  gchar* buffer = nullptr;
  gsize size = 0;
  EXPECT_TRUE(gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, format, nullptr, nullptr));
  // Copied with its size, because picture bytes contain zeros that would end a C string early. The
  // buffer belongs to the caller and is freed with g_free.
  std::string bytes(buffer, size);
  g_free(buffer);
  g_object_unref(pixbuf);
  return bytes;
}

// A clipboard whose contents the test sets.
struct FakePortapapeles : Portapapeles {
  void setText(const std::string& value) override {
    // Throws before storing, so a failed write leaves the previous text in place. Reading ignores
    // this flag.
    if (fails) throw std::runtime_error("sin portapapeles");
    text = value;
  }
  Task<std::optional<std::string>> readText() override { co_return text; }
  Task<std::optional<std::string>> readImage() override { co_return image; }
  std::optional<std::string> text;
  std::optional<std::string> image;
  bool fails = false;
};

// Replaces the clipboard and the picture writer for each test. The download hook keeps its default
// until a test sets its own.
class PortapapelesTest : public ::testing::Test {
 protected:
  PortapapelesTest() {
    usarPortapapeles(&fake);
    setDebugLogSink([this](std::string_view line) { logs.emplace_back(line); });
    escribirImagen() = [this](const std::string& png) { written.push_back(png); };
  }
  ~PortapapelesTest() override {
    usarPortapapeles(nullptr);
    setDebugLogSink(nullptr);
    escribirImagen() = escribirOriginal;
    bajarImagen() = bajarOriginal;
  }

  // Initialised before the constructor body runs, so these two hold the real hooks and not the
  // replacements that body installs.
  const EscribirImagen escribirOriginal = escribirImagen();
  const BajarImagen bajarOriginal = bajarImagen();
  FakePortapapeles fake;
  std::vector<std::string> logs;
  std::vector<std::string> written;
};

// An empty copiado means the clipboard must not be written at all.
struct TareaCase {
  const char* titulo;
  const char* descripcion;
  std::optional<std::string> copiado;
  ResultadoCopia resultado;
  const char* descripcionDeCopia;
};

TEST_F(PortapapelesTest, ATaskIsCopiedAsItsTrimmedTitleAndDescription) {
  const TareaCase cases[] = {
      {"  Informe ", "", "Informe", {true, false}, "Título"},
      {"", " revisar\n", "revisar", {false, true}, "Descripción"},
      {"Informe", "revisar", "Informe\n\nrevisar", {true, true}, "Título y descripción"},
      {"  ", "\n", std::nullopt, {false, false}, "La tarea no tiene título ni descripción"},
  };
  for (const auto& c : cases) {
    // Cleared for each row, so that in the last one, with only blanks, an empty text proves that
    // nothing was written.
    fake.text.reset();
    // Both parts are trimmed and, when both remain, joined by a blank line: "Informe" and
    // "revisar" give "Informe\n\nrevisar". The two flags of the result tell which parts were
    // there.
    const ResultadoCopia resultado = copiarTareaAlPortapapeles(c.titulo, c.descripcion);
    EXPECT_EQ(resultado, c.resultado) << c.titulo;
    EXPECT_EQ(fake.text, c.copiado) << c.titulo;
    EXPECT_EQ(descripcionDeCopia(resultado), c.descripcionDeCopia);
  }
  fake.fails = true;
  // The result tells what the task had to copy, not whether the write worked: it is still {true,
  // false} when the clipboard throws, and only the log shows the failure.
  EXPECT_EQ(copiarTareaAlPortapapeles("Informe", ""), (ResultadoCopia{true, false}));
  EXPECT_EQ(logs, (std::vector<std::string>{"[copiar tarea] no se pudo copiar el texto: sin portapapeles"}));
}

struct FormatoCase {
  const char* name;
  std::string bytes;
  std::optional<std::string> formato;
};

TEST(FormatoDeImagen, RecognisesSignaturesOnlyWhenWhole) {
  // The lengths are given by hand because the RIFF header contains zero bytes, which would cut a
  // plain literal short. The kind of a RIFF file stands in bytes 8 to 11, so 11 bytes in all end
  // after "WEB" and are not enough.
  const FormatoCase cases[] = {
      {"png", std::string("\x89PNG\r\n\x1a\n", 8) + "x", "png"},
      {"png cut short", std::string("\x89PNG\r\n\x1a", 7), std::nullopt},
      {"jpg", "\xFF\xD8\xFF\xE0", "jpg"},
      {"gif", "GIF89a", "gif"},
      {"webp", std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), "webp"},
      {"riff without webp", std::string("RIFF\x10\0\0\0WAVEfmt ", 16), std::nullopt},
      {"riff cut before its kind", std::string("RIFF\x10\0\0\0WEB", 11), std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(formatoDeImagen(c.bytes), c.formato) << c.name;
}

TEST_F(PortapapelesTest, PastedPicturesComeBackInAFormatTheUploadsTake) {
  const std::string webp = std::string("RIFF\x10\0\0\0WEBPVP8 ", 16);
  // These 16 bytes are only a header, not a picture that could be decoded. They come back
  // unchanged because the signature alone decides.
  EXPECT_EQ(normalizarImagen(webp), (ImagenPegada{webp, "webp"}));
  EXPECT_EQ(normalizarImagen(webp)->nombreArchivo(), "imagen_pegada.webp");

  // BMP is not one of the recognised formats, so it is decoded and encoded again as PNG.
  auto bmp = normalizarImagen(imagen("bmp"));
  ASSERT_TRUE(bmp);
  EXPECT_EQ(bmp->extension, "png");
  EXPECT_EQ(bmp->nombreArchivo(), "imagen_pegada.png");
  EXPECT_EQ(formatoDeImagen(bmp->bytes), "png");

  // Not taken as WebP: decoded instead, and these bytes are no picture.
  EXPECT_EQ(normalizarImagen(std::string("RIFF\x10\0\0\0WAVEfmt ", 16)), std::nullopt);
  EXPECT_EQ(normalizarImagen(""), std::nullopt);
}

TEST_F(PortapapelesTest, APasteOfTextIsLeftToTheTextField) {
  fake.text = "hola";
  fake.image = imagen("png");
  EXPECT_EQ(testing::await(leerImagenDelPortapapeles()), std::nullopt);
  // Blank text does not count as text, so now the picture is read. It is a BMP, and the PNG
  // extension shows that it was also normalised on the way.
  fake.text = "  ";
  fake.image = imagen("bmp");
  auto pegada = testing::await(leerImagenDelPortapapeles());
  ASSERT_TRUE(pegada);
  EXPECT_EQ(pegada->extension, "png");
  fake.text.reset();
  fake.image.reset();
  EXPECT_EQ(testing::await(leerImagenDelPortapapeles()), std::nullopt);
}

TEST_F(PortapapelesTest, APictureIsCopiedAsPngFromItsBytesItsFileOrItsAddress) {
  const std::string bmp = imagen("bmp");
  Json lista = Json::array();
  // Read as unsigned so that each byte becomes a number from 0 to 255; as a signed char, 0xFF
  // would go into the list as -1.
  for (unsigned char byte : bmp) lista.push_back(byte);
  EXPECT_TRUE(testing::await(copiarImagenAlPortapapeles({{"bytes", lista}})));
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(formatoDeImagen(written[0]), "png");

  testing::TempDir dir;
  const std::string png = imagen("png");
  std::ofstream(dir / "foto.png", std::ios::binary) << png;
  EXPECT_TRUE(testing::await(copiarImagenAlPortapapeles({{"path", (dir / "foto.png").string()}})));
  // What is PNG already is written byte for byte, without being encoded again.
  EXPECT_EQ(written.back(), png);

  const std::string jpg = imagen("jpeg");
  // The lambda is a coroutine, so jpg lives in the lambda object and not in the coroutine's frame;
  // the hook that stores it must not be replaced while a download runs. Any other address throws,
  // which proves that the address arrives unchanged.
  bajarImagen() = [jpg](std::string url) -> Task<std::optional<std::string>> {
    if (url != "http://127.0.0.1:9/media/a.jpg") throw std::runtime_error("otra dirección");
    co_return jpg;
  };
  EXPECT_TRUE(testing::await(copiarImagenAlPortapapeles({{"mediaUrl", "http://127.0.0.1:9/media/a.jpg"}})));
  EXPECT_EQ(formatoDeImagen(written.back()), "png");
  EXPECT_EQ(written.size(), 3u);
}

TEST_F(PortapapelesTest, AnUnreachableAddressOrAFailingClipboardCopiesNothing) {
  // The default download, to a port where nothing listens.
  EXPECT_FALSE(testing::await(copiarImagenAlPortapapeles({{"mediaUrl", "http://127.0.0.1:1/media/x.png"}})));
  // Neither unreadable source throws, but only one line about reading is logged for the two of
  // them; the second line checked below comes from the failing writer.
  EXPECT_FALSE(testing::await(copiarImagenAlPortapapeles({{"path", "/no/existe.png"}})));
  escribirImagen() = [](const std::string&) { throw std::runtime_error("sin dueño"); };
  // The eight numbers are the PNG signature alone. That is enough to skip decoding, so the bytes
  // reach the writer and it is the writer that fails.
  EXPECT_FALSE(testing::await(copiarImagenAlPortapapeles({{"bytes", Json::array({137, 80, 78, 71, 13, 10, 26, 10})}})));
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_TRUE(logs[0].starts_with("[copiar imagen] no se pudo leer la imagen: ")) << logs[0];
  EXPECT_EQ(logs[1], "[copiar imagen] portapapeles no disponible: sin dueño");
}

// A picture's file is read off the main loop, and a file that cannot be
// read copies nothing, as any picture that cannot be used.
TEST_F(PortapapelesTest, APictureFileIsReadOffTheMainLoop) {
  testing::TempDir dir;
  const std::string png = imagen("png");
  std::ofstream(dir / "foto.png", std::ios::binary) << png;
  const struct {
    const char* nombre;
    std::string path;
    bool copiada;
  } casos[] = {
      {"a picture", (dir / "foto.png").string(), true},
      // A regular file whose read fails: the process's memory at address 0.
      {"a file that cannot be read", "/proc/self/mem", false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    written.clear();
    logs.clear();
    // Starts the copy without waiting for it. It must still be pending on return, and it finishes
    // only once the main loop runs.
    auto copia = testing::watch(copiarImagenAlPortapapeles({{"path", caso.path}}));
    EXPECT_FALSE(copia->done) << "the file is not read inside the call";
    ASSERT_TRUE(testing::pumpUntil([&] { return copia->done; }));
    EXPECT_EQ(copia->value, caso.copiada);
    // The unreadable file must leave the writer uncalled, not called with empty bytes.
    EXPECT_EQ(written, caso.copiada ? std::vector<std::string>{png} : std::vector<std::string>{});
    if (!caso.copiada) {
      ASSERT_EQ(logs.size(), 1u);
      EXPECT_TRUE(logs[0].starts_with("[copiar imagen] no se pudo leer la imagen: no se pudo leer /proc/self/mem"))
          << logs[0];
    }
  }
}

// The system clipboard itself, on the test command's display, reached
// through the runner's clipboard plugins as the application reaches it.
class PortapapelesDelEscritorioTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::iniciarGtk(); }
  PortapapelesDelEscritorioTest() {
    setDebugLogSink([this](std::string_view line) { logs.emplace_back(line); });
  }
  ~PortapapelesDelEscritorioTest() override { setDebugLogSink(nullptr); }

  std::vector<std::string> logs;
};

TEST_F(PortapapelesDelEscritorioTest, WithoutTheClipboardPluginsNothingIsCopiedOrPasted) {
  // No plugins object is created in this test, so each of the three calls fails inside. None
  // throws, and each leaves one line with its own prefix and the same cause.
  copiarTareaAlPortapapeles("Informe", "revisar");
  EXPECT_EQ(testing::await(leerImagenDelPortapapeles()), std::nullopt);
  Json png = Json::array();
  for (unsigned char byte : imagen("png")) png.push_back(byte);
  EXPECT_FALSE(testing::await(copiarImagenAlPortapapeles({{"bytes", png}})));
  EXPECT_EQ(logs, (std::vector<std::string>{
                      "[copiar tarea] no se pudo copiar el texto: sin portapapeles: falta el plugin rich_clipboard",
                      "[pegar] no se pudo leer el portapapeles: sin portapapeles: falta el plugin rich_clipboard",
                      "[copiar imagen] portapapeles no disponible: sin portapapeles: falta el plugin rich_clipboard",
                  }));
}

TEST_F(PortapapelesDelEscritorioTest, TextAndPicturesMakeTheRoundTrip) {
  // Lives until the end of the test, so the clipboard plugins are there for every call below.
  testing::PluginsDelRunner plugins;
  copiarTareaAlPortapapeles("Informe", "revisar");
  EXPECT_EQ(testing::await(portapapeles().readText()), "Informe\n\nrevisar");

  const std::string png = imagen("png");
  escribirImagen()(png);
  // Writing the picture replaced the text. This matters for the next step too, since a paste with
  // text on the clipboard would give no picture.
  EXPECT_EQ(testing::await(portapapeles().readText()), std::nullopt);
  auto pegada = testing::await(leerImagenDelPortapapeles());
  ASSERT_TRUE(pegada);
  EXPECT_EQ(pegada->bytes, png);
}

}  // namespace
}  // namespace zavilo
