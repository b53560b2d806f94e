// Quillora: start-up.
#include "app/startup/start_program.h"
#include "platform/runtime_error.h"
#include "platform/system.h"

int main() {
  int32_t code = 1;
  try {
    code = StartProgram();
  } catch (const TRuntimeError&) {
    // Raised before the application exists (a user folder that cannot be
    // made), after its message was shown.
    code = 1;
  }
  ExitProgram(code);
}
