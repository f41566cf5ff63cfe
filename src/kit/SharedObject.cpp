#include "kit/SharedObject.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "kit/DataFolder.h"
#include "kit/SavedValueCodec.h"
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

// Writes the bytes to the path and makes sure they reached the disk.
void writeDurably(const fs::path& path, const std::vector<uint8_t>& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) runtime::throwText("Could not write " + quoted(path) + ": " + std::strerror(errno));
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int error = errno;
      ::close(fd);
      runtime::throwText("Could not write " + quoted(path) + ": " + std::strerror(error));
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) runtime::throwText("Could not write " + quoted(path) + ": " + std::strerror(errno));
}

void syncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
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
  fs::path path = filePath();
  std::error_code error;
  if (!fs::exists(path, error)) return;
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) runtime::throwText("cannot open the file");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    runtime::Dynamic value = decodeSavedValue(bytes);
    if (!value.isStringMap()) runtime::throwText("the file holds no saved fields");
    data = value;
  } catch (const runtime::Error& e) {
    loadFailed_ = true;
    runtime::trace("Could not read saved data " + quoted(path) + ": " + e.what());
  }
}

int SharedObject::flush(int) {
  std::vector<uint8_t> bytes = encodeSavedValue(data);
  fs::path folder = storageFolder();
  fs::path path = filePath();
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) runtime::throwText("Could not create " + quoted(folder) + ": " + error.message());
  if (loadFailed_) {
    // Keep the unreadable file for whoever wants to rescue it.
    fs::rename(path, fs::path(path).concat(".bad"), error);
    loadFailed_ = false;
  }
  fs::path temp = fs::path(path).concat(".tmp");
  writeDurably(temp, bytes);
  if (beforeCommit) beforeCommit(temp);
  fs::rename(temp, path, error);
  if (error) runtime::throwText("Could not replace " + quoted(path) + ": " + error.message());
  syncFolder(folder);
  return FLUSHED;
}

void SharedObject::clear() {
  data = runtime::Dynamic::stringMap();
  std::error_code error;
  fs::remove(filePath(), error);
}

void SharedObject::resetStatics() { storage().objects.clear(); }

void SharedObject::restart() {
  auto& objects = storage().objects;
  for (auto at = objects.begin(); at != objects.end();) {
    try {
      at->second->flush();
      at = objects.erase(at);
    } catch (const runtime::Error& e) {
      runtime::trace("Could not save " + at->first + " before the restart: " + e.what());
      ++at;
    }
  }
}

}  // namespace kit
