#include "com/quorvel/utils/Utils.h"

#include "kit/system/FileSystem.h"

namespace quorvel::utils {

std::string Utils::getConfigText(const std::string& path) {
  return kit::FileSystem::readText(kit::FileSystem::executableFolder() + path);
}

void Utils::resetStatics() {}

}  // namespace quorvel::utils
