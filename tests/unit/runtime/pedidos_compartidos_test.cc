// Shared operations per key and the limit of operations at a time.

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/runtime/limite_de_concurrencia.h"
#include "core/runtime/pedidos_compartidos.h"
#include "support/task_outcome.h"

namespace zavilo {
namespace {

using testing::watch;

TEST(PedidosCompartidos, CallersOfOneKeyShareOneRunAndItsFailure) {
  PedidosCompartidos<int> pedidos;
  int corridas = 0;
  Completion<int> fin;
  // The second caller's empezar is never run while the first is in progress, which is why corridas
  // stays at 1.
  auto empezar = [&] {
    ++corridas;
    return fin.task();
  };
  auto a = watch(pedidos.pedir("k", empezar));
  auto b = watch(pedidos.pedir("k", empezar));
  EXPECT_TRUE(pedidos.enCurso("k"));
  fin.resolve(7);
  ASSERT_TRUE(a->done && b->done);
  EXPECT_EQ(*a->value, 7);
  EXPECT_EQ(*b->value, 7);
  EXPECT_EQ(corridas, 1);
  EXPECT_FALSE(pedidos.enCurso("k"));

  // The key was freed when the first run ended, so this starts a new run instead of giving the old
  // 7. Its exception reaches both callers and frees the key as well.
  Completion<int> falla;
  auto c = watch(pedidos.pedir("k", [&] { return falla.task(); }));
  auto d = watch(pedidos.pedir("k", [&] { return falla.task(); }));
  falla.reject(std::make_exception_ptr(std::runtime_error("no")));
  EXPECT_TRUE(c->error && d->error);
  EXPECT_FALSE(pedidos.enCurso("k"));
}

// Holds its turn in a local until the coroutine ends, which frees the place for the next. The
// limit and the order are references and must outlive it.
Task<> ocupar(LimiteDeConcurrencia& limite, Completion<> hasta, std::vector<int>& orden, int id) {
  auto turno = co_await limite.esperar();
  orden.push_back(id);
  co_await hasta.task();
}

TEST(LimiteDeConcurrencia, LetsInAtMostItsNumberInArrivalOrder) {
  LimiteDeConcurrencia limite(2);
  std::vector<Completion<>> fines(4);
  std::vector<int> orden;
  for (int i = 0; i < 4; ++i) spawn(ocupar(limite, fines[i], orden, i), "[prueba] ");
  EXPECT_EQ(orden, (std::vector<int>{0, 1}));
  EXPECT_EQ(limite.activos(), 2);
  // The end of 1 lets 2 in while 0 is still running: places are given in order of arrival,
  // whichever holder leaves first. Task 3 enters when 0 ends.
  fines[1].resolve();
  EXPECT_EQ(orden, (std::vector<int>{0, 1, 2}));
  fines[0].resolve();
  fines[2].resolve();
  fines[3].resolve();
  EXPECT_EQ(orden, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(limite.activos(), 0);
}

}  // namespace
}  // namespace zavilo
