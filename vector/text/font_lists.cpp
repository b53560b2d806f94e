/*
 * Keeps the lists of selectable fonts, of font-and-size pairs in use and of font file names, and
 * uses them to turn saved ids into fonts. InitTexts empties the lists, so it has to run before
 * LoadAvailableFonts fills them. In a board load, BeginFontsLoad forgets the previous board's
 * names, Load may then fill LoadedFontNames, and ResolveLoadedFont consults them for one character
 * at a time. Use counts are recounted from the board's characters when asked for.
 */
#include "vector/text/font_lists.h"

#include <algorithm>

#include "document/board.h"
#include "document/chunk_io.h"
#include "document/document_hooks.h"
#include "foundation/user_folders.h"
#include "platform/files.h"
#include "platform/runtime_error.h"
#include "platform/stream.h"
#include "vector/text/font.h"
#include "vector/text/text.h"
#include "vector/text/texts_group.h"

std::list<std::shared_ptr<TIFont>> AvailableFonts;
std::list<std::shared_ptr<TUsedFont>> UsedFonts;
TFontNameSaveIDBuffer FontNameSaveIDs;
std::vector<std::string> LoadedFontNames;
int32_t LoadedFontNamesRead = 0;
std::shared_ptr<TIFont> CurrentTextFont;
int32_t FontsMissingOnLoad = 0;
// A second name for the same flag: setting either is seen through both.
int32_t& MissingFontSubstituted = FontsMissingOnLoad;

namespace {

// An element that is not of the expected type fails its cast and is skipped. A null board visits
// nothing, so its callers count zero uses.
template <class Visit>
void ForEachCharacter(TSuperBoard* board, Visit visit) {
  if (!board) return;
  for (const auto& element : *board->Panels)
    if (auto* panel = dynamic_cast<TSuperPanel*>(element.get()))
      for (const auto& groupElement : *panel->TextsGroups)
        if (auto* group = dynamic_cast<TTextsGroup*>(groupElement.get()))
          for (const auto& item : *group->Texts)
            if (auto* text = dynamic_cast<TText*>(item.get()))
              for (const auto& character : text->Characters) visit(*character);
}

void SortByUse() {
  UsedFonts.sort([](const auto& a, const auto& b) { return a->nUsed > b->nUsed; });
}

}  // namespace

// Appending leaves the ids already handed out unchanged: with names {a, b}, b gives 1, while c is
// added and gives 2.
int32_t TFontNameSaveIDBuffer::IdOf(const std::string& fileName) {
  for (size_t i = names.size(); i-- > 0;)
    if (names[i] == fileName) return static_cast<int32_t>(i);
  names.push_back(fileName);
  return static_cast<int32_t>(names.size()) - 1;
}

bool TFontNameSaveIDBuffer::Save(TStream& stream) const {
  stream.WriteInt(static_cast<int32_t>(names.size()));
  for (const std::string& name : names) stream.WriteString(name);
  return !stream.Failed();
}

int32_t TFontNameSaveIDBuffer::Load(TChunkReader& reader) {
  int32_t count;
  if (!reader.Count(count, 4)) return -1;
  // Read into a local list first, so a name that fails leaves LoadedFontNames and its flag as they
  // were.
  std::vector<std::string> read(static_cast<size_t>(count));
  for (std::string& name : read)
    if (!reader.String(name)) return -1;
  LoadedFontNames = std::move(read);
  LoadedFontNamesRead = 1;
  return 1;
}

void InitTexts() {
  // A second run would wipe the fonts loaded since the first, so later calls return at once.
  static bool done = false;
  if (done) return;
  done = true;
  AvailableFonts.clear();
  UsedFonts.clear();
  FontNameSaveIDs.names.clear();
  RefreshUsedFontsHook = [](TSuperBoard* board) { RefreshUsedFonts(board); };
}

void BeginFontsLoad() {
  FontsMissingOnLoad = 0;
  LoadedFontNames.clear();
  LoadedFontNamesRead = 0;
}

