// Message boxes and file requesters on Qt, installed as the dialog responder.
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QUrl>

#include "platform/dialog_responder.h"
#include "platform/events.h"
#include "platform/gui_application.h"
#include "platform/gui_requesters.h"

namespace {

// Marks a modal box as open for its lifetime: the toolkit emits nothing, and
// the pointer is the plain arrow even while the program shows the busy one.
class TModalScope {
 public:
  // Qt keeps override cursors on a stack, so this push must be matched by exactly one pop. Nested
  // boxes then each restore the cursor of the box below.
  TModalScope() {
    ++ModalDepth;
    QApplication::setOverrideCursor(Qt::ArrowCursor);
  }
  // Runs on every way out of a scope, early returns included, and undoes the constructor's two
  // steps in reverse order.
  ~TModalScope() {
    QApplication::restoreOverrideCursor();
    --ModalDepth;
  }
  // A copy would pop the cursor and lower the depth a second time.
  TModalScope(const TModalScope&) = delete;
  TModalScope& operator=(const TModalScope&) = delete;
};

QString TitleOr(const std::string& title) {
  return QString::fromStdString(title.empty() ? DialogTitle : title);
}

// Null when no window of the program is active; the box then opens without a parent.
QWidget* BoxParent() {
  return QApplication::activeWindow();
}

// Shared by Confirm and Proceed. The escape button must be one of the buttons passed in, since it
// is both the answer to the Escape key and the result when no button was clicked.
QMessageBox::StandardButton Ask(const std::string& title, const std::string& text, bool serious,
                                QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton escape) {
  QMessageBox box(serious ? QMessageBox::Warning : QMessageBox::Question, TitleOr(title),
                  QString::fromStdString(text), buttons, BoxParent());
  box.setEscapeButton(escape);
  // Declared after the box, so it ends first: the cursor and depth are back to their old values
  // before the box is destroyed.
  TModalScope modal;
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  return clicked ? box.standardButton(clicked) : escape;
}

class TQtDialogResponder : public TDialogResponder {
 public:
  void Notify(const std::string& title, const std::string& text, bool serious) override {
    QMessageBox box(serious ? QMessageBox::Critical : QMessageBox::Information, TitleOr(title),
                    QString::fromStdString(text), QMessageBox::Ok, BoxParent());
    TModalScope modal;
    box.exec();
  }

  bool Confirm(const std::string& title, const std::string& text, bool serious) override {
    return Ask(title, text, serious, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
  }

  // Cancel, Escape and closing the box all land in the default case, so only an explicit click on
  // No gives ANSWER_NO.
  int32_t Proceed(const std::string& title, const std::string& text, bool serious) override {
    switch (Ask(title, text, serious, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                QMessageBox::Cancel)) {
      case QMessageBox::Yes:
        return ANSWER_YES;
      case QMessageBox::No:
        return ANSWER_NO;
      default:
        return ANSWER_CANCEL;
    }
  }

  // Blocks until the requester closes and returns the chosen path, or an empty string if the user
  // cancels.
  std::string RequestFile(const std::string& title, const std::string& filter, bool save,
                          const std::string& startPath) override {
    QFileDialog dialog(BoxParent(), TitleOr(title));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving must accept a name that does not exist yet, while opening insists on an existing
    // file.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!filter.empty()) {
      dialog.setNameFilter(QString::fromStdString(QtNameFilter(filter)));
      // The any-case patterns are hard to read: the list shows the descriptions.
      dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    }
    QString start = QString::fromStdString(startPath);
    QFileInfo info(start);
    if (!start.isEmpty()) {
      // A start path may end in a proposed file name.
      if (info.isDir()) {
        dialog.setDirectory(start);
      } else {
        // For "/tmp/new.png", where no such folder exists, the requester opens in "/tmp" with
        // "new.png" filled in.
        dialog.setDirectory(info.absolutePath());
        if (!info.fileName().isEmpty()) dialog.selectFile(info.fileName());
      }
    }
    TModalScope modal;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first().toStdString();
  }

