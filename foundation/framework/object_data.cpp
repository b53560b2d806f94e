/*
 * Parses two text formats into shared object lists. Every block reader takes its lines from the
 * one stream up to its end keyword, so its caller carries on with the line after it.
 * ReadObjectData gathers components and composites first and links them once the stream is read,
 * which lets a composite precede its components. LoadData passes each top-level block to
 * ParseDataBlock, which calls itself for nested ones. Both formats share the parameter and
 * animation readers.
 */
#include "foundation/framework/object_data.h"

#include <algorithm>
#include <map>

#include "foundation/framework/object_data_dump.h"
#include "foundation/framework/sprite_sheet.h"
#include "foundation/resources.h"
#include "foundation/text_format.h"
#include "foundation/text_lines.h"
#include "platform/runtime_error.h"

int32_t DataFileDebugDump = 0;
std::string DebugFilesFolder = "debug/";

namespace {

// A phase id is used directly as an index, so this limit also bounds the array to 65536 entries,
// however large the id in the file.
constexpr int32_t kMaxPhaseId = 65535;
// Bounds the recursion of ParseDataBlock, and with it the call stack. A top-level block has depth
// 0, so depth 256 still passes and 257 raises.
constexpr int32_t kMaxBlockDepth = 256;

// Empty parts are kept: "1,,2" gives "1", "" and "2", and an empty text gives one empty part.
// Callers that want no parts for an empty text test for that first.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    if (end == std::string::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

bool EndsWith(const std::string& text, char c) {
  return !text.empty() && text.back() == c;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  // compare clamps the length to the text, so a text shorter than the prefix simply differs.
  return text.compare(0, prefix.size(), prefix) == 0;
}

std::string WithoutBlanks(std::string text) {
  // Removes the space character only; tabs stay.
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

// The text after the first `open` up to the first `close` (or the end).
std::string Between(const std::string& text, char open, char close) {
  const size_t a = text.find(open);
  if (a == std::string::npos) return {};
  const size_t b = text.find(close, a + 1);
  // For "3(10)" a is 1 and b is 4, so two characters from index 2 are taken: "10".
  return text.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
}

int32_t NumberAfterColon(const std::string& text) {
  return TextToInt(RightOf(text, ":"));
}

// The sprite sheet's cell size: the object's "framesize_X".
int32_t CellSize(const TObjectData& object) {
  // Evaluated when the sprite sheet block opens, so framesize_X must stand before that block in
  // the file.
  return TextToInt(object.GetParameter("framesize_X", 0));
}

// A parameter, animation or sprite block of an object, when the line opens
// one (keyword-format names). True when the line was such a block.
bool ReadKeywordBlock(TStream& stream, const std::string& line, TParameterArray& BP,
                      TParameterArray& SGP, TParameterArray& DGP, TAniPhaseArray& ANI) {
  // Each block is assigned, not appended: a second block of the same kind replaces what the first
  // one read.
  if (line == "BASE_PARAMETERS") {
    BP = TParameterValue::LoadFromStream(stream, "END_BASE_PARAMETERS");
  } else if (line == "STATIC_GAME_PARAMETERS") {
    SGP = TParameterValue::LoadFromStream(stream, "END_STATIC_GAME_PARAMETERS");
  } else if (line == "DYNAMIC_GAME_PARAMETERS") {
    DGP = TParameterValue::LoadFromStream(stream, "END_DYNAMIC_GAME_PARAMETERS");
  } else if (line == "ANIMATIONS") {
    ANI = TAniPhase::LoadFromStream(stream, "END_ANIMATIONS");
  } else {
    return false;
  }
  return true;
}

TObjectDataRef ReadObjectBlock(TStream& stream) {
  auto object = std::make_shared<TObjectData>();
  std::string line;
  while (ReadDataLine(stream, line) && line != "END_OBJECT") {
    if (ReadKeywordBlock(stream, line, object->BP, object->SGP, object->DGP, object->ANI)) continue;
    if (line == "SPRITE_SHEET") {
      object->SpriteFramesFromSheet =
          TSpriteFrameFromSheet::LoadFromStream(stream, "END_SPRITE_SHEET", CellSize(*object));
    } else if (line == "SPRITE_SHEET_PARAMETERS") {
      // Works on the frames read so far, so the sheet block has to come before its parameters. A
      // sheet block that follows replaces the frames.
      TSpriteFrameFromSheet::LoadParametersFromStream(stream, "END_SPRITE_SHEET_PARAMETERS",
                                                      object->SpriteFramesFromSheet);
    }
  }
  return object;
}

TComposedDataRef ReadComposedBlock(TStream& stream) {
  auto composed = std::make_shared<TComposedData>();
  std::string line;
  while (ReadDataLine(stream, line) && line != "END_COMPOSED") {
    if (ReadKeywordBlock(stream, line, composed->BP, composed->SGP, composed->DGP, composed->ANI)) {
      continue;
    }
    // "comps:3,5" stores the ids 3 and 5 and makes two null places in od, which ReadObjectData
    // fills by the same index. A second such line starts over.
    if (LeftOf(line, ":") == "comps") {
      composed->readOD.clear();
      for (const std::string& id : Split(RightOf(line, ":"), ',')) {
        composed->readOD.push_back(TextToInt(id));
      }
      composed->od.assign(composed->readOD.size(), nullptr);
    }
  }
  return composed;
}

// Brackets on the frame win over the phase's defaults. With defaults 8 and 2, "3(10)" gets length
// 10 and transition 2, while "4[5]" gets length 8 and transition 5.
TAniFrame ParseFrame(const std::string& text, int32_t defaultLength, int32_t defaultTransLength) {
  TAniFrame frame;
  frame.frame = TextToInt(text);
  frame.length =
      text.find('(') != std::string::npos ? TextToInt(Between(text, '(', ')')) : defaultLength;
  frame.transLength =
      text.find('[') != std::string::npos ? TextToInt(Between(text, '[', ']')) : defaultTransLength;
  return frame;
}

// Cuts the line at its first "-", the first ":" and the first ";" after that, then stores the
// phase under its id. "0-walk:1,2;(8),LOOP" becomes phase 0 named walk with two frames of length 8
// that loops. The options are read before the frames because they carry the frame defaults.
void ParseAnimationLine(const std::string& line, TAniPhaseArray& phases) {
  const size_t dash = line.find('-');
  const int32_t id = TextToInt(line.substr(0, dash));
  if (id < 0 || id > kMaxPhaseId)
    RuntimeError("TAniPhase.LoadFromStream - animation id error:" + line);
  const size_t colon = line.find(':');
  const size_t nameStart = dash == std::string::npos ? line.size() : dash + 1;
  // The unsigned difference would wrap if the colon stood before nameStart, so that case yields an
  // empty name, as does "1-:2", where the two are equal.
  const std::string name = colon == std::string::npos ? line.substr(nameStart)
                           : colon > nameStart        ? line.substr(nameStart, colon - nameStart)
                                                      : std::string();
  const std::string afterColon =
      colon == std::string::npos ? std::string() : line.substr(colon + 1);
  const size_t semicolon = afterColon.find(';');
  const std::string frames = afterColon.substr(0, semicolon);
  const std::string options =
      semicolon == std::string::npos ? std::string() : afterColon.substr(semicolon + 1);

  int32_t defaultLength = 0, defaultTransLength = 0, loop = 0, mirror = -1, composed = 0;
  int32_t blendMode = 0, backFrame = -1;
  if (!options.empty()) {
    // LOOP must match the whole option, so a blank beside it prevents the match; the other words
    // are found anywhere in the option. The tests are independent, so "(8)[2]" sets both defaults
    // at once.
    for (const std::string& option : Split(options, ',')) {
      if (option.find('(') != std::string::npos)
        defaultLength = TextToInt(Between(option, '(', ')'));
      if (option.find('[') != std::string::npos) {
        defaultTransLength = TextToInt(Between(option, '[', ']'));
      }
      if (option == "LOOP") loop = 1;
      if (option.find("MIRROR") != std::string::npos) mirror = NumberAfterColon(option);
      if (option.find("COMPOSED") != std::string::npos) composed = NumberAfterColon(option);
      if (option.find("BACKFRAME") != std::string::npos) backFrame = NumberAfterColon(option);
      if (option.find("MOTIONBLEND") != std::string::npos) blendMode = 1;
    }
  }
  // Only ever grows, so ids may come in any order and the gaps hold null.
  if (static_cast<int32_t>(phases.size()) < id + 1) phases.resize(static_cast<size_t>(id) + 1);

  // -1 means no mirror. Otherwise the source must already have been read, since a later phase is
  // still a null entry or past the end.
  if (mirror != -1) {
    if (mirror < 0 || mirror >= static_cast<int32_t>(phases.size()) ||
        !phases[static_cast<size_t>(mirror)]) {
      RuntimeError("Source animation for duplicate/mirror animation not defined!");
    }
    const TAniPhase& source = *phases[static_cast<size_t>(mirror)];
    // The copy keeps the source's frames, loop and blend settings; frames and other options on the
    // mirror's own line are ignored. A mirror of a mirror records the phase it names, not the
    // first one in the chain.
    TAniPhaseRef copy = TAniPhase::Duplicate(source);
    copy->id = id;
    copy->name = name;
    copy->mirror = source.id;
    phases[static_cast<size_t>(id)] = copy;
    return;
  }
  auto phase = std::make_shared<TAniPhase>();
  phase->id = id;
  phase->name = name;
  phase->mirror = -1;
  phase->loop = loop;
  phase->composed = composed;
  phase->blendMode = blendMode;
  phase->backFrame = backFrame;
  if (!frames.empty()) {
    for (const std::string& text : Split(frames, ',')) {
      phase->sequence.push_back(ParseFrame(text, defaultLength, defaultTransLength));
    }
  }
  phase->nFrames = static_cast<int32_t>(phase->sequence.size());
  phase->isStatic = phase->nFrames == 1 ? 1 : 0;
  // An explicit motion blend takes precedence. Otherwise a single frame with a positive
  // transition, its own or the default, is enough for mode 2.
  if (phase->blendMode != 1) {
    for (const TAniFrame& f : phase->sequence) {
      if (f.transLength > 0) phase->blendMode = 2;
    }
  }
  // A later line with the same id replaces the earlier phase.
  phases[static_cast<size_t>(id)] = phase;
}

}  // namespace

// ------------------------------------------------------------ line reading

bool ReadDataLine(TStream& stream, std::string& line) {
  if (stream.Eof() || stream.Failed()) return false;
  line = stream.ReadLine();
  return true;
}

// Tests the joined text and not the last line, so "1,2," followed by a blank line and "3" gives
// "1,2,3". The last entry of a block must not end in a joining character, or the end keyword is
// glued to it and no longer matches.
bool ReadJoinedText(TStream& stream, std::string& text, bool semicolonJoins) {
  text.clear();
  std::string line;
  while (ReadDataLine(stream, line)) {
    text += line;
    if (text.empty() || EndsWith(text, ',') || (semicolonJoins && EndsWith(text, ';'))) continue;
    return true;
  }
  // The file ended: a text continued by a trailing comma is still kept.
  return !text.empty();
}

// --------------------------------------------------------------- parameters

TParameterValue& TParameterValue::Make(const std::string& newName, const std::string& newValue) {
  name = newName;
  value = newValue;
  return *this;
}

TParameterValueRef TParameterValue::Copy(const TParameterValue& parameter) {
  auto copy = std::make_shared<TParameterValue>();
  copy->Make(parameter.name, parameter.value);
  return copy;
}

TParameterArray TParameterValue::LoadFromStream(TStream& stream, const std::string& endKeyword) {
  TParameterArray parameters;
  std::string text;
  while (ReadJoinedText(stream, text, true) && text != endKeyword) {
    parameters.push_back(ParseParameterValue(text));
  }
  return parameters;
}

TParameterValueRef ParseParameterValue(const std::string& text) {
  auto parameter = std::make_shared<TParameterValue>();
  parameter->Make(LeftOf(text, ":"), RightOf(text, ":"));
  return parameter;
}

// --------------------------------------------------------------- animations

TAniPhaseArray TAniPhase::LoadFromStream(TStream& stream, const std::string& endKeyword) {
  TAniPhaseArray phases;
  std::string text;
  // Semicolons do not join here, because a phase may end in one with no options after it, as in
  // "0-walk:1,2;".
  while (ReadJoinedText(stream, text, false) && text != endKeyword)
    ParseAnimationLine(text, phases);
  return phases;
}

TAniPhaseRef TAniPhase::Duplicate(const TAniPhase& phase) {
  return std::make_shared<TAniPhase>(phase);
}

// ------------------------------------------------------------------ objects

std::string TObjectData::GetParameter(const std::string& name, int32_t raise) const {
  for (const TParameterArray* parameters : {&BP, &SGP, &DGP}) {
    for (const auto& p : *parameters) {
      if (p && p->name == name) return p->value;
    }
  }
  if (raise == 1) RuntimeError("TObjectData/GetParameter name:" + name + " not found!");
  // The text "null" stands for a missing parameter, so a stored value "null" looks the same to
  // callers that pass raise 0.
  return "null";
}

TDataListRef ReadObjectDataFile(const std::string& path, TDataListRef list) {
  TStreamRef stream = LoadStreamResource(path);
  // The caller's list itself is extended; only a null list is replaced by a new one, so callers
  // need the returned reference.
  list = ReadObjectData(*stream, path, std::move(list));
  stream->Close();
  return list;
}

TDataListRef ReadObjectData(TStream& stream, const std::string& path, TDataListRef list) {
  if (!list) list = std::make_shared<TDataList>();
  TObjectDataList components;
  std::vector<TComposedDataRef> composites;
  std::string line;
  while (ReadDataLine(stream, line)) {
    if (line == "OBJECT") {
      TObjectDataRef object = ReadObjectBlock(stream);
      // An object with a compID is a component. It stays out of the list and is reached only
      // through the od of the composites that name it.
      if (object->GetParameter("compID", 0) == "null") {
        list->push_back(object);
      } else {
        components.push_back(object);
      }
    } else if (line == "COMPOSED") {
      composites.push_back(ReadComposedBlock(stream));
    }
  }
  // Each id names the first component that has it; a component may serve
  // several composites.
  std::map<int32_t, TObjectDataRef> componentOfId;
  for (const TObjectDataRef& component : components) {
    componentOfId.try_emplace(TextToInt(component->GetParameter("id", 0)), component);
  }
  for (const TComposedDataRef& composed : composites) {
    for (size_t i = 0; i < composed->readOD.size(); ++i) {
      const auto it = componentOfId.find(composed->readOD[i]);
      if (it != componentOfId.end()) composed->od[i] = it->second;
    }
    list->push_back(composed);
  }
  // The dump covers the whole list, including entries the caller passed in.
  if (DataFileDebugDump == 1) WriteObjectDataDump(path, *list, false);
  return list;
}

TDataListRef LoadDataFile(const std::string& path, TDataListRef list) {
  TStreamRef stream = LoadStreamResource(path);
  list = LoadData(*stream, path, std::move(list));
  stream->Close();
  return list;
}

TDataListRef LoadData(TStream& stream, const std::string& path, TDataListRef list) {
  if (!list) list = std::make_shared<TDataList>();
  std::string line;
  while (ReadDataLine(stream, line)) {
    // Lines outside a block are ignored. The 5 is the length of "<DATA", so "<DATA name: hero"
    // hands on "name:hero"; only this opening line loses its blanks.
    if (StartsWith(line, "<DATA"))
      list->push_back(ParseDataBlock(stream, WithoutBlanks(line.substr(5))));
  }
  if (DataFileDebugDump == 1) WriteObjectDataDump(path, *list, true);
  return list;
}

// Handles firstLine before reading on, so text after "<DATA" counts as the block's first entry and
// "<DATA DATA>" is an empty block. Returns at "DATA>" or at the end of the stream.
TObjectDataRef ParseDataBlock(TStream& stream, const std::string& firstLine, int32_t depth) {
  if (depth > kMaxBlockDepth) RuntimeError("F:ParseDataBlock nesting too deep!");
  auto object = std::make_shared<TObjectData>();
  std::string text = firstLine;
  do {
    if (text == "ANIMATIONS") {
      object->ANI = TAniPhase::LoadFromStream(stream, "END_ANIMATIONS");
    } else if (text == "<SPRITE_SHEET") {
      object->SpriteFramesFromSheet =
          TSpriteFrameFromSheet::LoadFromStream(stream, "SPRITE_SHEET>", CellSize(*object));
    } else if (text == "<SPRITE_SHEET_PARAMETERS") {
      TSpriteFrameFromSheet::LoadParametersFromStream(stream, "SPRITE_SHEET_PARAMETERS>",
                                                      object->SpriteFramesFromSheet);
    } else if (StartsWith(text, "<DATA")) {
      // Data stays null until the first nested block, so null means that there are none.
      if (!object->Data) object->Data = std::make_shared<TObjectDataList>();
      object->Data->push_back(ParseDataBlock(stream, WithoutBlanks(text.substr(5)), depth + 1));
    } else if (text == "DATA>") {
      return object;
    } else if (text.empty() || text == " " || text[0] == '\'') {
      // comments and blank lines
    } else if (text[0] == '_') {
      // The underscore marks a dynamic parameter and is dropped: "_speed:3" is stored in DGP as
      // speed with value 3.
      object->DGP.push_back(ParseParameterValue(text.substr(1)));
    } else {
      // Anything not recognised above lands here, so a misspelt keyword becomes a base parameter.
      // This format leaves SGP empty.
      object->BP.push_back(ParseParameterValue(text));
    }
  } while (ReadJoinedText(stream, text, true));
  return object;
}
