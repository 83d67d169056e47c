#pragma once
// Reading one server map for a record whose readers refuse a present key of
// the wrong kind. Such a read never throws: the reader notes the failure and
// the record's `fromMap` answers nothing, which callers treat as "no record".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/utils/json.h"

namespace zavilo {

// The text form of any value: a text as it is, numbers and booleans written
// out, null as "null", lists and maps as compact JSON.
std::string textForm(const Json& value);

// The text form of the value under key, or `fallback` when the key is absent
// or null (or `map` is not a map).
std::string textFormOf(const Json& map, std::string_view key, std::string_view fallback = {});

// The integer part of a number, saturated to the 64-bit range; nothing for a
// value that is not a finite number.
std::optional<std::int64_t> integerPart(const Json& value);

// Reads keys of one map. Absent and null read as nothing; a present value of
// another kind reads as nothing too and marks the read failed.
class StrictMapReader {
 public:
  explicit StrictMapReader(const Json& map) : map_(map) {}

  std::optional<std::string> text(std::string_view key);
  std::optional<std::int64_t> integer(std::string_view key);
  std::optional<double> real(std::string_view key);
  std::optional<bool> boolean(std::string_view key);
  // The list or map under key, or nullptr.
  const Json* list(std::string_view key);
  const Json* map(std::string_view key);

  // Marks the read failed, for a nested record whose own read failed.
  void fail() { failed_ = true; }
  bool ok() const { return !failed_; }

 private:
  // The value under key when present and not null.
  const Json* present(std::string_view key) const;

  const Json& map_;
  bool failed_ = false;
};

}  // namespace zavilo
