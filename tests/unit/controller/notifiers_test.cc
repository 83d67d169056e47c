/*
 * Checks a notifier whose notices may name one key, and a set of progress values with one notifier
 * for each message id.
 */
#include <gtest/gtest.h>

#include "features/workspace/presentation/controllers/aviso_fino.h"
#include "features/workspace/presentation/controllers/progreso_de_subidas.h"

namespace zavilo {
namespace {

TEST(AvisoFino, KeyedNotificationConcernsOnlyItsKeyAndNothingAfterDispose) {
  AvisoFino aviso;
  int calls = 0;
  ScopedConnection c = aviso.addListener([&] { ++calls; });
  aviso.avisar("chat-1");
  EXPECT_TRUE(aviso.afectaA("chat-1"));
  EXPECT_FALSE(aviso.afectaA("chat-2"));
  aviso.avisar();
  // A notice without a key concerns every key.
  EXPECT_TRUE(aviso.afectaA("chat-2"));
  aviso.dispose();
  aviso.avisar("chat-1");
  // The notice after dispose is not counted, nor does its key replace the previous state.
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(aviso.afectaA("chat-2"));
}

TEST(ProgresoDeSubidas, ClampsAndUpdatesTheSameNotifier) {
  ProgresoDeSubidas progreso;
  EXPECT_EQ(progreso.de("m1"), nullptr);
  progreso.poner("m1", 1.7);
  auto barra = progreso.de("m1");
  ASSERT_NE(barra, nullptr);
  EXPECT_DOUBLE_EQ(barra->value(), 1.0);
  int calls = 0;
  ScopedConnection c = barra->addListener([&] { ++calls; });
  progreso.poner("m1", -0.2);
  // The notifier must be the same object, or whoever listens to it would miss later progress.
  EXPECT_EQ(progreso.de("m1"), barra);
  EXPECT_DOUBLE_EQ(barra->value(), 0.0);
  EXPECT_EQ(calls, 1);
  // Hands over the notifier and forgets it, so a second call finds nothing.
  EXPECT_EQ(progreso.terminar("m1"), barra);
  EXPECT_EQ(progreso.de("m1"), nullptr);
  EXPECT_EQ(progreso.terminar("m1"), nullptr);
}

}  // namespace
}  // namespace zavilo
