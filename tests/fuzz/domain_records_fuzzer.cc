// libFuzzer entry: arbitrary bytes into the message and chat readers.
#include <cstddef>
#include <cstdint>

#include "domain_records_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zavilo::fuzzing::feedDomainRecords(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
