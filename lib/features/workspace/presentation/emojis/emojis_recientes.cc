/*
 * Keeps the list of recently used emoji and moves it between memory and the desktop's settings.
 * `agregarReciente` works on plain lists, while `recientesDeVariant` and `variantDeRecientes`
 * translate to and from the serialized value that `RecientesDeGtk` reads and writes.
 * `recientesDelSistema` picks the store on its first call and keeps it for the process.
 */
#include "features/workspace/presentation/emojis/emojis_recientes.h"

#include <algorithm>


#include "features/workspace/presentation/emojis/catalogo_de_emojis.h"

namespace zavilo {
namespace {

constexpr const char* kEsquema = "org.gtk.Settings.EmojiChooser";
constexpr const char* kClave = "recent-emoji";

}  // namespace

std::string Reciente::texto() const {
  // Borrows the catalogue's rendering through a throwaway `Emoji`; a `tono` of 0 is no modifier,
  // so the marks are dropped.
  Emoji emoji{puntos, nombre, {}, 0};
  return emoji.texto(esTono(tono) ? std::optional(tono) : std::nullopt);
}

std::vector<Reciente> agregarReciente(std::vector<Reciente> lista, Reciente nuevo) {
  // Erasing comes first because the next line moves `nuevo` away. A list of 28 that already holds
  // it stays at 28; otherwise it reaches 29 and the oldest is cut.
  std::erase(lista, nuevo);
  lista.insert(lista.begin(), std::move(nuevo));
  if (lista.size() > kMaxRecientes) lista.resize(kMaxRecientes);
  return lista;
}

std::vector<Reciente> recientesDeVariant(GVariant* valor) {
  std::vector<Reciente> lista;
  if (!valor || !g_variant_is_of_type(valor, G_VARIANT_TYPE("a((auss)u)"))) return lista;
  GVariantIter iter;
  g_variant_iter_init(&iter, valor);
  GVariant* puntosV = nullptr;
  const gchar* nombre = nullptr;
  const gchar* corto = nullptr;
  guint32 tono = 0;
  // `@au` hands over a reference that each turn must release, while `&s` lends pointers into the
  // value, not to be freed.
  while (g_variant_iter_next(&iter, "((@au&s&s)u)", &puntosV, &nombre, &corto, &tono)) {
    gsize n = 0;
    const auto* puntos = static_cast<const guint32*>(g_variant_get_fixed_array(puntosV, &n, sizeof(guint32)));
    // Copies the code points before the unref below, since `puntos` points into `puntosV`.
    Reciente r{{puntos, puntos + n}, nombre, esTono(tono) ? tono : 0};
    g_variant_unref(puntosV);
    if (!r.puntos.empty() && lista.size() < kMaxRecientes) lista.push_back(std::move(r));
  }
  return lista;
}

GVariant* variantDeRecientes(const std::vector<Reciente>& lista) {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("a((auss)u)"));
  for (const Reciente& r : lista) {
    std::vector<guint32> puntos(r.puntos.begin(), r.puntos.end());
    GVariant* au = g_variant_new_fixed_array(G_VARIANT_TYPE_UINT32, puntos.data(), puntos.size(), sizeof(guint32));
    g_variant_builder_add(&builder, "((@auss)u)", au, r.nombre.c_str(), "", static_cast<guint32>(r.tono));
  }
  return g_variant_builder_end(&builder);
}

std::unique_ptr<RecientesDeGtk> RecientesDeGtk::abrir() {
  GSettingsSchemaSource* fuente = g_settings_schema_source_get_default();
  GSettingsSchema* esquema = fuente ? g_settings_schema_source_lookup(fuente, kEsquema, TRUE) : nullptr;
  if (!esquema) return nullptr;
  // GSettings aborts the program on a key its schema lacks, so the key is checked before any
  // object is created.
  const bool tieneClave = g_settings_schema_has_key(esquema, kClave);
  g_settings_schema_unref(esquema);
  if (!tieneClave) return nullptr;
  return std::unique_ptr<RecientesDeGtk>(new RecientesDeGtk(g_settings_new(kEsquema)));
}

RecientesDeGtk::~RecientesDeGtk() { g_object_unref(ajustes_); }

std::vector<Reciente> RecientesDeGtk::leer() const {
  GVariant* valor = g_settings_get_value(ajustes_, kClave);
  auto lista = recientesDeVariant(valor);
  g_variant_unref(valor);
  return lista;
}

void RecientesDeGtk::guardar(const std::vector<Reciente>& lista) {
  // The new value is floating and `g_settings_set_value` takes it over, so no unref follows.
  g_settings_set_value(ajustes_, kClave, variantDeRecientes(lista));
}

AlmacenDeRecientes& recientesDelSistema() {
  static std::unique_ptr<AlmacenDeRecientes> almacen = []() -> std::unique_ptr<AlmacenDeRecientes> {
    if (auto gtk = RecientesDeGtk::abrir()) return gtk;
    return std::make_unique<RecientesEnMemoria>();
  }();
  return *almacen;
}

}  // namespace zavilo
