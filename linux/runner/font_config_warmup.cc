/*
 * Starts FcInit on its own thread at construction and waits for it at destruction.
 */
#include "font_config_warmup.h"

#include <fontconfig/fontconfig.h>

namespace zavilo::runner {

FontConfigWarmup::FontConfigWarmup() : done_(std::async(std::launch::async, [] { FcInit(); })) {}

FontConfigWarmup::~FontConfigWarmup() { done_.wait(); }

}  // namespace zavilo::runner
