/*
 * Decodes a textual joystick binding into a short list of integers and publishes the class to
 * scripts. `fromID` takes the joystick number from the text before the first comma, then chooses
 * axis, hat or plain button by searching the whole identifier for "axis" and then "hat". Numbers
 * go through `parseInt`, which yields 0 for text without digits, so malformed identifiers still
 * produce a button. The original text is kept in `id`, and that text is what `equals` compares,
 * not the decoded list.
 */
#include "com/quorvel/input/JoystickButton.h"

#include <cctype>
#include <climits>
#include <utility>
#include <vector>

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::input {

using runtime::Dynamic;

HELIX_DEFINE_CLASS(JoystickButton, "com.quorvel.JoystickButton", runtime::Object) {
  c.constructor<>()
      .field("id", &JoystickButton::id)
      .property(
          "a",
          [](JoystickButton& b) {
            // Builds a new array on each read, so a script that edits the returned list leaves `a`
            // unchanged until it assigns the list back.
            auto list = Dynamic::array();
            for (int v : b.a) list.asArray().items.push_back(Dynamic(v));
            return list;
          },
          [](JoystickButton& b, const Dynamic& v) {
            if (!v.isArray())
              runtime::throwText("Field a of " + b.getClass().name() + " takes a list of numbers, not " +
                                 Dynamic::typeName(v.type()));
            // Decoded into a separate vector first, so `a` is replaced in one move after the last
            // item has been converted.
            std::vector<int> decoded;
            for (const auto& item : v.asArray().items) decoded.push_back(item.toInt());
            b.a = std::move(decoded);
          })
      .method("equals", &JoystickButton::equals)
      .staticMethod("fromID", &JoystickButton::fromID);
  const std::pair<const char*, int> constants[] = {{"DEVICE", DEVICE}, {"TYPE", TYPE},  {"AXIS", AXIS}, {"HAT", HAT},
                                                   {"BUTTON", BUTTON}, {"BALL", BALL},  {"UP", UP},     {"DOWN", DOWN},
                                                   {"LEFT", LEFT},     {"RIGHT", RIGHT}};
  // The init capture copies the number, because the lambda outlives both the loop and the table.
  for (const auto& [name, value] : constants) c.staticProperty(name, [v = value] { return v; });
}

namespace {

// The standard integer parse: leading spaces, an optional sign, decimal
// digits up to the first other character; 0 without digits. Saturates
// instead of overflowing (identifiers come from saved data).
int parseInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long value = 0;
  bool any = false;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    any = true;
    // Stops growing once past INT_MAX, yet the loop still consumes the remaining digits. The
    // largest value reached is 21474836479, which a long long holds, and 2147483648 stays exact so
    // that "-2147483648" gives INT_MIN.
    if (value < static_cast<long long>(INT_MAX) + 1) value = value * 10 + (text[i] - '0');
  }
  if (!any) return 0;
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

std::shared_ptr<JoystickButton> JoystickButton::fromID(const std::string& id) {
  auto button = std::make_shared<JoystickButton>();
  button->id = id;
  // Without a comma, `find` gives npos and the whole text is parsed.
  const int device = parseInt(id.substr(0, id.find(',')));
  const auto lastSpace = id.rfind(' ');
  if (const auto axis = id.find("axis"); axis != std::string::npos) {
    const int index = lastSpace == std::string::npos ? 0 : parseInt(id.substr(lastSpace + 1));
    // The sign is the character directly before "axis": "0, +axis 2" gives {0, AXIS, 2, 1}.
    // Anything other than '+' counts as -1, and testing `axis > 0` first keeps the index in range.
    const int direction = axis > 0 && id[axis - 1] == '+' ? 1 : -1;
    button->a = {device, AXIS, index, direction};
  } else if (id.find("hat") != std::string::npos) {
    // The second part when split at single spaces.
    std::string word;
    // In "1, up hat" the spaces are at 2 and 5, so the word is the two characters from 3, "up",
    // and the result is {1, HAT, 1, -1}.
    if (const auto first = id.find(' '); first != std::string::npos) {
      const auto second = id.find(' ', first + 1);
      word = id.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    }
    // An unknown word keeps both at 0, and direction 0 matches neither side.
    int component = 0, direction = 0;
    if (word == "down")
      component = 1, direction = 1;
    else if (word == "left")
      component = 0, direction = -1;
    else if (word == "right")
      component = 0, direction = 1;
    else if (word == "up")
      component = 1, direction = -1;
    button->a = {device, HAT, component, direction};
  } else {
    // The substring keeps its leading space, which `parseInt` skips: "0, 3" parses " 3" and gives
    // {0, BUTTON, 3}. Button lists have three entries, so code that reads a direction must check
    // the kind first.
    const int index = parseInt(lastSpace == std::string::npos ? id : id.substr(lastSpace));
    button->a = {device, BUTTON, index};
  }
  return button;
}

}  // namespace quorvel::input
