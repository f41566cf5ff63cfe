// Frame sheets for the animation tests: a sheet of 3 by 2 cells, each of
// its own opaque colour, written as a PNG into a folder and served as the
// only image of the kit's default asset library.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "kit/assets/AssetLibrary.h"
#include "kit/display/BitmapData.h"

namespace animation_sheet {

inline uint32_t cellColour(int column, int row) {
  return 0xFF000000u | uint32_t(column * 0x40 + 1) << 16 | uint32_t(row + 1);
}

// Writes the sheet of `cell`-pixel cells at `id` under `folder` and
// registers a library of it alone as "default".
inline void writeSheet(const std::filesystem::path& folder, const std::string& id, int cell) {
  kit::BitmapData sheet(3 * cell, 2 * cell, true, 0);
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 3; ++column)
      sheet.fillRect(kit::Rectangle(column * cell, row * cell, cell, cell), cellColour(column, row));
  const auto png = sheet.encodePNG();
  std::filesystem::create_directories((folder / id).parent_path());
  std::ofstream(folder / id, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
  std::filesystem::create_directories(folder / "manifest");
  std::ofstream(folder / "manifest/default.json")
      << R"({"libraries": {"default": {"rootPath": ""}}, "assets": [{"id": ")" << id << R"(", "path": ")" << id
      << R"(", "type": "image"}]})";
  const std::string root = folder.string() + "/";
  kit::Assets::registerLibrary("default", kit::AssetLibrary::fromManifest(root + "manifest/default.json", root));
}

}  // namespace animation_sheet
