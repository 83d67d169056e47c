// Receipts, starred and pinned messages, members and demo contacts.
#include <gtest/gtest.h>

#include "features/workspace/domain/models/acuses_de_mensaje.h"
#include "features/workspace/domain/models/contact.h"
#include "features/workspace/domain/models/member.h"
#include "features/workspace/domain/models/mensaje_destacado.h"
#include "features/workspace/domain/models/mensaje_fijado.h"

namespace zavilo {
namespace {

Json parse(const char* text) { return *json::parse(text); }

std::vector<std::string> namesOf(const std::vector<AcuseDePersona>& list) {
  std::vector<std::string> out;
  for (const auto& r : list) out.push_back(r.name);
  return out;
}

TEST(AcusesDeMensaje, SortsEachStateForTheInformationSheet) {
  // The recipients are out of order on purpose, so that each list has to sort them. The mixed
  // letter case in the pending names matters too: a plain byte comparison would put "Bruno" before
  // "bea".
  const auto acuses = AcusesDeMensaje::fromMap(parse(R"({"messageId":"m","sentAt":12.9,"recipients":[
    "texto suelto",
    {"name":"Ana","status":"read","readAt":10},
    {"name":"Beto","status":"read"},
    {"name":"Caro","status":"read","readAt":30},
    {"name":"Dani","status":"delivered","deliveredAt":5},
    {"name":"Eli","status":"delivered","deliveredAt":7},
    {"name":"zoe","status":"pending"},
    {"name":"Bruno","status":"pending"},
    {"name":"bea","status":"pending"},
    {"name":"Vio","status":"seen","isMember":false,"isAgent":true},
    {"name":"ulises"}]})"));
  // The fraction is cut off, not rounded: 12.9 gives 12.
  EXPECT_EQ(acuses.sentAt, 12);
  // Of eleven entries the loose text is dropped.
  EXPECT_EQ(acuses.recipients.size(), 10u);
  // The latest reading comes first, 30 before 10, and Beto, who has no time, goes last.
  EXPECT_EQ(namesOf(acuses.leidos()), (std::vector<std::string>{"Caro", "Ana", "Beto"}));
  EXPECT_EQ(namesOf(acuses.entregados()), (std::vector<std::string>{"Eli", "Dani"}));
  // People still waiting have no time to sort by, so the name decides, ignoring letter case.
  EXPECT_EQ(namesOf(acuses.pendientes()), (std::vector<std::string>{"bea", "Bruno", "zoe"}));
  // The unknown status "seen" and the missing one both end up here, so no recipient vanishes from
  // the sheet. Names decide the order again.
  EXPECT_EQ(namesOf(acuses.sinDatos()), (std::vector<std::string>{"ulises", "Vio"}));
  const auto vio = acuses.sinDatos()[1];
  EXPECT_FALSE(vio.isMember);
  EXPECT_TRUE(vio.isAgent);
  // A missing isMember means the person is a member; only an explicit false, as for Vio, says
  // otherwise.
  EXPECT_TRUE(acuses.sinDatos()[0].isMember);
  EXPECT_TRUE(AcusesDeMensaje::fromMap(parse(R"({"messageId":"m"})")).recipients.empty());
}

TEST(MensajeDestacado, ReadsEntriesAndPreviewsEachKind) {
  // Both ids must be texts. The number 3 is not converted, unlike a numeric id in
  // Message::fromMap.
  EXPECT_EQ(MensajeDestacado::fromMap(parse(R"({"messageId":"m","chatId":3})")), std::nullopt);
  EXPECT_EQ(MensajeDestacado::fromMap(parse(R"(["m"])")), std::nullopt);
  const auto bare = MensajeDestacado::fromMap(parse(R"({"messageId":"m","chatId":"c","starredAt":77})"));
  ASSERT_TRUE(bare);
  // Without a stored message a minimal one is built from the id, so later reads have a map to work
  // on.
  EXPECT_EQ(json::dump(bare->message), R"({"id":"m"})");
  EXPECT_EQ(bare->vistaPrevia(), "Mensaje");
  // The starring time stands in when the message has no createdAtMs; the fuller entry below has 50
  // and 77 and uses the 50.
  EXPECT_EQ(bare->fechaMs(), 77);
  EXPECT_EQ(bare->autor(), "Alguien");
  EXPECT_EQ(bare->chatName, "");

  const auto full = MensajeDestacado::fromMap(parse(R"({"messageId":"m","chatId":"c","chatName":"Equipo",
    "isGroup":true,"starredAt":77,"message":{"id":"m","sender":"  Ana ","createdAtMs":50,"text":"hola"}})"));
  ASSERT_TRUE(full);
  EXPECT_EQ(full->autor(), "Ana");
  EXPECT_EQ(full->fechaMs(), 50);
  EXPECT_TRUE(full->isGroup);

  // The kind gives the label and the trimmed text follows it after a colon, if there is any.
  // Stickers and audios ignore their text, and a poll uses its question instead: "viejo" is not
  // shown. An event's text already begins with its label, which must not appear twice.
  const struct {
    const char* message;
    const char* expected;
  } previews[] = {
      {R"({"type":"sticker","text":"x"})", "Sticker"},
      {R"({"type":"poll","text":"","poll":{"question":""}})", "Encuesta"},
      {R"({"type":"poll","text":"viejo","poll":{"question":" ¿Cuándo? "}})", "Encuesta: ¿Cuándo?"},
      {R"({"type":"image","text":""})", "Foto"},
      {R"({"type":"image","text":" playa "})", "Foto: playa"},
      {R"({"type":"video"})", "Video"},
      {R"({"type":"audio","text":"x"})", "Audio"},
      {R"({"type":"file","text":"a.pdf"})", "Archivo: a.pdf"},
      {R"({"type":"contact","text":""})", "Contacto"},
      {R"({"type":"event","text":"Evento: Asado · 14 Mar 2026"})", "Evento: Asado · 14 Mar 2026"},
      {R"({"type":"location","text":""})", "Ubicación"},
      {R"({"text":"  hola  "})", "hola"},
      {R"({"isMe":true})", "Mensaje"},
  };
  for (const auto& p : previews) EXPECT_EQ(MensajeDestacado::vistaPreviaDe(parse(p.message)), p.expected) << p.message;
  // isMe comes before the sender's name, so "Ana" is not shown.
  EXPECT_EQ(MensajeDestacado::fromMap(parse(R"({"messageId":"m","chatId":"c","message":{"isMe":true,"sender":"Ana"}})"))
                ->autor(),
            "Vos");
}

TEST(MensajeFijado, NeedsAnIdAndANumericEnd) {
  EXPECT_EQ(MensajeFijado::fromMap(parse(R"({"messageId":"","expiresAt":10})")), std::nullopt);
  // An end written as text is refused, since a pin without a usable end could not be checked for
  // expiry.
  EXPECT_EQ(MensajeFijado::fromMap(parse(R"({"messageId":"m","expiresAt":"10"})")), std::nullopt);
  EXPECT_EQ(MensajeFijado::fromMap(parse(R"("m")")), std::nullopt);
  // The end is cut down to 1000 and the number 12 is accepted as text; only the end and the id are
  // strict.
  const auto pin = MensajeFijado::fromMap(parse(R"({"messageId":"m","expiresAt":1000.9,"text":12,"pinnedAt":3})"));
  ASSERT_TRUE(pin);
  EXPECT_EQ(pin->expiresAt, 1000);
  EXPECT_EQ(pin->text, "12");
  EXPECT_TRUE(pin->vigente(999));
  // The end is exclusive: at 1000 the pin is already over, one millisecond after the last valid
  // moment.
  EXPECT_FALSE(pin->vigente(1000));
  EXPECT_EQ(json::dump(pin->toMap()), R"({"messageId":"m","text":"12","expiresAt":1000,"pinnedAt":3})");
  // Reading has already normalised the values, so a second trip through the map must change
  // nothing.
  const auto full = MensajeFijado::fromMap(pin->toMap());
  EXPECT_EQ(full, pin);
}

TEST(PlazoDeFijado, CarriesWireCodeDurationAndLabel) {
  // The seconds are whole days of 86400: 7 × 86400 = 604800 and 30 × 86400 = 2592000.
  const struct {
    PlazoDeFijado plazo;
    const char* wire;
    std::int64_t seconds;
    const char* label;
  } cases[] = {
      {PlazoDeFijado::horas24, "24h", 86400, "24 horas"},
      {PlazoDeFijado::dias7, "7d", 604800, "7 días"},
      {PlazoDeFijado::dias30, "30d", 2592000, "30 días"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wireCode(c.plazo), c.wire);
    // count() gives a bare number, so duracion has to return seconds; the same span in hours would
    // fail here.
    EXPECT_EQ(duracion(c.plazo).count(), c.seconds);
    EXPECT_EQ(label(c.plazo), c.label);
  }
}

TEST(Member, ReadsRolesOnlyFromTrueBooleans) {
  const auto admin = Member::fromMap(parse(R"({"id":"u1","name":"Ana","isAdmin":true,"avatarUrl":"/a.png"})"));
  EXPECT_EQ(admin.id, "u1");
  EXPECT_TRUE(admin.isAdmin);
  EXPECT_FALSE(admin.isResponsable);
  EXPECT_EQ(admin.avatarUrl, "/a.png");
  // The text "true" does not grant the admin role, although Message accepts it for isMe. A role
  // must be a real JSON boolean, and an avatarUrl of another kind is dropped instead of converted.
  const auto other = Member::fromMap(parse(R"({"isAdmin":"true","isResponsable":true,"avatarUrl":5})"));
  EXPECT_FALSE(other.isAdmin);
  EXPECT_TRUE(other.isResponsable);
  EXPECT_EQ(other.id, "");
  EXPECT_EQ(other.avatarUrl, std::nullopt);
  // Contact is filled by position with three texts, so swapping its fields would still compile;
  // the keys in this dump would reveal it.
  EXPECT_EQ(json::dump(Contact{"Ana", "+54 11", "Diseño"}.toMap()), R"({"name":"Ana","phone":"+54 11","info":"Diseño"})");
}

}  // namespace
}  // namespace zavilo
