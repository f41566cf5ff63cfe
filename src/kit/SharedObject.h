// Shared objects: named stores of dynamic values that the game keeps on disk
// between runs, one "<name>.sol" file each in the application's storage
// folder (the user's data folder, then the application's company and file
// names).
//
// `getLocal(name)` gives the one shared object of that name, read from disk
// on first use; `data` is a string map whose entries are the saved fields;
// `flush()` writes it. A save never loses the previous one: the new file is
// written beside it under a name no other save uses
// ("<name>.sol.tmp.<pid>.<random>", created exclusively), flushed to disk and
// only then renamed over it; a temp file is removed on every failure, and
// those a killed process left behind are removed by the next save of the
// object.
//
// Only a regular file is read (opened without blocking, so a pipe of that
// name cannot hang the game). What goes wrong loads as nothing saved, with
// a trace, and `loadFailed()` true, in one of two ways:
// - a file that was read and failed to decode is damaged: the next save
//   keeps it aside as "<name>.sol.bad" (or "<name>.sol.bad-2", -3, …, never
//   overwriting an earlier one) before it writes;
// - a file that could not be read (no permission, not a regular file, a
//   save of a newer game) may still be intact: it stays where it is, and a
//   save over it is refused with a text error while it is there (a later
//   run reads it again).
// Every failure of a save, whatever its cause, is a text error.
//
// Names come from scripts and may come from what a player typed, so a name
// that is empty, holds a path separator, ".." or a control character is
// refused with a text error.
//
// Depends on: SavedValueCodec, DataFolder. Does not: deep-copy values (the
// callers do, through Cloner).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace kit {

class SharedObject : public runtime::Object {
  HELIX_CLASS(SharedObject)
 public:
  static constexpr int FLUSHED = 0;
  static constexpr int PENDING = 1;

  // The shared object of that name (the local path and secure flag of the
  // platform call are accepted and not used: there is one storage folder).
  static std::shared_ptr<SharedObject> getLocal(const std::string& name, const std::string& localPath = "",
                                                bool secure = false);

  // The saved fields, a string map.
  runtime::Dynamic data = runtime::Dynamic::stringMap();

  // Writes `data` to disk and gives FLUSHED; a text error when it cannot be
  // written (the previous file then stays as it was).
  int flush(int minDiskSpace = 0);
  // Empties `data` and removes the file (a damaged one is kept aside, one
  // that could not be read stays); a text error when it cannot be removed.
  void clear();

  const std::string& name() const { return name_; }
  std::filesystem::path filePath() const;
  // True when a file existed but could not be read.
  bool loadFailed() const { return loadState_ == LoadState::Damaged || loadState_ == LoadState::Unreadable; }
  // Why, when loadFailed().
  const std::string& loadError() const { return loadError_; }

  // The storage folder's application part, set at start-up from the
  // application's meta data ("company" and "file").
  static void setApplication(const std::string& company, const std::string& file);
  // Replaces the user's data folder (tests); empty restores it.
  static void setStorageRoot(const std::filesystem::path& root);
  static std::filesystem::path storageFolder();
  // Throws a text error unless the name is safe as a file name.
  static void checkName(const std::string& name);

  // Called between writing the new file and renaming it over the old one;
  // tests throw from it to simulate a save cut short (what it throws passes
  // out of flush as it is).
  static std::function<void(const std::filesystem::path& written)> beforeCommit;

  // Forgets every shared object read so far.
  static void resetStatics();
  // A game restart: writes every shared object read so far, then forgets
  // those that were written, so the next run reads them back from disk and
  // a change the game made but never flushed is not lost. One that cannot be
  // written is traced and kept as it is.
  static void restart();

  explicit SharedObject(std::string name) : name_(std::move(name)) {}

 private:
  enum class LoadState { Nothing, Read, Damaged, Unreadable };

  void load();
  void writeFile(const std::vector<uint8_t>& bytes);
  void setDamagedFileAside();
  void checkNothingUnreadIsReplaced(const char* doing);

  std::string name_;
  LoadState loadState_ = LoadState::Nothing;
  std::string loadError_;
  // The damaged file's identity, so that only that file is set aside.
  unsigned long long damagedDevice_ = 0, damagedInode_ = 0;
};

}  // namespace kit
