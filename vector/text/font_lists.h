// The fonts list the user chooses from, the save-id names that boards carry
// in their "fnsb" record, the used fonts (the font-and-size pairs the
// board's characters use) and the style of newly typed text.
//
// Save ids are indexes into FontNameSaveIDs, the program's own list of font
// file names, which grows as fonts are made and is never replaced by a
// load. A board's "fnsb" names serve that one load: a character's saved id
// leads to its file name, and the available font of that file name takes
// it. A name no available font has is substituted by the first font; its
// name joins the program's list and stays the character's id, so saving the
// board names it again.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

class TIFont;
class TSuperBoard;
class TStream;
class TChunkReader;
class TTCharacter;

inline constexpr const char* FontNamesChunkSignature = "fnsb";

class TFontNameSaveIDBuffer {
 public:
  std::vector<std::string> names;

  // The id of a file name: its last index, or a new last index.
  int32_t IdOf(const std::string& fileName);
  // The "fnsb" payload: int32 count, then per name an int32 length and
  // the bytes.
  bool Save(TStream& stream) const;
  // Reads a board's names into LoadedFontNames (names itself stays): 1, or
  // -1 with LoadErrorMessage set.
  int32_t Load(TChunkReader& reader);
};

class TUsedFont {
 public:
  std::shared_ptr<TIFont> IFont;
  int32_t size = 0;
  int32_t nUsed = 0;
};

extern std::list<std::shared_ptr<TIFont>> AvailableFonts;
extern std::list<std::shared_ptr<TUsedFont>> UsedFonts;
extern TFontNameSaveIDBuffer FontNameSaveIDs;
// The names of the board file being loaded; read is 0 until its "fnsb" was
// read in this load.
extern std::vector<std::string> LoadedFontNames;
extern int32_t LoadedFontNamesRead;
extern std::shared_ptr<TIFont> CurrentTextFont;
// 1 once a character of the file being loaded took a substitute font.
extern int32_t FontsMissingOnLoad;
extern int32_t& MissingFontSubstituted;

// Run once by the vector module: empty lists and the used-fonts hook.
void InitTexts();
// A board file's load begins: the flag and the last load's names are cleared.
void BeginFontsLoad();
// The start-up's fonts list: every regular file of the user's fonts folder
// that makes a font, in folder order; when none does, the embedded
// "verdana.ttf". The first becomes CurrentTextFont unless one is set. A
// folder that cannot be read raises "failed to read:" + folder.
int32_t LoadAvailableFonts();
// The font a loaded character's saved id names (see above); sets the
// character's IFont and fontSaveID.
void ResolveLoadedFont(TTCharacter& character);

void AddUsedFont(const std::shared_ptr<TIFont>& font, int32_t size);
// Counts the board's characters per used pair and drops unused pairs
// (sorted, most used first, when any was dropped): 1 when one was dropped.
int32_t RefreshUsedFonts(TSuperBoard* board);
// The most used pair becomes the style of new text.
int32_t SelectMostUsedFont(TSuperBoard* board);
