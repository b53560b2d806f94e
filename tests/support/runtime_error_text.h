// The text of the TRuntimeError a call raises, for tests that check the
// program's own error texts.
#pragma once

#include <string>

#include "platform/runtime_error.h"

// "no error" when the call raises none.
template <typename Call>
std::string RuntimeErrorText(Call call) {
  try {
    call();
  } catch (const TRuntimeError& e) {
    return e.what();
  }
  return "no error";
}
