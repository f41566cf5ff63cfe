#include "kit/SharedObject.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <map>

#include "kit/DataFolder.h"
#include "kit/SavedValueCodec.h"
#include "kit/system/FileLimits.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace kit {

namespace fs = std::filesystem;

HELIX_DEFINE_CLASS(SharedObject, "kit.SharedObject", runtime::Object) {
  c.field("data", &SharedObject::data)
      .method("flush", &SharedObject::flush)
      .method("clear", &SharedObject::clear)
      .staticMethod("getLocal", &SharedObject::getLocal)
      .staticProperty("FLUSHED", [] { return FLUSHED; })
      .staticProperty("PENDING", [] { return PENDING; });
}

std::function<void(const fs::path&)> SharedObject::beforeCommit;

namespace {

struct Storage {
  std::string company = "Quorvel";
  std::string file = "Dizov_Orodeviz_4_32";
  fs::path root;
  std::map<std::string, std::shared_ptr<SharedObject>> objects;
};

Storage& storage() {
  static Storage s;
  return s;
}

std::string quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

std::string errnoText(int error) { return std::strerror(error); }

// Throws `what` followed by the text of the current errno, read before
// anything else can change it.
[[noreturn]] void throwErrno(const char* what, const fs::path& path) {
  const int error = errno;
  runtime::throwText(std::string(what) + " " + quoted(path) + ": " + errnoText(error));
}

// A file descriptor closed on every path out of the scope that owns it.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now and gives close's own result (0, or -1 with errno set).
  int close() {
    int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Reads a whole regular file. Opened without blocking and checked with
// fstat, so a pipe, device or folder of that name is refused instead of
// read (a pipe would block the game for ever). False when there is no such
// file; a text error when it cannot be read.
bool readRegularFile(const fs::path& path, std::vector<uint8_t>& bytes, struct stat& info) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid() && errno == ENOENT) return false;
  if (!fd.valid() || ::fstat(fd.get(), &info) != 0) {
    const int error = errno;
    runtime::throwText(errnoText(error));
  }
  if (!S_ISREG(info.st_mode)) runtime::throwText(std::string("it is ") + kindOf(info.st_mode) + ", not a save file");
  // Refused unread, so it stays where it is: too large to be this game's
  // save, it may still be someone's data.
  const auto& limit = file_limits::SAVED_DATA;
  if (static_cast<uint64_t>(info.st_size) > limit.maxBytes)
    runtime::throwText("it is " + std::to_string(info.st_size) + " bytes, more than the " +
                       std::to_string(limit.maxBytes) + " bytes a save file of the game may have");
  bytes.assign(static_cast<size_t>(info.st_size), 0);
  size_t done = 0;
  for (;;) {
    if (done == bytes.size()) bytes.resize(bytes.size() + 4096);
    ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      runtime::throwText(errnoText(error));
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
  return true;
}

// A name for a new temp file of the save at `path`, unique to this process
// and one random 64-bit value: "<name>.sol.tmp.<pid>.<16 hex digits>".
fs::path tempNameFor(const fs::path& path) {
  uint64_t random = 0;
  if (::getrandom(&random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
    static uint64_t counter = 0;
    random = (static_cast<uint64_t>(::time(nullptr)) << 20) ^ ++counter ^ reinterpret_cast<uintptr_t>(&random);
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(random));
  return fs::path(path).concat(".tmp." + std::to_string(::getpid()) + "." + hex);
}

// The process id of a temp file name made by tempNameFor for `fileName`, or
// 0 when the name is not one of them.
pid_t tempOwner(const std::string& entry, const std::string& fileName) {
  const std::string prefix = fileName + ".tmp.";
  if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0) return 0;
  const std::string rest = entry.substr(prefix.size());
  const size_t dot = rest.find('.');
  if (dot == std::string::npos || dot == 0 || dot > 9 || rest.size() - dot - 1 != 16) return 0;
  for (size_t i = 0; i < dot; ++i)
    if (rest[i] < '0' || rest[i] > '9') return 0;
  for (size_t i = dot + 1; i < rest.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(rest[i])) || std::isupper(static_cast<unsigned char>(rest[i])))
      return 0;
  return static_cast<pid_t>(std::stol(rest.substr(0, dot)));
}

