#pragma once
// What the GStreamer tests share: the skip when an element is missing, the
// value of a task once the loop finished it, short WAV files made on the
// spot, the test tone and the fake output.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/runtime/task.h"
#include "features/multimedia/services/tuberia_gst.h"
#include "support/main_loop_pump.h"

namespace zavilo::testing {

// A square wave has its peak as its RMS: at volume 0.0562 it sits at -25 dBFS.
inline constexpr const char* kTonoA25dB = "audiotestsrc is-live=true wave=square volume=0.05623";
inline constexpr const char* kSinkSincronizado = "fakesink sync=true";

inline bool faltanElementos(std::string& cuales) {
  for (const char* e : {"audiotestsrc", "level", "avenc_aac", "mp4mux", "qtdemux", "avdec_aac", "playbin",
                        "decodebin", "audioconvert", "audioresample", "fakesink", "wavenc", "filesink"}) {
    if (!hayElementos({e})) cuales += std::string(cuales.empty() ? "" : ", ") + e;
  }
  return !cuales.empty();
}

#define SALTAR_SIN_GSTREAMER()                                                   \
  do {                                                                           \
    std::string faltan;                                                          \
    if (faltanElementos(faltan)) GTEST_SKIP() << "GStreamer sin elementos: " << faltan; \
  } while (0)

// The value of a task once the loop has finished it; none when it did not
// finish in time.
template <typename T>
std::optional<T> esperar(Task<T> task) {
  if (!pumpUntil([&] { return task.isDone(); })) return std::nullopt;
  std::optional<T> valor;
  auto tomar = [&]() -> Task<> { valor = co_await task; };
  spawn(tomar(), "[prueba] ");
  return valor;
}

// Writes `segundos` of a quiet 8 kHz mono tone as WAV, without the service.
inline void escribirWav(const std::filesystem::path& destino, double segundos) {
  const int buffers = static_cast<int>(segundos * 10 + 0.5);
  const std::string descripcion = "audiotestsrc samplesperbuffer=800 num-buffers=" + std::to_string(buffers) +
                                  " ! audio/x-raw,rate=8000,channels=1 ! wavenc ! filesink name=archivo";
  Completion<> fin;
  TuberiaGst tuberia(descripcion, [fin](GstMessage* m) {
    if (GST_MESSAGE_TYPE(m) == GST_MESSAGE_EOS || GST_MESSAGE_TYPE(m) == GST_MESSAGE_ERROR) fin.resolve();
  });
  GstElement* archivo = tuberia.elemento("archivo");
  g_object_set(archivo, "location", destino.c_str(), nullptr);
  gst_object_unref(archivo);
  tuberia.cambiarEstado(GST_STATE_PLAYING);
  ASSERT_TRUE(pumpUntil([&] { return fin.isDone(); }));
}

}  // namespace zavilo::testing
