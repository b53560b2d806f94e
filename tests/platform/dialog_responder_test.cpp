/*
 * Checks the calls through which the program asks the user something, first with a scripted
 * responder and then with none set. The scripted one hands out queued answers and paths in order
 * and records each request; without one, texts go to the error output and every question counts as
 * declined. The responder is global, so the first test clears it at its end.
 */
#include "platform/dialog_responder.h"

#include <gtest/gtest.h>

TEST(DialogResponder, ScriptedAnswersAndRecordedTexts) {
  auto scripted = std::make_shared<TScriptedDialogResponder>();
  scripted->answers = {ANSWER_YES, ANSWER_NO};
  scripted->paths = {"/tmp/a.qlr"};
  SetDialogResponder(scripted);
  DialogTitle = "Quillora 1.081 ";

  Notify("File can not be created!", true);
  EXPECT_TRUE(Confirm("Overwrite?"));
  EXPECT_EQ(Proceed("Save changes?"), ANSWER_NO);
  EXPECT_EQ(Proceed("Again?"), ANSWER_CANCEL);  // script used up
  EXPECT_EQ(RequestFile("Save", "Quillora file:qlr", true, "/home/x/page1"), "/tmp/a.qlr");
  // The file request took the only path, so this one gets the empty result of a cancelled
  // requester.
  EXPECT_EQ(RequestFolder("Select a folder", "/home/x"), "");

  EXPECT_EQ(scripted->Texts(), (std::vector<std::string>{"File can not be created!", "Overwrite?",
                                                         "Save changes?", "Again?"}));
  ASSERT_EQ(scripted->records.size(), 6u);
  EXPECT_EQ(scripted->records[0].title, "Quillora 1.081 ");
  EXPECT_TRUE(scripted->records[0].serious);
  // Index 4 follows one notice and three questions; requesters are recorded too but add nothing to
  // Texts.
  const auto& save = scripted->records[4];
  EXPECT_EQ(save.kind, TScriptedDialogResponder::REQUEST_FILE);
  EXPECT_EQ(save.filter, "Quillora file:qlr");
  EXPECT_EQ(save.path, "/home/x/page1");
  EXPECT_TRUE(save.save);
  EXPECT_EQ(scripted->records[5].kind, TScriptedDialogResponder::REQUEST_FOLDER);
  SetDialogResponder(nullptr);
  DialogTitle.clear();
}

TEST(DialogResponder, DefaultPrintsAndCancels) {
  SetDialogResponder(nullptr);
  testing::internal::CaptureStderr();
  Notify("Graphics driver error!");
  EXPECT_FALSE(Confirm("Sure?"));
  EXPECT_EQ(Proceed("Save?"), ANSWER_CANCEL);
  EXPECT_EQ(RequestFile("Open", "Image file:png", false, ""), "");
  EXPECT_EQ(RequestFolder("Select a folder", ""), "");
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("Graphics driver error!"), std::string::npos);
  EXPECT_NE(printed.find("Save?"), std::string::npos);
}
