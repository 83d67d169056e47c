// Uploads against the fake server: the form as the server parses it, the
// 64 KiB views of a buffer, progress, the stall watchdog on the manual
// clock, cancelling, and what a failure means for the message.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "core/network/api_exception.h"
#include "features/workspace/data/answer_reading.h"
#include "features/workspace/data/fallo_de_subida.h"
#include "features/workspace/data/upload_form.h"
#include "support/main_loop_pump.h"
#include "support/temp_dir.h"
#include "unit/repositories/repository_fixture.h"

namespace zavilo::testing {
namespace {

// Bytes that differ along the buffer, so a reordered or lost piece shows.
std::vector<std::uint8_t> patterned(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  // The first term alone repeats every 256 bytes, so pieces of 64 KiB would begin alike. The slow
  // second term tells them apart: byte 0 is 0, while byte 65,536 is (0 + 261) & 0xFF = 5, so two
  // swapped pieces no longer compare equal.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>((i * 31 + i / 251) & 0xFF);
  return bytes;
}

// The server keeps received bytes as a string. Building it from a range copies zero bytes too,
// where a C string would end at the first one.
std::string asText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Adds to the repository fixture what the upload tests share: real files in a temporary directory,
// and an upload brought to the point where its body is out and only the answer is missing.
class UploadTest : public RepositoryTest {
 protected:
  // The file's path.
  std::string writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::path path = dir_ / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // anyone gets the path. Binary mode keeps the bytes free of newline translation.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path.string();
  }

