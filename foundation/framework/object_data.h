// Object data files: plain text files describing the objects of a 2-D game -
// named parameters, animation phases, sprites cut from a sprite sheet and
// composite objects. Two formats: the keyword format (ReadObjectDataFile,
// "OBJECT" ... "END_OBJECT" and "COMPOSED" ... "END_COMPOSED") and the
// bracket format (LoadDataFile, nested "<DATA" ... "DATA>"). Part of the game
// framework; the program reads no such file.
//
// Lines are compared exactly, not trimmed. Numbers are read with TextToInt.
// A file that ends inside a block ends that block and every enclosing one as
// if their end keywords followed; what was read is kept. Failures raise
// TRuntimeError with the texts given below.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/stream.h"

class TParameterValue;
using TParameterValueRef = std::shared_ptr<TParameterValue>;
using TParameterArray = std::vector<TParameterValueRef>;

class TParameterValue {
 public:
  std::string name;   // the text before the first ":" of its line
  std::string value;  // the text after it ("" without one)

  TParameterValue& Make(const std::string& name, const std::string& value);
  static TParameterValueRef Copy(const TParameterValue& parameter);
  // One parameter per (joined) line up to the end keyword.
  static TParameterArray LoadFromStream(TStream& stream, const std::string& endKeyword);
};

class TAniFrame {
 public:
  int32_t frame = 0;
  int32_t length = 0;       // its duration
  int32_t transLength = 0;  // duration of the transition into it
};

class TAniPhase;
using TAniPhaseRef = std::shared_ptr<TAniPhase>;
// Indexed by phase id; ids without a phase hold null.
using TAniPhaseArray = std::vector<TAniPhaseRef>;

class TAniPhase {
 public:
  int32_t id = 0;
  std::string name;
  int32_t loop = 0;
  int32_t mirror = 0;  // -1 for an own phase, else the id of the mirrored one
  std::vector<TAniFrame> sequence;
  int32_t nFrames = 0;
  int32_t isStatic = 0;  // 1 with exactly one frame
  int32_t composed = 0;
  int32_t blendMode = 0;  // 0 none, 1 motion blend, 2 transitions
  int32_t backFrame = 0;

  // Lines id "-" name ":" frames ";" options up to the end keyword, e.g.
  // 0-walk:1,2,3(10),4[5];(8),[2],LOOP or 1-walkLeft:;MIRROR:0. Raises
  // "TAniPhase.LoadFromStream - animation id error:" + line for an id
  // outside 0..65535 and "Source animation for duplicate/mirror animation
  // not defined!" for a mirror of a missing phase.
  static TAniPhaseArray LoadFromStream(TStream& stream, const std::string& endKeyword);
  // Every field copied, with copies of the frames.
  static TAniPhaseRef Duplicate(const TAniPhase& phase);
};

class TSpriteFrameFromSheet;
using TSpriteFrameFromSheetRef = std::shared_ptr<TSpriteFrameFromSheet>;
using TSpriteList = std::vector<TSpriteFrameFromSheetRef>;

class TObjectData;
using TObjectDataRef = std::shared_ptr<TObjectData>;
using TObjectDataList = std::vector<TObjectDataRef>;

class TObjectData : public TObject {
 public:
  TParameterArray BP;   // base parameters
  TParameterArray SGP;  // static game parameters
  TParameterArray DGP;  // dynamic game parameters
  TAniPhaseArray ANI;
  std::shared_ptr<TSpriteList> SpriteFramesFromSheet;  // null: no sprite sheet
  std::shared_ptr<TObjectDataList> Data;               // nested blocks (bracket format)

  // The first value of that name in BP, then SGP, then DGP. None: with raise
  // 1 the error "TObjectData/GetParameter name:" + name + " not found!",
  // else "null".
  std::string GetParameter(const std::string& name, int32_t raise) const;
};

class TComposedData : public TObject {
 public:
  TParameterArray BP, SGP, DGP;
  TAniPhaseArray ANI;
  TObjectDataList od;           // components in the order of readOD (null: none found)
  std::vector<int32_t> readOD;  // component ids as read
};
using TComposedDataRef = std::shared_ptr<TComposedData>;

// Objects and composites as the readers return them.
using TDataList = std::vector<TObjectRef>;
using TDataListRef = std::shared_ptr<TDataList>;

// Never set: with 1 the readers write a dump of what they read into
// DebugFilesFolder.
extern int32_t DataFileDebugDump;
extern std::string DebugFilesFolder;

// Reads a keyword-format file (through LoadStreamResource, so embedded files
// too) and appends its plain objects in file order, then its composites with
// their components resolved by "id". A new list when list is null.
TDataListRef ReadObjectDataFile(const std::string& path, TDataListRef list);
TDataListRef ReadObjectData(TStream& stream, const std::string& path, TDataListRef list);
// Reads a bracket-format file: one TObjectData per top-level block.
TDataListRef LoadDataFile(const std::string& path, TDataListRef list);
TDataListRef LoadData(TStream& stream, const std::string& path, TDataListRef list);
// One bracket block; firstLine is what followed "<DATA" on its line, without
// blanks. Blocks nest at most 256 deep ("F:ParseDataBlock nesting too deep!").
TObjectDataRef ParseDataBlock(TStream& stream, const std::string& firstLine, int32_t depth = 0);
// name:value split at the first ":"; without one the text is the name.
TParameterValueRef ParseParameterValue(const std::string& text);

// ---- line reading shared by the block readers ----
// The next line; false at the end of the stream.
bool ReadDataLine(TStream& stream, std::string& line);
// Lines joined while the text ends with "," (and ";" when asked) or is
// empty. False when the stream ended before any text.
bool ReadJoinedText(TStream& stream, std::string& text, bool semicolonJoins);
