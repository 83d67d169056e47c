// The dialogs that answer one value: the long-text guard, the calendar and
// the time picker, each with its answer, its cancel and its dismissal.

#include <gtest/gtest.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include "core/utils/utf16.h"
#include "features/workspace/domain/models/limite_de_texto.h"
#include "features/workspace/presentation/widgets/selectores/calendario_dialog.h"
#include "features/workspace/presentation/widgets/selectores/hora_dialog.h"
#include "features/workspace/presentation/widgets/selectores/texto_largo.h"
#include "support/manual_clock.h"
#include "support/task_outcome.h"
#include "widget_support/arnes.h"
#include "widget_support/espacio_en_pantalla.h"

namespace zavilo::testing {
namespace {

// Shows a navigator with a single label as its root page, and every dialog is opened from that
// label. A test starts the dialog's task under `watch`, presses buttons by widget name or sends
// Escape, and then waits for `done` before it reads the answer. The answer is doubly optional: the
// outer level is filled once the task has finished, and the inner one is empty when the user gave
// no value. Comparisons therefore wrap the expected value once more, so that a cancelled dialog is
// not confused with one still open.
class DialogoDeValor : public ConGtk, public ::testing::Test {
 protected:
  DialogoDeValor() {
    navegador_.ponerRaiz(*raiz_);
    ventana_.mostrar(navegador_);
  }

  VentanaDePrueba ventana_{800, 700};
  Navegador& navegador_ = *Gtk::make_managed<Navegador>();
  Gtk::Label* raiz_ = Gtk::make_managed<Gtk::Label>("compositor");
};

// --- The long-text guard ---------------------------------------------------

struct CasoDeTextoLargo {
  const char* nombre;
  std::string texto;
  const char* boton;  // nullptr: no dialog; "": dismissed with Esc
  // Empty when nothing is to be sent, whether the text was erased or the dialog was cancelled.
  std::optional<std::string> enviado;
  // Whether the erase callback must have run. It tells erasing from cancelling, since both answer
  // with no text.
  bool borrado;
};

class TextoLargoTest : public DialogoDeValor, public ::testing::WithParamInterface<CasoDeTextoLargo> {};

TEST_P(TextoLargoTest, SendsCutErasesOrKeeps) {
  const CasoDeTextoLargo& caso = GetParam();
  bool borrado = false;
  auto enviado = watch(confirmarLargoDelTexto(*raiz_, caso.texto, [&] { borrado = true; }));
  if (!caso.boton) {
    // Checked without running the main loop: a text within the limit is answered at once, before
    // `watch` returns.
    EXPECT_TRUE(enviado->done);
    EXPECT_EQ(buscar(navegador_, "texto-demasiado-largo"), nullptr);
  } else {
    ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "texto-demasiado-largo") != nullptr; }));
    EXPECT_TRUE(muestra(navegador_, "El texto es demasiado largo"));
    EXPECT_TRUE(muestra(navegador_, "Solo se van a enviar los primeros 8.000 caracteres. ¿Querés continuar?"));
    // Looks at the first character: an empty name has only its terminator, which is false, and so
    // leads to Escape. The null case was handled by the branch above.
    if (*caso.boton)
      ASSERT_TRUE(tocar(navegador_, caso.boton));
    else
      tecla(navegador_, GDK_KEY_Escape);
  }
  ASSERT_TRUE(esperarHasta([&] { return enviado->done; }));
  EXPECT_EQ(enviado->value, std::optional<std::optional<std::string>>(caso.enviado));
  EXPECT_EQ(borrado, caso.borrado);
}

const std::string kJusto(kMaximoDeTexto, 'a');
// One unit over the limit, so cutting it gives back exactly `kJusto`. It must stay below `kJusto`,
// because globals in one source file are initialised in the order they are written.
const std::string kLargo = kJusto + "b";
// The 8000th unit is the first half of a surrogate pair.
const std::string kConEmoji = std::string(kMaximoDeTexto - 1, 'a') + "😀" + "zz";

