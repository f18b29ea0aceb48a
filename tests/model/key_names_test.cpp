#include "model/key_names.h"

#include <gtest/gtest.h>

#include "fake_texts.h"

namespace tavrel {
namespace {

TEST(KeyNames, NameFromTheLanguageText) {
  test::FakeTexts texts;
  texts.texts["IDS_KEYBOARD_A"] = u"A";
  texts.texts["MEDIA_CALC_17"] = u"Calculator";
  texts.texts["UNKNOWN_KEY"] = u"Key %03X";
  EXPECT_EQ(KeyName(texts, 0x01E), u"A");
  EXPECT_EQ(KeyName(texts, 0x121), u"Calculator");
  EXPECT_EQ(KeyName(texts, 0x064), u"Key 064");  // a key without a language key
  EXPECT_EQ(KeyName(texts, 0x010), u"Key 010");  // a language key whose text is empty
  texts.texts["GKEY_NAME_A"] = u"G%d";
  texts.texts["GKEY_NAME_B"] = u"G%d (bank B)";
  EXPECT_EQ(KeyName(texts, 0x205), u"G6");
  EXPECT_EQ(KeyName(texts, 0x20B), u"G3 (bank B)");
}

TEST(KeyNames, NameIsCutToTheBufferCapacity) {
  test::FakeTexts texts;
  texts.texts["MEDIA_CALC_17"] = u"Calculate";  // nine characters
  char16_t buffer[8] = {u'x', u'x', u'x', u'x', u'x', u'x', u'x', u'x'};
  KeyName(texts, 0x121, buffer, 4);
  EXPECT_EQ(std::u16string(buffer), u"Cal");
  EXPECT_EQ(buffer[4], u'x');  // nothing written past the capacity
  KeyName(texts, 0x121, buffer, 1);
  EXPECT_EQ(buffer[0], 0);
}

TEST(KeyNames, NameOfListPosition) {
  test::FakeTexts texts;
  texts.texts["IDS_KEYBOARD_RSHIFT"] = u"Right Shift";
  EXPECT_EQ(NameOfListPosition(texts, 103), u"Right Shift");
  EXPECT_EQ(NameOfListPosition(texts, 111), u"");
  EXPECT_EQ(NameOfListPosition(texts, 0x802D), u"");  // the key has no language key
}

}  // namespace
}  // namespace tavrel
