// UrlOpener: opening an address in the desktop's browser, behind an
// interface so that tests record what would be opened. The desktop back end
// runs `xdg-open` with the address as its one argument (no shell); the back
// end is picked at run time: HELIX_URL_OPENER=record keeps a recorder.
//
// `safeBrowserUrl` is the one gate every address passes: http or https
// only, no control characters, and the query and fragment percent-encoded.
//
// Depends on: POSIX spawn (in the .cpp). Does not: wait for the browser.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit::net {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Opens an address that passed safeBrowserUrl; false when it could not.
  virtual bool open(const std::string& url) = 0;

  // The back end in use (made from the environment on first use).
  static UrlOpener& current();
  // Replaces the back end (tests); null goes back to the environment's.
  static void setCurrent(std::shared_ptr<UrlOpener> opener);
};

// Runs xdg-open through posix_spawnp with an argument vector.
class DesktopUrlOpener : public UrlOpener {
 public:
  bool open(const std::string& url) override;
};

// Keeps every address it is asked to open.
class RecordingUrlOpener : public UrlOpener {
 public:
  bool open(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

// The address made safe to hand to a browser, or nullopt with `why` set.
std::optional<std::string> safeBrowserUrl(const std::string& url, std::string* why = nullptr);

// Percent-encodes every byte but A-Z a-z 0-9 - _ . ~ (a blank is %20).
std::string percentEncode(const std::string& text);
// Decodes %XX escapes; a "%" not followed by two hex digits stays as it is.
std::string percentDecode(const std::string& text);

}  // namespace kit::net