  std::string RequestFolder(const std::string& title, const std::string& startFolder) override {
    QFileDialog dialog(BoxParent(), TitleOr(title));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (!startFolder.empty()) dialog.setDirectory(QString::fromStdString(startFolder));
    TModalScope modal;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first().toStdString();
  }
};

}  // namespace

void InstallGuiDialogResponder() {
  // Qt widgets need an application object, so it has to exist before a responder can be asked to
  // show one.
  EnsureGuiApplication();
  SetDialogResponder(std::make_shared<TQtDialogResponder>());
}

namespace {

// "*.png" as "*.[pP][nN][gG]": the pattern matches in any letter case, in
// Qt's own requester and in a desktop's native one alike.
QString AnyCasePattern(const QString& extension) {
  QString pattern = QStringLiteral("*.");
  for (const QChar c : extension) {
    // Characters without case, such as digits, stay bare: "mp3" becomes "*.[mM][pP]3".
    if (c.toLower() != c.toUpper())
      pattern += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
    else
      pattern += c;
  }
  return pattern;
}

}  // namespace

// Turns "description:ext,ext;description:ext" into Qt's form. "Pictures:png,gif;All" gives
// "Pictures (*.[pP][nN][gG] *.[gG][iI][fF]);;All (*)", where the group without a colon matches
// every file.
std::string QtNameFilter(const std::string& filter) {
  QStringList groups;
  for (const QString& group :
       QString::fromStdString(filter).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    qsizetype colon = group.indexOf(QLatin1Char(':'));
    QString description = colon < 0 ? group : group.left(colon);
    QString extensions = colon < 0 ? QStringLiteral("*") : group.mid(colon + 1);
    QStringList patterns;
    for (const QString& ext : extensions.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      QString e = ext.trimmed();
      // Kept as a bare star, because "*.*" as a wildcard would miss names without a dot.
      if (e == QLatin1String("*")) {
        patterns << e;
        continue;
      }
      patterns << AnyCasePattern(e);
      // JPEG files go by both names.
      if (e.compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0)
        patterns << AnyCasePattern(QStringLiteral("jpeg"));
    }
    // A group with a colon but no extensions, such as "Raw:", falls back to matching everything.
    if (patterns.isEmpty()) patterns << QStringLiteral("*");
    groups << description.trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                  QLatin1Char(')');
  }
  return groups.join(QStringLiteral(";;")).toStdString();
}

// Tests a name against the same patterns the requester uses, by parsing QtNameFilter's output. An
// empty filter has no pattern group and gives false.
bool RequesterListsFile(const std::string& filter, const std::string& fileName) {
  const QString name = QString::fromStdString(fileName);
  for (const QString& group :
       QString::fromStdString(QtNameFilter(filter)).split(QStringLiteral(";;"))) {
    // The last parenthesis opens the pattern list; earlier ones can belong to the description, as
    // in "Text (plain) (*.[tT][xX][tT])".
    const qsizetype open = group.lastIndexOf(QLatin1Char('('));
    if (open < 0) continue;
    const QString patterns = group.mid(open + 1).chopped(1);
    // The converted expression is anchored, so the whole name must match: "a.png" fits the png
    // pattern, "a.png.bak" does not. A star does not cross a slash, so the name should come
    // without its folder.
    for (const QString& pattern : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts))
      if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern))
              .match(name)
              .hasMatch())
        return true;
  }
  return false;
}

bool OpenDesktopUrl(const std::string& url) {
  QString text = QString::fromStdString(url);
  // Strict parsing leaves the link empty for malformed text, such as a path with a space. Its
  // scheme is then empty too, and the text is tried as a plain path below.
  QUrl link(text, QUrl::StrictMode);
  QString scheme = link.scheme().toLower();
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
      scheme == QLatin1String("mailto"))
    return QDesktopServices::openUrl(link);
  // Anything else must be a file or folder that exists, opened as such and
  // never handed over as a command or another scheme.
  QFileInfo info(scheme == QLatin1String("file") ? link.toLocalFile() : text);
  // Relative paths are refused, since what they name depends on the current directory. This also
  // turns down text with an unlisted scheme, which is read as a relative path.
  if (!info.exists() || !info.isAbsolute()) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}
