/*
 * Routes the program's messages, questions and requesters to one replaceable responder object and
 * holds back messages raised while PaintDepth is above zero. The free functions add the shared
 * DialogTitle where the caller gives no title, then forward to whatever responder is installed at
 * that moment. Held messages sit in a queue until ShowPendingNotices is called with PaintDepth
 * back at zero. Two responders follow: one prints and declines, the other records each call and
 * replies from queues filled beforehand.
 */
#include "platform/dialog_responder.h"

#include <iostream>
#include <vector>

std::string DialogTitle;
int PaintDepth = 0;

namespace {

struct TPendingNotice {
  std::string title, text;
  bool serious;
};
std::vector<TPendingNotice> PendingNotices;

// The function-local static builds the default on first use, so the reference is never null, even
// for a call made during static initialisation. Returning the pointer by reference lets
// SetDialogResponder replace it in place.
std::shared_ptr<TDialogResponder>& Installed() {
  static std::shared_ptr<TDialogResponder> responder = std::make_shared<TStderrDialogResponder>();
  return responder;
}

}  // namespace

TDialogResponder& DialogResponder() {
  return *Installed();
}

// Replacing the pointer drops this module's share of the old responder, which may destroy it, so a
// reference from DialogResponder() must not be kept across this call.
void SetDialogResponder(std::shared_ptr<TDialogResponder> responder) {
  Installed() = responder ? std::move(responder) : std::make_shared<TStderrDialogResponder>();
}

void Notify(const std::string& text, bool serious) {
  if (PaintDepth > 0) {
    // The title is copied now, so a later change of DialogTitle does not alter a message already
    // waiting.
    PendingNotices.push_back({DialogTitle, text, serious});
    return;
  }
  DialogResponder().Notify(DialogTitle, text, serious);
}

bool ShowPendingNotices() {
  // False can also mean that a paint is still running and the messages stay queued;
  // PendingNoticeCount tells the two cases apart.
  if (PaintDepth > 0 || PendingNotices.empty()) return false;
  std::vector<TPendingNotice> notices;
  // The queue is emptied before the first box is shown. A nested call made while a box is open
  // then cannot show the same messages twice, and a message queued meanwhile goes into the fresh
  // list without disturbing the loop below.
  notices.swap(PendingNotices);
  for (const TPendingNotice& n : notices) DialogResponder().Notify(n.title, n.text, n.serious);
  return true;
}

int PendingNoticeCount() {
  return static_cast<int>(PendingNotices.size());
}

// Unlike Notify, this does not look at PaintDepth: the caller needs the answer at once, so the
// question cannot be queued.
bool Confirm(const std::string& text, bool serious) {
  return DialogResponder().Confirm(DialogTitle, text, serious);
}

int32_t Proceed(const std::string& text, bool serious) {
  return DialogResponder().Proceed(DialogTitle, text, serious);
}

std::string RequestFile(const std::string& title, const std::string& filter, bool save,
                        const std::string& startPath) {
  return DialogResponder().RequestFile(title, filter, save, startPath);
}

std::string RequestFolder(const std::string& title, const std::string& startFolder) {
  return DialogResponder().RequestFolder(title, startFolder);
}

// ------------------------------------------------------------- stderr

void TStderrDialogResponder::Notify(const std::string& title, const std::string& text,
                                    bool serious) {
  std::cerr << (serious ? "[error] " : "[notice] ") << title << ": " << text << std::endl;
}

bool TStderrDialogResponder::Confirm(const std::string& title, const std::string& text,
                                     bool serious) {
  std::cerr << (serious ? "[error] " : "[question] ") << title << ": " << text << " -> No"
            << std::endl;
  return false;
}

int32_t TStderrDialogResponder::Proceed(const std::string& title, const std::string& text,
                                        bool serious) {
  std::cerr << (serious ? "[error] " : "[question] ") << title << ": " << text << " -> Cancel"
            << std::endl;
  return ANSWER_CANCEL;
}

std::string TStderrDialogResponder::RequestFile(const std::string& title, const std::string&, bool,
                                                const std::string&) {
  std::cerr << "[requester] " << title << " -> cancelled" << std::endl;
  return "";
}

std::string TStderrDialogResponder::RequestFolder(const std::string& title, const std::string&) {
  std::cerr << "[requester] " << title << " -> cancelled" << std::endl;
  return "";
}

// ----------------------------------------------------------- scripted

int32_t TScriptedDialogResponder::NextAnswer() {
  // Confirm and Proceed share this one queue, so a script must list answers in the order the
  // questions come.
  if (answers.empty()) return ANSWER_CANCEL;
  const int32_t answer = answers.front();
  answers.pop_front();
  return answer;
}

std::string TScriptedDialogResponder::NextPath() {
  if (paths.empty()) return "";
  std::string path = paths.front();
  paths.pop_front();
  return path;
}

void TScriptedDialogResponder::Notify(const std::string& title, const std::string& text,
                                      bool serious) {
  records.push_back({NOTIFY, title, text, "", "", serious, false});
}

bool TScriptedDialogResponder::Confirm(const std::string& title, const std::string& text,
                                       bool serious) {
  records.push_back({CONFIRM, title, text, "", "", serious, false});
  return NextAnswer() == ANSWER_YES;
}

int32_t TScriptedDialogResponder::Proceed(const std::string& title, const std::string& text,
                                          bool serious) {
  records.push_back({PROCEED, title, text, "", "", serious, false});
  const int32_t answer = NextAnswer();
  // A scripted value outside the three answers becomes cancel: 7 gives ANSWER_CANCEL, while 0
  // stays ANSWER_NO.
  return answer == ANSWER_YES || answer == ANSWER_NO ? answer : ANSWER_CANCEL;
}

std::string TScriptedDialogResponder::RequestFile(const std::string& title,
                                                  const std::string& filter, bool save,
                                                  const std::string& startPath) {
  records.push_back({REQUEST_FILE, title, "", filter, startPath, false, save});
  return NextPath();
}

std::string TScriptedDialogResponder::RequestFolder(const std::string& title,
                                                    const std::string& startFolder) {
  records.push_back({REQUEST_FOLDER, title, "", "", startFolder, false, false});
  return NextPath();
}

std::vector<std::string> TScriptedDialogResponder::Texts() const {
  std::vector<std::string> texts;
  // Requesters are skipped by kind because their text is stored empty and would add blank entries.
  for (const TRecord& r : records)
    if (r.kind == NOTIFY || r.kind == CONFIRM || r.kind == PROCEED) texts.push_back(r.text);
  return texts;
}
