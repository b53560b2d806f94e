// An environment variable set (or, with a null value, removed) for one
// scope: the old value, or its absence, comes back at the scope's end, so a
// test leaves the process as it found it for the tests that run after it.
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

class TScopedEnv {
 public:
  TScopedEnv(const char* name, const char* value) : name(name) {
    if (const char* old = getenv(name)) saved = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~TScopedEnv() {
    if (saved)
      setenv(name.c_str(), saved->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
  TScopedEnv(const TScopedEnv&) = delete;
  TScopedEnv& operator=(const TScopedEnv&) = delete;

 private:
  std::string name;
  std::optional<std::string> saved;
};
