// The GUI's message boxes and requesters: the Qt dialog responder behind the
// core's dialog calls (dialog_responder.h), and opening a web address or a
// local file with the desktop's handler.
#pragma once

#include <string>

// Installs the Qt responder: real modal boxes and file requesters. While one
// is open the program's dispatcher is not re-entered: nothing is emitted and
// canvases repaint from their last back buffer.
void InstallGuiDialogResponder();

// "desc:ext,ext;desc:ext" as a Qt name filter ("desc (*.ext *.ext);;desc
// (*.ext)"), each pattern matching its extension in any letter case
// ("*.[jJ][pP][gG]"); "jpg" also lists ".jpeg" files.
std::string QtNameFilter(const std::string& filter);
// Whether a file requester with the filter lists the file name (under any
// of its groups), by the toolkit's own wildcard rules.
bool RequesterListsFile(const std::string& filter, const std::string& fileName);

// Opens an http(s) or mailto address, or an existing local file or folder,
// with the desktop's handler. Anything else is refused (false).
bool OpenDesktopUrl(const std::string& url);