// Removes the temp files of the save at `path` whose process is gone: what
// a save that was killed left. Those of another running process (another
// copy of the game saving the same object) are in use and stay; one of this
// process is never in use between saves (each save removes its own on every
// path), so it was left by an earlier process of the same id.
void removeStaleTemps(const fs::path& folder, const fs::path& path) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const std::string fileName = path.filename().string();
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t owner = tempOwner(entry->d_name, fileName);
    if (owner <= 0) continue;
    if (owner != ::getpid() && (::kill(owner, 0) == 0 || errno != ESRCH)) continue;
    if (::unlinkat(::dirfd(dir), entry->d_name, 0) != 0 && errno != ENOENT) {
      const int error = errno;
      runtime::trace("Could not remove the stale temp file " + quoted(folder / entry->d_name) + ": " +
                     errnoText(error));
    }
  }
  ::closedir(dir);
}

// Renames without replacing anything that exists; false with errno EEXIST
// when the new name is taken.
bool renameNoReplace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without RENAME_NOREPLACE: a hard link fails on a taken name too.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

// What the test hook threw, carried past the conversion of every other
// failure into a text error: it stands for a save cut short.
struct CutShort {
  std::exception_ptr error;
};

void syncFolder(const fs::path& folder) {
  Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) throwErrno("Could not open the folder to make the save durable:", folder);
  // Some file systems cannot sync a folder at all (EINVAL): nothing more to do there.
  if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != EROFS)
    throwErrno("Could not make the save durable in", folder);
}

}  // namespace

void SharedObject::checkName(const std::string& name) {
  if (name.empty()) runtime::throwText("Saved data needs a name");
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
    runtime::throwText("Saved data name may not hold a path separator: " + name);
  if (name.find("..") != std::string::npos) runtime::throwText("Saved data name may not hold \"..\": " + name);
  for (unsigned char ch : name) {
    if (ch < 0x20 || ch == 0x7F) runtime::throwText("Saved data name may not hold a control character");
  }
}

void SharedObject::setApplication(const std::string& company, const std::string& file) {
  checkName(company);
  checkName(file);
  storage().company = company;
  storage().file = file;
}

void SharedObject::setStorageRoot(const fs::path& root) { storage().root = root; }

fs::path SharedObject::storageFolder() {
  const Storage& s = storage();
  fs::path root = s.root.empty() ? userDataFolder() : s.root;
  return root / s.company / s.file;
}

fs::path SharedObject::filePath() const { return storageFolder() / (name_ + ".sol"); }

std::shared_ptr<SharedObject> SharedObject::getLocal(const std::string& name, const std::string&, bool) {
  checkName(name);
  auto& objects = storage().objects;
  auto found = objects.find(name);
  if (found != objects.end()) return found->second;
  auto object = std::make_shared<SharedObject>(name);
  object->load();
  objects[name] = object;
  return object;
}

void SharedObject::load() {
  fs::path path;
  std::vector<uint8_t> bytes;
  struct stat info {};
  try {
    path = filePath();
    if (!readRegularFile(path, bytes, info)) return;  // nothing saved yet
  } catch (const std::exception& e) {
    // Not read at all: it may be intact, so it stays where it is.
    loadState_ = LoadState::Unreadable;
    loadError_ = "Could not read saved data " + quoted(path) + ": " + e.what();
    runtime::trace(loadError_);
    return;
  }
  try {
    runtime::Dynamic value = decodeSavedValue(bytes);
    if (!value.isStringMap()) runtime::throwText("the file holds no saved fields");
    data = value;
    loadState_ = LoadState::Read;
  } catch (const std::exception& e) {
    // A save of a newer game is intact for that game: not damaged.
    const bool newer = savedDataVersion(bytes) > SAVED_DATA_VERSION;
    loadState_ = newer ? LoadState::Unreadable : LoadState::Damaged;
    damagedDevice_ = info.st_dev;
    damagedInode_ = info.st_ino;
    loadError_ = "Could not read saved data " + quoted(path) + ": " + e.what();
    runtime::trace(loadError_);
  }
}

