// The pane divider as assistive technologies read it: a slider whose value
// is the pane's width in pixels and whose increase and decrease actions
// step like the arrow keys.

#include "features/workspace/presentation/desktop/divisor_redimensionable.h"
#include "widget_support/arnes.h"

#include <atk/atk.h>
#include <gtest/gtest.h>
#include <gtkmm/drawingarea.h>

#include <memory>
#include <string>
#include <vector>

namespace zavilo::testing {
namespace {

class DivisorAccesible : public ConGtk, public ::testing::Test {
 protected:
  DivisorAccesible() {
    DivisorRedimensionable::Opciones opciones;
    opciones.etiqueta = "Ancho de la lista de chats";
    opciones.alCambiar = [this](double dx) { pasos_.push_back(dx); };
    opciones.alTerminar = [this](double v) { finales_.push_back(v); };
    divisor_ = std::make_unique<DivisorRedimensionable>(opciones);
    divisor_->ponerValor(340.4);
  }
  AtkObject* accesible() { return gtk_widget_get_accessible(GTK_WIDGET(divisor_->gobj())); }
  std::string descripcion(int accion) {
    const gchar* texto = atk_action_get_description(ATK_ACTION(accesible()), accion);
    return texto ? texto : "";
  }

  std::unique_ptr<DivisorRedimensionable> divisor_;
  std::vector<double> pasos_, finales_;
};

TEST_F(DivisorAccesible, EsUnDeslizadorConSuAnchoEnPixeles) {
  AtkObject* a = accesible();
  EXPECT_EQ(atk_object_get_role(a), ATK_ROLE_SLIDER);
  EXPECT_STREQ(atk_object_get_name(a), "Ancho de la lista de chats");
  ASSERT_TRUE(ATK_IS_VALUE(a));
  gdouble valor = 0;
  gchar* texto = nullptr;
  atk_value_get_value_and_text(ATK_VALUE(a), &valor, &texto);
  EXPECT_DOUBLE_EQ(valor, 340.4);
  EXPECT_STREQ(texto, "340 píxeles");
  g_free(texto);
  EXPECT_DOUBLE_EQ(atk_value_get_increment(ATK_VALUE(a)), 16);
  // The pane's owner keeps the bounds: the slider claims none.
  EXPECT_EQ(atk_value_get_range(ATK_VALUE(a)), nullptr);
  // Any other drawing area keeps its plain accessible.
  Gtk::DrawingArea otra;
  EXPECT_FALSE(ATK_IS_VALUE(gtk_widget_get_accessible(GTK_WIDGET(otra.gobj()))));
}

TEST_F(DivisorAccesible, AumentarYDisminuirDanLosPasosDeLasFlechas) {
  AtkObject* a = accesible();
  ASSERT_TRUE(ATK_IS_ACTION(a));
  ASSERT_EQ(atk_action_get_n_actions(ATK_ACTION(a)), 2);
  EXPECT_STREQ(atk_action_get_name(ATK_ACTION(a), 0), "increase");
  EXPECT_STREQ(atk_action_get_name(ATK_ACTION(a), 1), "decrease");
  EXPECT_EQ(descripcion(0), "356 píxeles");
  EXPECT_EQ(descripcion(1), "324 píxeles");
  EXPECT_TRUE(atk_action_do_action(ATK_ACTION(a), 0));
  EXPECT_TRUE(atk_action_do_action(ATK_ACTION(a), 1));
  EXPECT_FALSE(atk_action_do_action(ATK_ACTION(a), 2));
  EXPECT_EQ(pasos_, (std::vector<double>{16, -16}));
  EXPECT_EQ(finales_, (std::vector<double>{0, 0}));
  // The value read follows the pane's new width.
  divisor_->ponerValor(356);
  EXPECT_EQ(descripcion(0), "372 píxeles");
}

}  // namespace
}  // namespace zavilo::testing
