/*
 * Checks how key events become workspace shortcuts, how the neighbour of a chat is found in a
 * list, and what the help list of shortcuts shows. The first two are plain functions driven by
 * tables, so no window or keyboard is needed: a row gives the input and the exact result. An empty
 * optional means that the key is not a shortcut, or that there is no chat to go to.
 */
#include "features/workspace/presentation/pantalla/atajos.h"

#include <gtest/gtest.h>

namespace zavilo::pantalla {
namespace {

// The modifiers are separate from the event and follow the order alt, shift, control, the same
// order in which atajoDe takes them. As all three are plain bools, a swapped pair in a row would
// still compile.
struct CasoDeAtajo {
  const char* nombre;
  EventoDeTecla evento;
  bool alt, shift, control;
  std::optional<AtajoElegido> esperado;
};

// Builds a key press that carries a character. The last false says the key was not released; the
// row for a released key builds its event by hand.
EventoDeTecla letra(char32_t c, bool repeticion = false) { return {Tecla::otra, c, repeticion, false}; }
// Builds a press of a named key, with 0 where the character would be.
EventoDeTecla tecla(Tecla t, bool repeticion = false) { return {t, 0, repeticion, false}; }

class AtajoDe : public ::testing::TestWithParam<CasoDeAtajo> {};

TEST_P(AtajoDe, LeeElAtajo) {
  const CasoDeAtajo& caso = GetParam();
  EXPECT_EQ(atajoDe(caso.evento, caso.alt, caso.shift, caso.control), caso.esperado);
}

// Shift changes the meaning key by key: it reverses Tab, makes no difference to the slash or Page
// Down, is required for M and cancels N and F. Auto-repeat goes on stepping through chats with Tab
// but does not fire N again. Alt cancels Ctrl + N, and digit 0 selects no chat.
INSTANTIATE_TEST_SUITE_P(
    Casos, AtajoDe,
    ::testing::Values(
        CasoDeAtajo{"ctrl_n", letra(U'n'), false, false, true, Atajo::nuevoChat},
        CasoDeAtajo{"ctrl_f", letra(U'f'), false, false, true, Atajo::buscarChat},
        CasoDeAtajo{"ctrl_k", letra(U'k'), false, false, true, Atajo::cambiarTablero},
        CasoDeAtajo{"ctrl_barra", letra(U'/'), false, false, true, Atajo::verAtajos},
        CasoDeAtajo{"ctrl_shift_barra", letra(U'/'), false, true, true, Atajo::verAtajos},
        CasoDeAtajo{"ctrl_3", letra(U'3'), false, false, true, AtajoAChat{3}},
        CasoDeAtajo{"ctrl_0_nada", letra(U'0'), false, false, true, std::nullopt},
        CasoDeAtajo{"ctrl_tab", tecla(Tecla::tab), false, false, true, Atajo::chatSiguiente},
        CasoDeAtajo{"ctrl_shift_tab", tecla(Tecla::tab), false, true, true, Atajo::chatAnterior},
        CasoDeAtajo{"ctrl_tab_repetido", tecla(Tecla::tab, true), false, false, true, Atajo::chatSiguiente},
        CasoDeAtajo{"ctrl_n_repetido", letra(U'n', true), false, false, true, std::nullopt},
        CasoDeAtajo{"ctrl_avpag", tecla(Tecla::avancePagina), false, false, true, Atajo::chatSiguiente},
        CasoDeAtajo{"ctrl_shift_avpag", tecla(Tecla::avancePagina), false, true, true, Atajo::chatSiguiente},
        CasoDeAtajo{"ctrl_repag", tecla(Tecla::retrocesoPagina), false, false, true, Atajo::chatAnterior},
        CasoDeAtajo{"ctrl_shift_m", letra(U'm'), false, true, true, Atajo::silenciar},
        CasoDeAtajo{"ctrl_m_sin_shift", letra(U'm'), false, false, true, std::nullopt},
        CasoDeAtajo{"ctrl_alt_n", letra(U'n'), true, false, true, std::nullopt},
        CasoDeAtajo{"ctrl_shift_n", letra(U'n'), false, true, true, std::nullopt},
        CasoDeAtajo{"ctrl_shift_f", letra(U'f'), false, true, true, std::nullopt},
        CasoDeAtajo{"sin_ctrl", letra(U'n'), false, false, false, std::nullopt},
        CasoDeAtajo{"ctrl_esc", tecla(Tecla::escape), false, false, true, std::nullopt},
        CasoDeAtajo{"soltada", EventoDeTecla{Tecla::otra, U'n', false, true}, false, false, true, std::nullopt}),
    [](const auto& info) { return std::string(info.param.nombre); });

// An empty id means that no chat is open. The step is 1 for the next chat and -1 for the previous
// one.
struct CasoDeVecino {
  const char* nombre;
  std::vector<std::string> ids;
  std::optional<std::string> id;
  int paso;
  std::optional<std::string> esperado;
};

class ChatVecino : public ::testing::TestWithParam<CasoDeVecino> {};

TEST_P(ChatVecino, DaElVecino) {
  EXPECT_EQ(chatVecino(GetParam().ids, GetParam().id, GetParam().paso), GetParam().esperado);
}

// The list is circular: from c one step forward gives a, and from a one step back gives c. With no
// open chat, a step forward enters at the first and a step back at the last. In the forward case
// an id that is not in the list behaves like no open chat.
INSTANTIATE_TEST_SUITE_P(
    Casos, ChatVecino,
    ::testing::Values(CasoDeVecino{"lista_vacia", {}, "a", 1, std::nullopt},
                      CasoDeVecino{"sin_abierto_siguiente", {"a", "b", "c"}, std::nullopt, 1, "a"},
                      CasoDeVecino{"sin_abierto_anterior", {"a", "b", "c"}, std::nullopt, -1, "c"},
                      CasoDeVecino{"desconocido_siguiente", {"a", "b"}, "z", 1, "a"},
                      CasoDeVecino{"ultimo_da_la_vuelta", {"a", "b", "c"}, "c", 1, "a"},
                      CasoDeVecino{"primero_hacia_atras", {"a", "b", "c"}, "a", -1, "c"},
                      CasoDeVecino{"en_medio", {"a", "b", "c"}, "b", 1, "c"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(ListaDeAtajos, OnceFilasConCtrlDondeCorresponde) {
  const auto& lista = listaDeAtajos();
  // A fatal check, because the fixed indexes below would read past the end of a shorter list.
  ASSERT_EQ(lista.size(), 11u);
  EXPECT_EQ(lista[0], (std::pair<std::string, std::string>{"Ctrl + N", "Nuevo chat"}));
  EXPECT_EQ(lista[4].first, "Ctrl + 1 … 9");
  EXPECT_EQ(lista[7], (std::pair<std::string, std::string>{"Esc", "Cerrar lo que esté abierto"}));
  EXPECT_EQ(lista[9].first, "Shift + Enter");
  EXPECT_EQ(lista[10], (std::pair<std::string, std::string>{"Ctrl + /", "Ver estos atajos"}));
}

}  // namespace
}  // namespace zavilo::pantalla