// The emoji case is 7999 letters, two units of emoji and two more letters, 8003 units in all. A
// plain cut at 8000 would keep half of the emoji, so the expected text stops at 7999. The `nombre`
// of each case becomes part of the test's name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Casos, TextoLargoTest,
    ::testing::Values(CasoDeTextoLargo{"AtTheLimitPassesUnchanged", kJusto, nullptr, kJusto, false},
                      CasoDeTextoLargo{"SendGivesTheCutText", kLargo, "texto-largo-enviar", kJusto, false},
                      CasoDeTextoLargo{"SendNeverSplitsACharacter", kConEmoji, "texto-largo-enviar",
                                       std::string(kMaximoDeTexto - 1, 'a'), false},
                      CasoDeTextoLargo{"EraseCallsBackAndSendsNothing", kLargo, "texto-largo-borrar", std::nullopt,
                                       true},
                      CasoDeTextoLargo{"CancelSendsNothing", kLargo, "texto-largo-cancelar", std::nullopt, false},
                      CasoDeTextoLargo{"DismissingIsCancel", kLargo, "", std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.nombre); });

// --- The calendar ----------------------------------------------------------

class CalendarioTest : public DialogoDeValor {
 protected:
  // Today is 18 December 2026 on the manual clock (noon UTC: the same day in
  // every zone the machine may be in).
  ManualClock reloj_{1'797'595'200'000};
  // The time of day is deliberately not midnight: an answer that returns this date unchanged can
  // then be told from one made by tapping a day.
  const FechaLocal inicial_{2026, 12, 18, 10, 30, 15};

  // Opens the calendar and returns its pending answer. It waits until the dialog is mapped and
  // visible, so that the callers can press its buttons straight away.
  std::shared_ptr<Outcome<std::optional<FechaLocal>>> abrir() {
    auto fecha = watch(mostrarCalendario(*raiz_, inicial_, reloj_));
    EXPECT_TRUE(esperarHasta([&] { return dialogo() && dialogo()->get_mapped(); }));
    EXPECT_TRUE(dialogo() && esperarVisible(*dialogo()));
    return fecha;
  }
  // Looked up again on each call and null when no calendar is open, so use it without a check only
  // after `abrir` and before the dialog closes.
  CustomCalendarDialog* dialogo() { return buscarComo<CustomCalendarDialog>(navegador_, "calendario-caja"); }
  std::string titulo() { return textoDe(navegador_, "calendario-titulo"); }
  // Says whether a day carries a style class, and is false when the day is not found. The class
  // sits on the cell's child, not on the named cell, and the name holds only the day number, so
  // the result depends on the month being shown.
  bool conClase(const std::string& dia, const char* clase) {
    auto* celda = buscarComo<Gtk::Bin>(navegador_, "calendario-dia-" + dia);
    return celda && celda->get_child()->get_style_context()->has_class(clase);
  }
};

TEST_F(CalendarioTest, AcceptWithoutATapAnswersTheInitialDateUnchanged) {
  auto fecha = abrir();
  EXPECT_EQ(titulo(), "Diciembre 2026");
  EXPECT_TRUE(conClase("18", "selector-hoy"));
  EXPECT_TRUE(conClase("18", "selector-elegido-dia"));
  EXPECT_EQ(textoDe(navegador_, "calendario-inicial-0"), "L");
  // Changing the month only moves the view. Accepting from January 2027 still answers 18 December
  // 2026 at 10:30:15.
  ASSERT_TRUE(tocar(navegador_, "calendario-mes-siguiente"));
  EXPECT_EQ(titulo(), "Enero 2027");
  ASSERT_TRUE(tocar(navegador_, "calendario-aceptar"));
  ASSERT_TRUE(esperarHasta([&] { return fecha->done; }));
  EXPECT_EQ(fecha->value, std::optional<std::optional<FechaLocal>>(inicial_));
}

