/*
 * Checks the text helpers behind voice notes, the message length limit and shared contact cards.
 * Durations go from loose JSON values to clock text, which the voice note preview then puts in
 * brackets. Long text is cut at a limit counted in UTF-16 units, not bytes. Contact cards are read
 * from a map with defaults for bad or missing fields, then asked for their detail line and written
 * back. The tests share no state.
 */
#include <gtest/gtest.h>

#include "core/utils/utf16.h"
#include "features/workspace/domain/models/contacto_compartido.h"
#include "features/workspace/domain/models/limite_de_texto.h"
#include "features/workspace/domain/models/nota_de_voz.h"

namespace zavilo {
namespace {

// The value is rounded to whole seconds and then split: 3723 is 1 hour, 2 minutes and 3 seconds,
// so "1:02:03", and 4.5 becomes 5. Whatever rounds to zero or less, or is not a finite number,
// gives no text; numeric text is accepted, a boolean is not.
TEST(FormatearDuracionDeAudio, WritesMinutesSecondsAndHours) {
  const struct {
    const char* name;
    Json value;
    std::optional<std::string> expected;
  } cases[] = {
      {"five seconds", 5, "0:05"},
      {"half rounds up", 4.5, "0:05"},
      {"minutes", 750, "12:30"},
      {"one minute five", 65, "1:05"},
      {"hours", 3723, "1:02:03"},
      {"text with blanks", " 30 ", "0:30"},
      {"zero", 0, std::nullopt},
      {"negative", -3, std::nullopt},
      {"below half", 0.4, std::nullopt},
      {"not a number", "tres", std::nullopt},
      {"infinite text", "Infinity", std::nullopt},
      {"absent", Json(), std::nullopt},
      {"boolean", true, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(formatearDuracionDeAudio(c.value), c.expected) << c.name;
  EXPECT_EQ(vistaPreviaDeNotaDeVoz(3723), "🎤 Nota de voz (1:02:03)");
  EXPECT_EQ(vistaPreviaDeNotaDeVoz(0), "🎤 Nota de voz");
  // The blanks after the microphone go with it, and text without the mark gives nullopt instead of
  // the same text.
  EXPECT_EQ(sinMarcaDeNotaDeVoz("🎤   Nota de voz (0:05)"), "Nota de voz (0:05)");
  EXPECT_EQ(sinMarcaDeNotaDeVoz("Nota"), std::nullopt);
}

TEST(LimiteDeTexto, CountsUtf16UnitsAndNeverSplitsAnEmoji) {
  EXPECT_EQ(conMiles(), "8.000");
  const std::string exact(8000, 'a');
  EXPECT_EQ(recortarAlMaximo(exact), exact);
  // 7999 units, then a two-unit emoji that would end at unit 8001.
  const std::string across = std::string(7999, 'a') + "😀";
  // Proves that the input really crosses the limit, 7999 + 2 = 8001; otherwise the next check
  // would show nothing.
  ASSERT_EQ(utf16::length(across), 8001u);
  EXPECT_EQ(recortarAlMaximo(across), std::string(7999, 'a'));
  // A flag is two emoji joined; half a flag is not kept either.
  const std::string flag = std::string(7998, 'a') + "🇦🇷";
  // The flag takes four units, 7998 to 8002. Its first half would end exactly at 8000 and fit, so
  // only a cut that respects joined emoji drops it whole.
  EXPECT_EQ(recortarAlMaximo(flag), std::string(7998, 'a'));
}

TEST(ContactoCompartido, ReadsTolerantlyAndWritesOptionalKeysOnlyWhenSet) {
  const auto card = ContactoCompartido::fromMap(
      *json::parse(R"({"userId":42,"name":"  ","username":" ana ","phone":"","isMe":"true"})"));
  EXPECT_EQ(card.userId, "42");
  EXPECT_EQ(card.name, "Contacto");
  EXPECT_EQ(card.username, "ana");
  EXPECT_EQ(card.phone, std::nullopt);
  // The text "true" is not a boolean, so it counts as false, while the missing "available" key
  // counts as true.
  EXPECT_FALSE(card.isMe);
  EXPECT_TRUE(card.available);
  EXPECT_TRUE(card.sePuedeEscribir());
  EXPECT_EQ(card.detalle(), "@ana");
  // Comparing the dumped text also fixes the key order, and shows that the empty phone is left
  // out, not written as null.
  EXPECT_EQ(json::dump(card.toMap()), R"({"userId":"42","name":"Contacto","username":"ana","isMe":false,"available":true})");

  const auto unavailable = ContactoCompartido::fromMap(*json::parse(R"({"userId":"u","available":false})"));
  EXPECT_FALSE(unavailable.sePuedeEscribir());
  EXPECT_EQ(unavailable.detalle(), std::nullopt);
  EXPECT_EQ(ContactoCompartido::fromMap(*json::parse(R"({"username":"a","phone":"+54 11"})")).detalle(),
            "@a · +54 11");
  // Being available is not enough: one's own card cannot be written to.
  EXPECT_FALSE(ContactoCompartido::fromMap(*json::parse(R"({"isMe":true,"userId":"u"})")).sePuedeEscribir());
  EXPECT_EQ(textoDeContacto("Ana"), "Contacto: Ana");
  EXPECT_EQ(vistaPreviaDeContacto("  "), "👤 Contacto");
}

}  // namespace
}  // namespace zavilo
