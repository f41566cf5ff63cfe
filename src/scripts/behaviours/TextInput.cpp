/*
 * Edits a line of text from the stage's key events, with _isFocus deciding whether a key changes
 * it. The mouse listeners switch the focus, the key handler changes the text or ends the focus,
 * and the drawing listener shows the result. Storing the text is separate: it hangs on the "enter"
 * control, not on the key handler. init makes all these connections, and the destructor undoes the
 * one with the stage.
 */
#include "scripts/behaviours/TextInput.h"

#include "com/quorvel/api/ListenerBodies.h"
#include "com/quorvel/graphics/G.h"
#include "kit/events/KeyboardEvent.h"
#include "scripts/common/MouseStates.h"
#include "scripts/screens/TextLines.h"

namespace scripts::behaviours {

namespace {

constexpr int32_t FIELD_FONT = 28;
// Character codes, compared with the event's charCode.
constexpr int BACKSPACE = 8, ENTER = 13, ESCAPE = 27;

// What the field's bitmap fonts can draw; any other code (0 for the arrow,
// Shift and function keys, control characters) would put an invisible or
// NUL character into the name.
bool printable(int code) { return code >= 32 && code <= 126; }

}  // namespace

HELIX_DEFINE_SCRIPT(Design_174_174_TextInput, quorvel::api::GameActorScript) {
  using S = Design_174_174_TextInput;
  c.attribute("text", &S::_text)
      .attribute("text X", &S::_textX)
      .attribute("text Y", &S::_textY)
      .attribute("isFocus", &S::_isFocus)
      .attribute("maxCharacteres", &S::_maxCharacteres)
      .attribute("CFont", &S::_CFont)
      .method("keyDownHandler", &S::keyDownHandler);
}

Design_174_174_TextInput::~Design_174_174_TextInput() {
  // Empty when init never ran, and calling an empty std::function throws.
  if (stopListeningToKeys_) stopListeningToKeys_();
}

void Design_174_174_TextInput::keyDownHandler(const runtime::Dynamic& event) {
  auto key = event.isObject() ? std::dynamic_pointer_cast<kit::KeyboardEvent>(event.asObject()) : nullptr;
  // Anything but a keyboard event is dropped, including the null value the listener passes when it
  // gets no argument.
  if (!key) return;
  const int code = key->charCode;
  if (_isFocus && code == ESCAPE) {
    _isFocus = false;
  } else if (code == ENTER) {
    _isFocus = false;
  } else if (_isFocus) {
    if (code == BACKSPACE) {
      // pop_back on an empty string is undefined, hence the test.
      if (!_text.empty()) _text.pop_back();
    } else if (printable(code) && _maxCharacteres > static_cast<double>(_text.size())) {
      // Room is tested before appending: with a maximum of 3, a text of 2 takes one more and a
      // text of 3 drops the key. The default maximum of 0 accepts nothing.
      _text += static_cast<char>(code);
    }
  }
}

void Design_174_174_TextInput::init() {
  // The stage keeps the handler until this script goes (see the
  // destructor); a key in between reaches a script that still lives.
  stopListeningToKeys_ = addStageKeyDownListener(bound(*this, [](Design_174_174_TextInput& field, runtime::Args args) {
    field.keyDownHandler(args.empty() ? runtime::Dynamic() : args[0]);
  }));
  // The field starts unfocused even if the attribute was given as true.
  _isFocus = false;

  addWhenDrawingListener(nullptr, drawingListener(*this, [](Design_174_174_TextInput& field, quorvel::graphics::G& g) {
                           screens::useFont(g, FIELD_FONT);
                           g.drawString(field._isFocus ? field._text + "|" : field._text, field._textX, field._textY);
                         }));
  addMouseOverActorListener(actor, bound(*this, [](Design_174_174_TextInput& field, runtime::Args args) {
                              // A press on the actor also concerns the general press listener
                              // below, which clears the focus; the field stays focused only if
                              // this assignment comes last.
                              if (mouseStateOf(args) == MOUSE_PRESSED) field._isFocus = true;
                            }));
  addMousePressedListener(bound(*this, [](Design_174_174_TextInput& field, runtime::Args) { field._isFocus = false; }));
  // The focus is not consulted, so it does not matter whether the key handler has already ended it
  // for the same key.
  addKeyStateListener("enter", bound(*this, [](Design_174_174_TextInput& field, runtime::Args args) {
                        if (!args.empty() && args[0].toBool())
                          setGameAttribute("Player Name", runtime::Dynamic(field._text));
                      }));
}

}  // namespace scripts::behaviours