// A file this object could not read may be intact: nothing replaces it
// until it is gone (or readable, in a later run).
void SharedObject::checkNothingUnreadIsReplaced(const char* doing) {
  const fs::path path = filePath();
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    const int error = errno;
    if (error == ENOENT) {
      if (loadState_ == LoadState::Unreadable) loadState_ = LoadState::Nothing;
      return;
    }
    runtime::throwText(std::string("Could not ") + doing + " " + quoted(path) + ": " + errnoText(error));
  }
  if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode))
    runtime::throwText(std::string("Could not ") + doing + " " + quoted(path) + ": it is " + kindOf(info.st_mode) +
                       ", left as it is");
  if (loadState_ == LoadState::Unreadable)
    runtime::throwText(std::string("Could not ") + doing + " " + quoted(path) +
                       ": the saved data there could not be read and is kept (" + loadError_ + ")");
}

// Keeps the damaged file that load() read under a new ".bad" name that no
// earlier one has, so that a second damaged file does not replace the first.
void SharedObject::setDamagedFileAside() {
  const fs::path path = filePath();
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<unsigned long long>(info.st_dev) != damagedDevice_ ||
      static_cast<unsigned long long>(info.st_ino) != damagedInode_) {
    // The damaged file is gone or was replaced since it was read: nothing to keep.
    loadState_ = LoadState::Nothing;
    return;
  }
  for (unsigned long n = 1;; ++n) {
    fs::path aside = fs::path(path).concat(n == 1 ? std::string(".bad") : ".bad-" + std::to_string(n));
    if (renameNoReplace(path, aside)) {
      runtime::trace("Kept the damaged saved data as " + quoted(aside));
      loadState_ = LoadState::Nothing;
      return;
    }
    if (errno != EEXIST) throwErrno("Could not keep aside the damaged save", path);
  }
}

// Writes the bytes to a new temp file, makes sure they reached the disk and
// renames it over the save; the temp file never outlives a failure.
void SharedObject::writeFile(const std::vector<uint8_t>& bytes) {
  const fs::path folder = storageFolder();
  const fs::path path = filePath();
  fs::path temp;
  int opened;
  for (;;) {
    temp = tempNameFor(path);
    opened = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (opened >= 0) break;
    if (errno != EEXIST) throwErrno("Could not write", temp);
  }
  Fd fd(opened);
  struct RemoveUnlessCommitted {
    const fs::path& temp;
    bool committed = false;
    ~RemoveUnlessCommitted() {
      if (!committed) ::unlink(temp.c_str());
    }
  } guard{temp};
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;
    if (n <= 0) throwErrno("Could not write", temp);
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd.get()) != 0 || fd.close() != 0) throwErrno("Could not write", temp);
  if (beforeCommit) {
    try {
      beforeCommit(temp);
    } catch (...) {
      throw CutShort{std::current_exception()};
    }
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) throwErrno("Could not replace", path);
  guard.committed = true;
  syncFolder(folder);
}

int SharedObject::flush(int) {
  try {
    if (!data.isStringMap()) runtime::throwText("Saved data " + name_ + " must be a map of fields to be saved");
    std::vector<uint8_t> bytes = encodeSavedValue(data);
    const fs::path folder = storageFolder();
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) runtime::throwText("Could not create " + quoted(folder) + ": " + error.message());
    checkNothingUnreadIsReplaced("save");
    if (loadState_ == LoadState::Damaged) setDamagedFileAside();
    removeStaleTemps(folder, filePath());
    writeFile(bytes);
    loadState_ = LoadState::Read;
    return FLUSHED;
  } catch (const CutShort& cut) {
    std::rethrow_exception(cut.error);
  } catch (const runtime::Error&) {
    throw;
  } catch (const std::exception& e) {
    runtime::throwText("Could not save " + name_ + ": " + e.what());
  }
}

void SharedObject::clear() {
  data = runtime::Dynamic::stringMap();
  try {
    checkNothingUnreadIsReplaced("clear");
    if (loadState_ == LoadState::Damaged) setDamagedFileAside();
    const fs::path path = filePath();
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) throwErrno("Could not remove", path);
    loadState_ = LoadState::Nothing;
  } catch (const runtime::Error&) {
    throw;
  } catch (const std::exception& e) {
    runtime::throwText("Could not clear " + name_ + ": " + e.what());
  }
}

void SharedObject::resetStatics() { storage().objects.clear(); }

void SharedObject::restart() {
  auto& objects = storage().objects;
  for (auto at = objects.begin(); at != objects.end();) {
    try {
      at->second->flush();
      at = objects.erase(at);
    } catch (const std::exception& e) {
      runtime::trace("Could not save " + at->first + " before the restart: " + e.what());
      ++at;
    }
  }
}

}  // namespace kit
