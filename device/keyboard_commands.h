// The keyboard's command set. Every operation is synchronous and returns a result
// code: 1 done, 0 no keyboard or the wait failed, -1 refused by the device
// service, -2 no matching answer, -102 / -103 error status 0xFF / 0xFE,
// -201 key-map page above 2.
#pragma once
#include <cstdint>

namespace tavrel::device {

enum CommandResult : int {
  kDone = 1,
  kNoKeyboard = 0,
  kRefused = -1,
  kNoAnswer = -2,
  kStatusFF = -102,
  kStatusFE = -103,
  kBadPage = -201,
};

class KeyboardCommands {
 public:
  virtual ~KeyboardCommands() = default;
  virtual int Begin() = 0;
  virtual int End() = 0;
  virtual int ReadSettings(uint8_t* settings48) = 0;
  virtual int WriteSettings(const uint8_t* settings48) = 0;
  virtual int ReadLighting(uint8_t* destination56, int length, int offset) = 0;
  virtual int WriteLighting(const uint8_t* data, int length, int offset) = 0;
  virtual int ReadKeyMap(uint8_t* destination512, int page) = 0;
  virtual int WriteKeyMap(const uint8_t* source512, int page) = 0;
  virtual int ReadMacroArea(uint8_t* destination, int count) = 0;
  virtual int WriteMacroArea(const uint8_t* source, int count) = 0;
  virtual int ReadDefaultKeyMap(uint8_t* destination512) = 0;
  virtual int ReadUserSets(uint8_t* destination56, int length, int offset, int profile) = 0;
  // The page written is the panel profile (the profile whose lighting is shown).
  virtual int WriteUserSets(const uint8_t* data, int length, int offset) = 0;
};

}  // namespace tavrel::device