TEST_F(CalendarioTest, ATappedDayAnswersItsMidnight) {
  auto fecha = abrir();
  ASSERT_TRUE(tocar(navegador_, "calendario-anio-anterior"));
  ASSERT_TRUE(tocar(navegador_, "calendario-mes-anterior"));
  EXPECT_EQ(titulo(), "Noviembre 2025");
  ASSERT_TRUE(tocar(navegador_, "calendario-dia-5"));
  EXPECT_TRUE(conClase("5", "selector-elegido-dia"));
  // Moves the view on to November 2026 after the tap. The answer must remain 5 November 2025, the
  // day as it was when tapped.
  ASSERT_TRUE(tocar(navegador_, "calendario-anio-siguiente"));
  ASSERT_TRUE(tocar(navegador_, "calendario-aceptar"));
  ASSERT_TRUE(esperarHasta([&] { return fecha->done; }));
  EXPECT_EQ(fecha->value, std::optional<std::optional<FechaLocal>>(FechaLocal{2025, 11, 5}));
}

TEST_F(CalendarioTest, ATypedYearMovesOnlyWithinRange) {
  auto fecha = abrir();
  struct Caso {
    const char* texto;
    const char* titulo;
  };
  // Both ends of the range, 1900 and 2100, are accepted. The rejected texts come first, while the
  // view is still at the opening month, so their expected title is the untouched one. The month
  // stays December throughout.
  for (const Caso& caso :
       {Caso{"1899", "Diciembre 2026"}, Caso{"2101", "Diciembre 2026"}, Caso{"abc", "Diciembre 2026"},
        Caso{"1900", "Diciembre 1900"}, Caso{"2100", "Diciembre 2100"}}) {
    dialogo()->editarAnio();
    auto* campo = buscarComo<Gtk::Entry>(navegador_, "calendario-anio");
    ASSERT_NE(campo, nullptr);
    campo->set_text(caso.texto);
    campo->activate();
    // The field closes after a rejected year as well as after an accepted one.
    EXPECT_FALSE(dialogo()->editandoAnio());
    EXPECT_EQ(titulo(), caso.titulo) << caso.texto;
  }
  // Typing a year moves the view but not the selection.
  EXPECT_EQ(dialogo()->seleccionada(), inicial_);
  ASSERT_TRUE(tocar(navegador_, "calendario-cancelar"));
  ASSERT_TRUE(esperarHasta([&] { return fecha->done; }));
  EXPECT_EQ(fecha->value, std::make_optional(std::optional<FechaLocal>()));
}

TEST_F(CalendarioTest, ADoubleClickOnTheTitleTypesTheYearAndLeavingTheFieldAppliesIt) {
  auto fecha = abrir();
  Gtk::Widget* titulo = buscar(navegador_, "calendario-titulo");
  ASSERT_NE(titulo, nullptr);
  // Two clicks in a row make the double click that turns the title into a field.
  clic(*titulo);
  clic(*titulo);
  ASSERT_TRUE(esperarHasta([&] { return dialogo()->editandoAnio(); }));
  auto* campo = buscarComo<Gtk::Entry>(navegador_, "calendario-anio");
  ASSERT_TRUE(campo && esperarVisible(*campo));
  EXPECT_EQ(campo->get_text(), "2026");
  EXPECT_TRUE(campo->is_focus());
  campo->set_text("2031");
  ASSERT_TRUE(tocar(navegador_, "calendario-dia-3"));  // a tap outside the field
  ASSERT_TRUE(esperarHasta([&] { return !dialogo()->editandoAnio(); }));
  // `this->` is needed because the local `titulo` widget hides the method of the same name.
  EXPECT_EQ(this->titulo(), "Diciembre 2031");
  // Going back closes the dialog, so its task ends before the fixture is destroyed.
  navegador_.atras();
  ASSERT_TRUE(esperarHasta([&] { return fecha->done; }));
}

TEST_F(CalendarioTest, DismissingAnswersNothing) {
  auto fecha = abrir();
  tecla(navegador_, GDK_KEY_Escape);
  ASSERT_TRUE(esperarHasta([&] { return fecha->done; }));
  EXPECT_EQ(fecha->value, std::make_optional(std::optional<FechaLocal>()));
}

