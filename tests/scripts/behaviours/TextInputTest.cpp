// The text field's key rule, key by key: what Escape, Enter and Backspace
// do with and without the focus, the limit compared as a number, and that
// only printable characters are appended (the arrow, Shift and function
// keys type the code 0).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/events/KeyboardEvent.h"
#include "scripts/behaviours/TextInput.h"

namespace {

using scripts::behaviours::Design_174_174_TextInput;

// Wraps a key-down event in a Dynamic, the form keyDownHandler takes. Only the character code
// varies between the tests.
runtime::Dynamic key(int charCode) {
  return runtime::Dynamic(std::make_shared<kit::KeyboardEvent>(kit::KeyboardEvent::KEY_DOWN, true, false, charCode));
}

// One row: the field's state before, the codes sent in order, and the text and focus expected once
// the last code is handled.
struct Case {
  const char* what;
  std::string text;
  bool focused;
  double limit;
  std::vector<int> codes;
  std::string textAfter;
  bool focusedAfter;
};

// The fractional row shows that the limit is not cut to a whole number: with 10 characters, 10 is
// below 10.5 and 'k' goes in, then 11 is not and 'l' is dropped.
TEST(TextInputKeys, EachKeyEditsTheTextOrTheFocusAsTheFieldStands) {
  const Case cases[] = {
      {"letters while focused", "", true, 16, {'a', 'B', '7', ' '}, "aB7 ", true},
      {"not focused: nothing", "ab", false, 16, {'c', 8}, "ab", false},
      {"a limit of 0 takes nothing", "", true, 0, {'a'}, "", true},
      {"a limit of 10.5 lets the text reach 11", "abcdefghij", true, 10.5, {'k', 'l'}, "abcdefghijk", true},
      {"at the limit a key is ignored", "abc", true, 3, {'d'}, "abc", true},
      {"Backspace takes the last character", "abc", true, 16, {8}, "ab", true},
      {"Backspace on an empty text", "", true, 16, {8, 8}, "", true},
      {"Enter ends the focus", "ab", true, 16, {13, 'c'}, "ab", false},
      {"Escape ends the focus", "ab", true, 16, {27, 'c'}, "ab", false},
      {"Escape without the focus does nothing", "ab", false, 16, {27}, "ab", false},
      {"arrow, Shift and function keys type nothing", "ab", true, 16, {0, 0, 0}, "ab", true},
      {"control and non-ASCII codes are not appended", "ab", true, 16, {9, 127, 1, 233}, "ab", true},
  };
  for (const Case& c : cases) {
    // A new field for each row, so no text or focus carries over from the row before.
    auto field = std::make_shared<Design_174_174_TextInput>();
    field->_text = c.text;
    field->_isFocus = c.focused;
    field->_maxCharacteres = c.limit;
    // The codes go to the same field, so each meets the state the last one left: after 13 ends the
    // focus, the 'c' that follows must change nothing.
    for (int code : c.codes) field->keyDownHandler(key(code));
    EXPECT_EQ(field->_text, c.textAfter) << c.what;
    EXPECT_EQ(field->_isFocus, c.focusedAfter) << c.what;
  }
}

TEST(TextInputKeys, AnEventThatIsNoKeyEventChangesNothing) {
  auto field = std::make_shared<Design_174_174_TextInput>();
  // Focused and with room to spare, the field would take a letter, so an unchanged text shows that
  // the null and the bare 65, the code of 'A', were both ignored.
  field->_isFocus = true;
  field->_maxCharacteres = 16;
  field->keyDownHandler(runtime::Dynamic());
  field->keyDownHandler(runtime::Dynamic(65));
  EXPECT_EQ(field->_text, "");
  EXPECT_TRUE(field->_isFocus);
}

}  // namespace
