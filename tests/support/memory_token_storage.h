#pragma once
// Session storage kept in memory, for tests that need a session but are not
// about where it is stored.

#include <map>

#include "core/auth/token_storage.h"

namespace zavilo::testing {

class MemoryTokenStorage : public TokenStorage {
 public:
  Task<std::optional<std::string>> read(std::string key) override {
    auto found = values_.find(key);
    co_return found == values_.end() ? std::nullopt : std::optional<std::string>(found->second);
  }
  Task<> write(std::string key, std::string value) override {
    values_[key] = value;
    co_return;
  }
  Task<> deleteAll() override {
    values_.clear();
    co_return;
  }

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace zavilo::testing