// --- The time picker -------------------------------------------------------

struct CasoDeHora {
  const char* nombre;
  HoraDelDia inicial;
  // Names of the buttons to press, in this order, before answering.
  std::vector<const char*> toques;
  const char* respuesta;  // "Aceptar", "Cancelar" or "" (Esc)
  std::optional<HoraDelDia> esperada;
};

class SelectorDeHoraTest : public DialogoDeValor, public ::testing::WithParamInterface<CasoDeHora> {};

TEST_P(SelectorDeHoraTest, StepsWrapAndAnswer) {
  const CasoDeHora& caso = GetParam();
  auto hora = watch(mostrarSelectorDeHora(*raiz_, caso.inicial.hora, caso.inicial.minuto));
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "hora-caja") != nullptr; }));
  EXPECT_TRUE(muestra(navegador_, "Elegí la hora"));
  for (const char* toque : caso.toques) ASSERT_TRUE(tocar(navegador_, toque));
  // Converted to `std::string` because comparing two `const char*` would compare addresses, not
  // text.
  if (std::string(caso.respuesta) == "Aceptar")
    ASSERT_TRUE(tocar(navegador_, "hora-aceptar"));
  else if (std::string(caso.respuesta) == "Cancelar")
    ASSERT_TRUE(tocar(navegador_, "hora-cancelar"));
  else
    tecla(navegador_, GDK_KEY_Escape);
  ASSERT_TRUE(esperarHasta([&] { return hora->done; }));
  EXPECT_EQ(hora->value, std::optional<std::optional<HoraDelDia>>(caso.esperada));
}

// Hours and minutes wrap separately, with no carry. From 23:55, hours up gives 0:55 and minutes up
// then gives 0:00, not 1:00; from 0:00, minutes down gives 0:55 and hours down gives 23:55. Two
// steps down from 10:07 pass zero and end on 55, a multiple of five, with the hour still 10. A
// minute off that grid is kept if nobody touches it.
INSTANTIATE_TEST_SUITE_P(
    Casos, SelectorDeHoraTest,
    ::testing::Values(
        CasoDeHora{"UntouchedKeepsAnOffGridMinute", {10, 7}, {}, "Aceptar", HoraDelDia{10, 7}},
        CasoDeHora{
            "BothWrapUpFromTheTop", {23, 55}, {"hora-horas-subir", "hora-minutos-subir"}, "Aceptar", HoraDelDia{0, 0}},
        CasoDeHora{
            "BothWrapDownFromZero", {0, 0}, {"hora-minutos-bajar", "hora-horas-bajar"}, "Aceptar", HoraDelDia{23, 55}},
        CasoDeHora{"OffGridStepsThenLandsOnTheGrid",
                   {10, 7},
                   {"hora-minutos-bajar", "hora-minutos-bajar"},
                   "Aceptar",
                   HoraDelDia{10, 55}},
        CasoDeHora{"CancelAnswersNothing", {8, 0}, {"hora-horas-subir"}, "Cancelar", std::nullopt},
        CasoDeHora{"DismissingAnswersNothing", {8, 0}, {}, "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Uses the base fixture directly, since it needs no case table. Both starting values have one
// digit, so the leading zero shows, and one step up takes the minutes from 05 to 10.
TEST_F(DialogoDeValor, TheTimeShowsTwoDigits) {
  auto hora = watch(mostrarSelectorDeHora(*raiz_, 7, 5));
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "hora-caja") != nullptr; }));
  EXPECT_EQ(textoDe(navegador_, "hora-horas"), "07");
  EXPECT_EQ(textoDe(navegador_, "hora-minutos"), "05");
  ASSERT_TRUE(tocar(navegador_, "hora-minutos-subir"));
  EXPECT_EQ(textoDe(navegador_, "hora-minutos"), "10");
  navegador_.atras();
  ASSERT_TRUE(esperarHasta([&] { return hora->done; }));
}

}  // namespace
}  // namespace zavilo::testing
