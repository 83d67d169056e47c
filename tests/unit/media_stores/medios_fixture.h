#pragma once
// A fake workspace server on loopback with its media route, the API and
// media headers pointed at it with a live token, a manual clock for the
// stall limits and a private folder for the caches.

#include <string>
#include <vector>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include "core/config/api_config.h"
#include "core/media/cliente_de_media.h"
#include "core/runtime/debug_log.h"
#include "fake_server/fake_workspace_server.h"
#include "support/main_loop_pump.h"
#include "support/manual_clock.h"
#include "support/task_outcome.h"
#include "support/temp_dir.h"

namespace zavilo::testing {

class MediosTest : public ::testing::Test {
 protected:
  MediosTest() : original_(ApiConfig::baseUrl()) {
    server_.start();
    ApiConfig::useBaseUrlForTesting(server_.baseUrl());
    ApiConfig::setMediaToken(server_.workspace().issueToken("u-ana"));
    setDebugLogSink([this](std::string_view line) { lineas_.emplace_back(line); });
  }
  ~MediosTest() override {
    setDebugLogSink(nullptr);
    ApiConfig::setMediaToken(std::nullopt);
    ApiConfig::useBaseUrlForTesting(original_);
  }

  std::string url(const std::string& path) const { return server_.baseUrl() + path; }

  bool logged(const std::string& part) const {
    for (const auto& line : lineas_)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  // A busy picture of that size, encoded as `format` ("jpeg" at quality 95,
  // "png").
  static std::string picture(int ancho, int alto, const char* format) {
    auto pixbuf = adoptGObject(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, ancho, alto));
    guint8* pixels = gdk_pixbuf_get_pixels(pixbuf.get());
    const int stride = gdk_pixbuf_get_rowstride(pixbuf.get());
    for (int y = 0; y < alto; ++y)
      for (int x = 0; x < ancho * 3; ++x) pixels[y * stride + x] = static_cast<guint8>((x * 7 + y * 13) ^ (x / 9));
    gchar* buffer = nullptr;
    gsize size = 0;
    const bool jpeg = std::string_view(format) == "jpeg";
    EXPECT_TRUE(gdk_pixbuf_save_to_buffer(pixbuf.get(), &buffer, &size, format, nullptr, jpeg ? "quality" : nullptr,
                                          "95", nullptr));
    std::string bytes(buffer, size);
    g_free(buffer);
    return bytes;
  }

  std::string original_;
  ManualClock clock_;
  fake::FakeWorkspaceServer server_{clock_};
  ClienteDeMedia cliente_{clock_};
  TempDir carpeta_;
  std::vector<std::string> lineas_;
};

}  // namespace zavilo::testing
