// A fresh per-user data folder, lock folder and scripted dialog responder for
// one test; the foundation's globals are put back to their start-up state.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/fatal_error.h"
#include "foundation/foundation_module.h"
#include "foundation/run_log.h"
#include "foundation/user_folders.h"
#include "platform/dialog_responder.h"
#include "platform/files.h"
#include "platform/stream.h"
#include "support/read_file.h"

// Environment variables and the foundation's globals belong to the whole process, so SetUp changes
// them for one test and TearDown puts them back before the folder is deleted.
class FoundationFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    InitFoundationModule();
    // mkdtemp writes the final name into this array, so it cannot be a string literal.
    char pattern[] = "/tmp/quillora-foundation-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    root = made;
    // Both variables are saved before they are overwritten; otherwise the test's own paths would
    // be restored.
    SaveEnv("XDG_DATA_HOME", savedDataHome, hadDataHome);
    SaveEnv("XDG_RUNTIME_DIR", savedRuntime, hadRuntime);
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
    responder = std::make_shared<TScriptedDialogResponder>();
    SetDialogResponder(responder);
    // Messages go to the responder unless a test turns the self-drawn box on.
    DrawnErrorBox = 0;
    UserDataPath.clear();
    GameCustom = std::make_shared<TGameCustom>();
  }
  void TearDown() override {
    SetDialogResponder(nullptr);
    RestoreEnv("XDG_DATA_HOME", savedDataHome, hadDataHome);
    RestoreEnv("XDG_RUNTIME_DIR", savedRuntime, hadRuntime);
    DrawnErrorBox = 1;
    UserDataPath.clear();
    GameCustom.reset();
    // An empty root means that no folder was made, so there is nothing to delete.
    if (!root.empty()) DeleteFolder(root, true);
  }

  // The folder the program uses below the per-user data folder.
  std::string AppFolder() const { return root + "/data/Brantek/Quillora/"; }

  std::string root;
  std::shared_ptr<TScriptedDialogResponder> responder;

 private:
  // had tells an unset variable from an empty one, since both leave value empty. The text is
  // copied because a later setenv may invalidate the pointer from getenv.
  static void SaveEnv(const char* name, std::string& value, bool& had) {
    const char* v = std::getenv(name);
    had = v != nullptr;
    value = v ? v : "";
  }
  static void RestoreEnv(const char* name, const std::string& value, bool had) {
    if (had) {
      setenv(name, value.c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  std::string savedDataHome, savedRuntime;
  bool hadDataHome = false, hadRuntime = false;
};
