// The dialog responder: every message box and every file or folder requester
// of the program goes through the one installed responder. The GUI installs
// its own (platform/qt); tests install TScriptedDialogResponder to answer and
// to read the texts; until one is installed, the default writes the message to
// stderr and answers "cancel".
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

// Answers of a Yes/No/Cancel question.
enum TProceedAnswer : int32_t { ANSWER_CANCEL = -1, ANSWER_NO = 0, ANSWER_YES = 1 };

class TDialogResponder {
 public:
  virtual ~TDialogResponder() = default;
  // A message with one "OK" answer; serious marks an error.
  virtual void Notify(const std::string& title, const std::string& text, bool serious) = 0;
  // A Yes/No question: true for Yes. Closing the box counts as No.
  virtual bool Confirm(const std::string& title, const std::string& text, bool serious) = 0;
  // A Yes/No/Cancel question: ANSWER_YES, ANSWER_NO or ANSWER_CANCEL.
  virtual int32_t Proceed(const std::string& title, const std::string& text, bool serious) = 0;
  // An open (save false) or save file requester. The filter is groups
  // "description:ext,ext" separated by ";". The start path is a folder or a
  // folder plus a proposed name. The chosen path, or "" when cancelled.
  virtual std::string RequestFile(const std::string& title, const std::string& filter, bool save,
                                  const std::string& startPath) = 0;
  // A folder requester: the chosen folder, or "" when cancelled.
  virtual std::string RequestFolder(const std::string& title, const std::string& startFolder) = 0;
};

// The title the program's boxes and requesters carry when the caller gives
// none (start-up sets it to the application title).
extern std::string DialogTitle;

// The installed responder.
TDialogResponder& DialogResponder();
// Installs a responder; null puts the default back.
void SetDialogResponder(std::shared_ptr<TDialogResponder> responder);

// The program's calls, titled DialogTitle.
// A message given while a canvas paints waits until the paint has returned
// (no box opens inside a paint); questions and requesters are never asked
// from a paint.
void Notify(const std::string& text, bool serious = false);
bool Confirm(const std::string& text, bool serious = false);
int32_t Proceed(const std::string& text, bool serious = false);
std::string RequestFile(const std::string& title, const std::string& filter, bool save,
                        const std::string& startPath);
std::string RequestFolder(const std::string& title, const std::string& startFolder);

// Above zero while a canvas paints (the GUI counts it).
extern int PaintDepth;
// Shows the messages that waited for a paint to end; the GUI calls it once
// the paint has returned. True when there were any.
bool ShowPendingNotices();
int PendingNoticeCount();

// The default: each box becomes a line on stderr; every question and
// requester is answered as cancelled (No for Yes/No).
class TStderrDialogResponder : public TDialogResponder {
 public:
  void Notify(const std::string& title, const std::string& text, bool serious) override;
  bool Confirm(const std::string& title, const std::string& text, bool serious) override;
  int32_t Proceed(const std::string& title, const std::string& text, bool serious) override;
  std::string RequestFile(const std::string& title, const std::string& filter, bool save,
                          const std::string& startPath) override;
  std::string RequestFolder(const std::string& title, const std::string& startFolder) override;
};

// For tests: records every box and requester and answers from scripts.
// Questions take the next entry of answers (ANSWER_YES, ANSWER_NO,
// ANSWER_CANCEL; for Confirm, Yes is true and anything else false);
// requesters take the next entry of paths. An empty script answers cancel.
class TScriptedDialogResponder : public TDialogResponder {
 public:
  enum TKind { NOTIFY, CONFIRM, PROCEED, REQUEST_FILE, REQUEST_FOLDER };
  struct TRecord {
    TKind kind;
    std::string title;
    std::string text;    // the message; empty for requesters
    std::string filter;  // file requesters
    std::string path;    // the start path of requesters
    bool serious = false;
    bool save = false;
  };

  std::vector<TRecord> records;
  std::deque<int32_t> answers;
  std::deque<std::string> paths;

  void Notify(const std::string& title, const std::string& text, bool serious) override;
  bool Confirm(const std::string& title, const std::string& text, bool serious) override;
  int32_t Proceed(const std::string& title, const std::string& text, bool serious) override;
  std::string RequestFile(const std::string& title, const std::string& filter, bool save,
                          const std::string& startPath) override;
  std::string RequestFolder(const std::string& title, const std::string& startFolder) override;

  // The texts of the recorded message boxes and questions, in order.
  std::vector<std::string> Texts() const;

 private:
  int32_t NextAnswer();
  std::string NextPath();
};