int32_t LoadAvailableFonts() {
  const std::string folder = GameCustom ? GameCustom->pathFonts : std::string();
  bool ok = true;
  const std::vector<std::string> entries = ListFolder(folder, &ok);
  if (!ok) RuntimeError("failed to read:" + folder);
  for (const std::string& entry : entries) {
    // Folder and entry are joined without a separator, so pathFonts has to end with one.
    if (!IsRegularFile(folder + entry)) continue;
    if (auto font = TIFont::Make(folder + entry, DefaultFontSize, 0, 0))
      AvailableFonts.push_back(font);
  }
  if (AvailableFonts.empty())
    if (auto font = TIFont::Make("verdana.ttf", DefaultFontSize, 0, 1)) {
      AvailableFonts.push_back(font);
      CurrentTextFont = font;
    }
  if (!CurrentTextFont && !AvailableFonts.empty()) CurrentTextFont = AvailableFonts.front();
  return static_cast<int32_t>(AvailableFonts.size());
}

void ResolveLoadedFont(TTCharacter& character) {
  const std::shared_ptr<TIFont> first = AvailableFonts.empty() ? nullptr : AvailableFonts.front();
  // With names read, the id is an index into the board's list, where the same number can mean
  // another font than in the program's list. The match is therefore by file name, and the id is
  // rewritten to the found font's own: id 0 naming b.ttf becomes 3 if b.ttf has saveID 3 here.
  if (LoadedFontNamesRead == 1) {
    const int32_t id = character.fontSaveID;
    // An id out of range gives an empty name, which matches no font and ends with the first font
    // and its id.
    const std::string name = id >= 0 && id < static_cast<int32_t>(LoadedFontNames.size())
                                 ? LoadedFontNames[static_cast<size_t>(id)]
                                 : std::string();
    for (const auto& font : AvailableFonts)
      if (!name.empty() && font->fileName == name) {
        character.IFont = font;
        character.fontSaveID = font->saveID;
        return;
      }
    character.IFont = first;
    FontsMissingOnLoad = 1;
    if (!name.empty())
      character.fontSaveID = FontNameSaveIDs.IdOf(name);
    else if (first)
      character.fontSaveID = first->saveID;
    return;
  }
  // Without a names record the id is compared with the program's own ids. If none matches, the
  // character gets the first font but keeps its id.
  for (const auto& font : AvailableFonts)
    if (font->saveID == character.fontSaveID) {
      character.IFont = font;
      return;
    }
  character.IFont = first;
  FontsMissingOnLoad = 1;
}

void AddUsedFont(const std::shared_ptr<TIFont>& font, int32_t size) {
  // A pair is listed once, so a character raises at most one count.
  for (const auto& used : UsedFonts)
    if (used->IFont == font && used->size == size) return;
  auto used = std::make_shared<TUsedFont>();
  used->IFont = font;
  used->size = size;
  UsedFonts.push_back(used);
}

// Counts start again from zero, as those of the last call are still stored. A character whose pair
// is not in UsedFonts adds nothing; new pairs enter through AddUsedFont.
int32_t RefreshUsedFonts(TSuperBoard* board) {
  for (const auto& used : UsedFonts) used->nUsed = 0;
  ForEachCharacter(board, [](const TTCharacter& character) {
    for (const auto& used : UsedFonts)
      if (used->IFont == character.IFont && used->size == character.size) ++used->nUsed;
  });
  const size_t before = UsedFonts.size();
  UsedFonts.remove_if([](const auto& used) { return used->nUsed == 0; });
  if (UsedFonts.size() == before) return 0;
  SortByUse();
  return 1;
}

int32_t SelectMostUsedFont(TSuperBoard* board) {
  RefreshUsedFonts(board);
  // RefreshUsedFonts leaves the order alone when no pair was dropped, although the counts may have
  // changed, so the list is sorted before its front is taken.
  SortByUse();
  if (!UsedFonts.empty()) {
    CurrentTextFont = UsedFonts.front()->IFont;
    CurrentFontSize = UsedFonts.front()->size;
  }
  return 0;
}