  // Starts an upload of `size` bytes held by a server that never answers,
  // and turns the loop until its whole body is out.
  std::shared_ptr<Outcome<std::string>> stalledAfterTheLastByte(OpcionesDeSubida opciones) {
    // Has to be in place before the upload starts, or the request could be answered normally.
    server_.addFault("POST", "/api/upload", fake::Fault::silent());
    double last = 0;
    opciones.onProgress = [&last](double fraction) { last = fraction; };
    auto outcome = watch(
        repository_.uploadFileRelative(writeFile("clip.mp4", patterned(300'000)), "clip.mp4", std::move(opciones)));
    // Also stops when the upload ends early, so that a failure shows at once instead of using up
    // the wait. The manual clock is not moved in here, so the time a caller then lets pass is
    // counted from the last progress.
    EXPECT_TRUE(pumpUntil([&] { return last == 1.0 || outcome->done; }));
    pumpPending();
    return outcome;
  }

  TempDir dir_;
};

struct TrozosCase {
  const char* name;
  std::size_t size;
  // Sizes of the expected views, in order.
  std::vector<std::size_t> trozos;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of the raw
// bytes of the struct. The other case types below have one for the same reason.
void PrintTo(const TrozosCase& row, std::ostream* out) { *out << row.name; }

class TrozosDeSubidaTest : public ::testing::TestWithParam<TrozosCase> {};

TEST_P(TrozosDeSubidaTest, CutsTheBufferIntoViewsOf64KiB) {
  const std::vector<std::uint8_t> bytes = patterned(GetParam().size);
  std::vector<std::size_t> sizes;
  // Moves on by the size of each view, so every view has to begin exactly where the one before it
  // ended: no gap, no overlap and no copy.
  const std::uint8_t* expected = bytes.data();
  for (std::span<const std::uint8_t> trozo : trozosDeSubida(bytes)) {
    sizes.push_back(trozo.size());
    EXPECT_EQ(trozo.data(), expected) << "a view into the buffer, not a copy";
    expected += trozo.size();
  }
  // Also catches a missing tail, which the pointer check cannot see. For the empty buffer the loop
  // never runs and both lists are empty.
  EXPECT_EQ(sizes, GetParam().trozos);
}

// The rows sit on the edges of 65,536 bytes: 150,000 leaves a last view of 18,928, an exact fit
// must not be followed by an empty view, and one byte more gives a view of one byte.
INSTANTIATE_TEST_SUITE_P(Tamanos, TrozosDeSubidaTest,
                         ::testing::Values(TrozosCase{"threeViews", 150'000, {65'536, 65'536, 18'928}},
                                           TrozosCase{"exactlyOne", 65'536, {65'536}},
                                           TrozosCase{"oneByteMore", 65'537, {65'536, 1}}, TrozosCase{"empty", 0, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// At 150,000 bytes the buffer spans three views, so the comparison of the content covers the seams
// between them.
TEST_F(UploadTest, ABufferArrivesWholeWithItsExactLength) {
  const std::vector<std::uint8_t> bytes = patterned(150'000);
  std::string url = await(repository_.uploadBytesRelative(bytes, "foto.jpg"));

  ASSERT_EQ(workspace().uploads.size(), 1u);
  const fake::FakeUpload& received = workspace().uploads.back();
  EXPECT_EQ(url, received.url);
  EXPECT_EQ(received.parts, std::vector<std::string>{"file"});
  EXPECT_EQ(received.fileName, "foto.jpg");
  EXPECT_EQ(received.contentType, "image/jpeg");
  EXPECT_EQ(received.bytes, asText(bytes));
  // The length covers the whole form, with its boundaries and part headers, and not just the
  // 150,000 bytes of the file.
  EXPECT_EQ(lastRequest().headers.at("content-length"), std::to_string(lastRequest().body.size()));
  EXPECT_EQ(lastRequest().bearer, session_.token());
}

// An empty buffer has no views to send, but its part still has to be there with a name and a type,
// here taken from the .txt ending.
TEST_F(UploadTest, AnEmptyBufferSendsAnEmptyFilePart) {
  await(repository_.uploadBytesRelative({}, "vacio.txt"));
  ASSERT_EQ(workspace().uploads.size(), 1u);
  EXPECT_EQ(workspace().uploads.back().bytes, "");
  EXPECT_EQ(workspace().uploads.back().contentType, "text/plain");
}

// One form: the optional trim points and the file name go in; the names of the parts in order, the
// file name as the server parsed it and the content type are expected out.
struct FormCase {
  const char* name;
  std::optional<std::int64_t> desdeMs;
  std::optional<std::int64_t> hastaMs;
  std::string fileName;
  std::vector<std::string> parts;
  std::string receivedName;
  std::string contentType;
};

void PrintTo(const FormCase& row, std::ostream* out) { *out << row.name; }

// UploadTest is already a GoogleTest fixture, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class UploadFormTest : public UploadTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(UploadFormTest, SendsTheTrimFieldsBeforeTheFile) {
  const FormCase& form = GetParam();
  const std::vector<std::uint8_t> bytes = patterned(70'000);
  // The file on disk is called "original" in every row, so the received name and type can only
  // come from the fileName argument.
  await(repository_.uploadFileRelative(writeFile("original", bytes), form.fileName,
                                       {.recorteDesdeMs = form.desdeMs, .recorteHastaMs = form.hastaMs}));
  ASSERT_EQ(workspace().uploads.size(), 1u);
  const fake::FakeUpload& received = workspace().uploads.back();
  // Compares the complete list in order: the trim fields come before the file, and an end that is
  // not set must not leave an empty field behind.
  EXPECT_EQ(received.parts, form.parts);
  if (form.desdeMs) EXPECT_EQ(received.fields.at("recorte_desde_ms"), std::to_string(*form.desdeMs));
  if (form.hastaMs) EXPECT_EQ(received.fields.at("recorte_hasta_ms"), std::to_string(*form.hastaMs));
  EXPECT_EQ(received.fileName, form.receivedName);
  EXPECT_EQ(received.contentType, form.contentType);
  EXPECT_EQ(received.bytes, asText(bytes));
}

// In a file name, a quote, CR and LF go out as %22, %0D and %0A, because raw ones would close the
// quoted name or start a new header line. Backslashes stay as they are. The type follows the
// ending of the name, and a name without one falls back to application/octet-stream.
INSTANTIATE_TEST_SUITE_P(
    Formularios, UploadFormTest,
    ::testing::Values(
        FormCase{"plainDocument", {}, {}, "Informe final.pdf", {"file"}, "Informe final.pdf", "application/pdf"},
        FormCase{"trimmedAtBothEnds",
                 1'500,
                 9'000,
                 "clip.mp4",
                 {"recorte_desde_ms", "recorte_hasta_ms", "file"},
                 "clip.mp4",
                 "video/mp4"},
        FormCase{"trimmedAtTheEndOnly", {}, 8'000, "clip.mp4", {"recorte_hasta_ms", "file"}, "clip.mp4", "video/mp4"},
        FormCase{"noExtension", {}, {}, "LEEME", {"file"}, "LEEME", "application/octet-stream"},
        FormCase{"nameThatCannotEndTheHeader",
                 {},
                 {},
                 "a\"b\r\nX-Mal: 1.txt",
                 {"file"},
                 "a%22b%0D%0AX-Mal: 1.txt",
                 "text/plain"},
        FormCase{"backslashesArriveAsThemselves",
                 {},
                 {},
                 "copia\\de\\respaldo.txt",
                 {"file"},
                 "copia\\de\\respaldo.txt",
                 "text/plain"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UploadTest, UploadsWaitingForTheirAnswersLeaveRoomForEverythingElse) {
  // Three uploads (a trimmed video may wait minutes for its answer) and
  // several slow reads, all held by the server.
  server_.addFault("POST", "/api/upload", fake::Fault::silent(), 3);
  // The last argument is how many requests the fault holds, so together with the uploads nine
  // requests stay open.
  server_.addFault("GET", "/api/me/destacados", fake::Fault::silent(), 6);
  std::vector<std::shared_ptr<Outcome<std::string>>> uploads;
  for (int i = 0; i < 3; ++i) uploads.push_back(watch(repository_.uploadBytesRelative(patterned(1'000), "v.mp4")));
  std::vector<std::shared_ptr<Outcome<std::vector<Json>>>> reads;
  for (int i = 0; i < 6; ++i) reads.push_back(watch(repository_.misDestacados()));
  auto count = [&](const char* method, const char* path) {
    return std::count_if(server_.requests().begin(), server_.requests().end(),
                         [&](const fake::FakeRequest& r) { return r.method == method && r.path == path; });
  };
  // All nine have to be at the server before the next call, or that call could simply get ahead of
  // them and prove nothing.
  ASSERT_TRUE(pumpUntil([&] { return count("POST", "/api/upload") == 3 && count("GET", "/api/me/destacados") == 6; }));

  // This one has to finish while the nine are held. If they used up a limit it shares, it would
  // queue behind them and the wait would fail.
  auto chats = watch(repository_.fetchChats());
  ASSERT_TRUE(pumpUntil([&] { return chats->done; }));
  EXPECT_FALSE(chats->error);
  EXPECT_FALSE(chats->value.value_or(std::vector<Json>{}).empty());
  // Confirms that the uploads really were still waiting when the chats arrived.
  for (const auto& upload : uploads) EXPECT_FALSE(upload->done);
}

TEST_F(UploadTest, AFileThatCannotBeReadFailsBeforeAnyRequest) {
  // Compared with the count afterwards, so the test does not depend on what was requested earlier.
  const std::size_t before = server_.requests().size();
  auto outcome = watch(repository_.uploadFileRelative((dir_ / "no-existe.jpg").string(), "no-existe.jpg"));
  ASSERT_TRUE(pumpUntil([&] { return outcome->done; }));
  // The file error reaches the caller as it is, not wrapped in an ApiException, and falloDeSubida
  // has no closer code for it than desconocido.
  ASSERT_TRUE(errorAs<std::filesystem::filesystem_error>(outcome->error).has_value());
  EXPECT_EQ(server_.requests().size(), before);
  EXPECT_EQ(falloDeSubida(outcome->error, false, 0, std::nullopt, 0).codigo, CodigoDeFallo::desconocido);
}

TEST_F(UploadTest, ProgressRisesToOneOverTheBody) {
  std::vector<double> reports;
  await(repository_.uploadBytesRelative(patterned(300'000), "foto.png",
                                        [&reports](double fraction) { reports.push_back(fraction); }));
  // Equal neighbours are allowed by the sort check, but a single jump to the end is not enough.
  // The last value has to be exactly 1.0, since stalledAfterTheLastByte compares with ==.
  ASSERT_GE(reports.size(), 2u);
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
  EXPECT_GT(reports.front(), 0.0);
  EXPECT_EQ(reports.back(), 1.0);
}

TEST_F(UploadTest, ProgressKeepsTheWatchdogQuietHoweverLongItTakes) {
  int reports = 0;
  // 59 s pass between every two reports, far beyond 60 s in all.
  auto slowLine = [&](double) {
    ++reports;
    clock_.advance(Millis{59'000});
  };
  CorteDeSubida corte;
  std::string url = await(repository_.uploadBytesRelative(patterned(2'000'000), "plano.png", slowLine, corte));
  EXPECT_FALSE(url.empty());
  EXPECT_GT(reports, 3);
  // An hour later nothing may cut the handle any more; a watchdog still armed after its upload
  // would do it here.
  clock_.advance(Millis{3'600'000});
  EXPECT_FALSE(corte.cortado()) << "the watchdog ends with its upload";
}

// The options of an upload and the exact time after its last progress at which the watchdog cuts
// it.
struct StallCase {
  const char* name;
  OpcionesDeSubida opciones;
  Millis espera;
};

void PrintTo(const StallCase& row, std::ostream* out) { *out << row.name; }

class StallTest : public UploadTest, public ::testing::WithParamInterface<StallCase> {};

TEST_P(StallTest, CutsTheUploadThatStopsMovingAfterItsLastByte) {
  auto outcome = stalledAfterTheLastByte(GetParam().opciones);
  // Stops one millisecond short and then adds it, which pins the limit from both sides: at 59,999
  // ms an untrimmed upload still waits, at 60,000 ms it is cut.
  clock_.advance(GetParam().espera - Millis{1});
  pumpPending();
  EXPECT_FALSE(outcome->done);

  clock_.advance(Millis{1});
  ASSERT_TRUE(pumpUntil([&] { return outcome->done; }));
  auto error = errorAs<ApiException>(outcome->error);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->message, "La subida dejó de avanzar");
  // A stall is reported as a send timeout and not as a cancel, which lets falloDeSubida tell it
  // from the user's own cut. There is no status code because no answer ever came.
  EXPECT_EQ(error->type, HttpErrorKind::sendTimeout);
  EXPECT_FALSE(error->statusCode.has_value());
  EXPECT_EQ(falloDeSubida(outcome->error, false, 0, std::nullopt, 1.0).codigo, CodigoDeFallo::sinAvance);
}

// Either trim point is enough for the longer wait, as the last row shows with the end alone. A
// start of 0 is a value that was set, not a missing one.
INSTANTIATE_TEST_SUITE_P(
    Vigia, StallTest,
    ::testing::Values(
        StallCase{"untrimmedWaits60s", {}, Millis{60'000}},
        StallCase{"trimmedWaits240sForTheServer", {.recorteDesdeMs = 0, .recorteHastaMs = 5'000}, Millis{240'000}},
        StallCase{"trimmedAtTheEndOnlyCountsAsTrimmed", {.recorteHastaMs = 5'000}, Millis{240'000}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UploadTest, CancellingStopsTheTransferAndLeavesNothingRunning) {
  CorteDeSubida corte;
  int reports = 0;
  // Cuts from inside the progress callback, while the transfer is running, and does it twice
  // because a repeated cut has to change nothing.
  auto cutAtOnce = [&](double) {
    ++reports;
    corte.cortar();
    corte.cortar();
  };
  auto outcome = watch(repository_.uploadFileRelative(writeFile("video.mp4", patterned(8'000'000)), "video.mp4",
                                                      {.onProgress = cutAtOnce, .corte = corte}));
  ASSERT_TRUE(pumpUntil([&] { return outcome->done; }));

  auto error = errorAs<ApiException>(outcome->error);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->type, HttpErrorKind::cancel);
  EXPECT_TRUE(corte.porUsuario());
  // The flag from the handle is what makes this cancelado.
  EXPECT_EQ(falloDeSubida(outcome->error, corte.porUsuario(), 0, 8'000'000, 0.01),
            (FalloDeEnvio{CodigoDeFallo::cancelado, "Envío cancelado", std::nullopt}));
  // Some reports may still arrive after the cut, so the bound is loose. In pieces of 64 KiB the
  // whole file would take 123.
  EXPECT_LT(reports, 100) << "the transfer went on after the cut";
  EXPECT_TRUE(workspace().uploads.empty());
  EXPECT_EQ(await(repository_.fetchChats()).size(), 6u) << "the client is free for the next request";
}

TEST_F(UploadTest, AHandleCutBeforeTheStartSendsNothingAndCountsAsTheUsers) {
  CorteDeSubida corte;
  // The handle is already cut when the upload gets it, and the failure still arrives through the
  // task as a cancel.
  corte.cortar();
  auto outcome = watch(repository_.uploadBytesRelative(patterned(1'000), "nota.m4a", {}, corte));
  ASSERT_TRUE(pumpUntil([&] { return outcome->done; }));
  EXPECT_EQ(errorAs<ApiException>(outcome->error)->type, HttpErrorKind::cancel);
  EXPECT_TRUE(workspace().uploads.empty());
}

TEST_F(UploadTest, TheWatchdogsCutIsNotTheUsers) {
  CorteDeSubida corte;
  // The order matters: the first cut decides the cause, so the user's later one leaves the handle
  // cut but does not claim it.
  corte.cortarPorFaltaDeAvance();
  corte.cortar();
  EXPECT_TRUE(corte.cortado());
  EXPECT_FALSE(corte.porUsuario());
}

TEST_F(UploadTest, ARefusalTooLargeTakesTheServersLimit) {
  fake::FakeResponse tooLarge = fake::FakeResponse::error(413, "El archivo supera el máximo permitido");
  // The limit in the answer wins over the one the caller knows: with 5,000 here and 100,000,000
  // passed to falloDeSubida, the failure reports 5,000.
  tooLarge.body["maxBytes"] = 5'000;
  server_.addFault("POST", "/api/upload", fake::Fault::answerWith(tooLarge));
  auto outcome = watch(repository_.uploadBytesRelative(patterned(8'000), "foto.jpg"));
  ASSERT_TRUE(pumpUntil([&] { return outcome->done; }));
  EXPECT_EQ(falloDeSubida(outcome->error, false, 100'000'000, 8'000, 1.0), FalloDeEnvio::muyGrande(5'000, 8'000));
}

TEST_F(UploadTest, UploadFileAnswersTheAbsoluteMediaUrl) {
  std::string url = await(repository_.uploadFile(writeFile("foto.jpg", patterned(10)), "foto.jpg"));
  // The server's record holds the relative path; uploadFile puts the base address in front of it,
  // which the Relative variants do not.
  EXPECT_EQ(url, server_.baseUrl() + workspace().uploads.back().url);
}

TEST_F(UploadTest, AnAnswerWithoutAUrlIsNotAnUpload) {
  // The status is a success and the key is there, but its value is a number, so the reading of the
  // answer has to reject it.
  server_.addFault("POST", "/api/upload", fake::Fault::answerWith(fake::FakeResponse::ok(Json{{"url", 42}})));
  auto outcome = watch(repository_.uploadBytesRelative(patterned(10), "foto.jpg"));
  ASSERT_TRUE(pumpUntil([&] { return outcome->done; }));
  EXPECT_TRUE(errorAs<MalformedAnswer>(outcome->error).has_value());
}

}  // namespace
}  // namespace zavilo::testing
