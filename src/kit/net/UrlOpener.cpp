/*
 * Hands addresses to the desktop's browser and prepares their text. A caller passes an address
 * through safeBrowserUrl first and then gives the result to UrlOpener::current().open, because
 * open checks nothing itself. The back end sits in one shared slot, filled on first use. The
 * desktop back end also keeps a process-wide list of the children it started and reaps the
 * finished ones at its next open, so no call waits for a browser. Neither the slot nor the list is
 * locked.
 */
#include "kit/net/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>

#include "kit/net/HttpClient.h"

extern char** environ;

namespace kit::net {

namespace {

std::shared_ptr<UrlOpener>& slot() {
  static std::shared_ptr<UrlOpener> opener;
  return opener;
}

std::shared_ptr<UrlOpener> fromEnvironment() {
  const char* choice = std::getenv("HELIX_URL_OPENER");
  if (choice && std::strcmp(choice, "record") == 0) return std::make_shared<RecordingUrlOpener>();
  return std::make_shared<DesktopUrlOpener>();
}

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Takes a digit isHex accepted. Setting bit 0x20 turns A-F into a-f, so 'B' is read as 'b' and
// gives 1 + 10 = 11.
int hexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '~';
}

// Query and fragment: the characters with a meaning there and valid escapes
// stay; every other byte is encoded.
std::string encodeQueryPart(const std::string& part) {
  static const char* const kept = "!$&'()*+,;=:@/?";
  std::string out;
  for (size_t i = 0; i < part.size(); ++i) {
    const auto c = static_cast<unsigned char>(part[i]);
    // A "%" is kept only with two hex digits behind it, so text already encoded is not encoded
    // twice: "%20" stays, while "5%" becomes "5%25".
    const bool validEscape = c == '%' && i + 2 < part.size() && isHex(part[i + 1]) && isHex(part[i + 2]);
    // strchr also finds the string's closing zero, so without the test for 0 a zero byte would
    // pass as a kept character.
    if (isUnreserved(c) || (c != 0 && std::strchr(kept, c)) || validEscape) {
      out += static_cast<char>(c);
    } else {
      static const char* const digits = "0123456789ABCDEF";
      out += '%';
      out += digits[c >> 4];
      out += digits[c & 15];
    }
  }
  return out;
}

// The openers started and not yet reaped; only these are waited for, so
// that other children of the process keep their exit statuses.
std::vector<pid_t>& started() {
  static std::vector<pid_t> pids;
  return pids;
}

void reapFinished() {
  std::erase_if(started(), [](pid_t pid) {
    int status = 0;
    // 0 means the child still runs and stays listed. Its pid (reaped just now) or -1 (nothing to
    // wait for) removes it, since the system may give a reaped pid to another process.
    return waitpid(pid, &status, WNOHANG) != 0;
  });
}

}  // namespace

UrlOpener& UrlOpener::current() {
  auto& opener = slot();
  if (!opener) opener = fromEnvironment();
  return *opener;
}

// Lets go of the old back end, so a reference from an earlier current() is good afterwards only if
// someone else still owns that opener.
void UrlOpener::setCurrent(std::shared_ptr<UrlOpener> opener) { slot() = std::move(opener); }

bool DesktopUrlOpener::open(const std::string& url) {
  reapFinished();
  char program[] = "xdg-open";
  // The argument vector takes writable strings, hence this copy of the constant address.
  std::string argument = url;
  char* argv[] = {program, argument.data(), nullptr};
  pid_t pid = 0;
  // 0 says that the child was created, not that a browser appeared.
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
  started().push_back(pid);
  return true;
}

std::optional<std::string> safeBrowserUrl(const std::string& url, std::string* why) {
  const auto refuse = [&](const char* reason) -> std::optional<std::string> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (!isHttpUrl(url)) return refuse("not an http or https address");
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return refuse("control character in the address");
  // The query runs to the end: a "#" in it is text (the game's share links
  // carry user text there), so it is encoded like any other byte.
  const size_t rest = url.find("://") + 3;
  const size_t query = url.find('?', rest);
  std::string out =
      url.substr(0, rest) + encodeQueryPart(url.substr(rest, query == std::string::npos ? query : query - rest));
  if (query != std::string::npos) out += "?" + encodeQueryPart(url.substr(query + 1));
  return out;
}

// Meant for one value, not a whole address: "%" and "/" are encoded too, so "a%20" becomes
// "a%2520".
std::string percentEncode(const std::string& text) {
  static const char* const digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (isUnreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += digits[c >> 4];
      out += digits[c & 15];
    }
  }
  return out;
}

std::string percentDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && isHex(text[i + 1]) && isHex(text[i + 2])) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      // Skips the two digits just used. Decoded text is not looked at again, so "%2541" gives
      // "%41" and not "A".
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace kit::net
