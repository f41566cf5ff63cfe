// What the game data fuzz target does with one input, shared with the test
// that replays its seed corpus: serves the four files to the game data, then
// loads the game data, the game model and its scene list, every actor type,
// every resource of every resource record type, every resource by name,
// every behaviour, and switches every atlas on, reloads and switches it off.
// Each step runs on its own, so a step refused with an error does not hide
// the ones after it; every error is handed to `refused`.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameDataInput.h"
#include "com/quorvel/io/Data.h"
#include "com/quorvel/io/DataSeam.h"
#include "com/quorvel/io/vrk/Records.h"
#include "com/quorvel/io/vrk/Typedefs.h"
#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/models/actor/Animation.h"
#include "runtime/Error.h"

namespace fuzz {

// Forgets the game data, the game model and the animation clocks.
inline void forgetGameData() {
  quorvel::models::GameModel::resetStatics();
  quorvel::io::Data::resetStatics();
  quorvel::models::actor::Animation::resetStatics();
}

// True when an error is a text naming one of the data files: by its path,
// or by its short name when the file is missing ("Could not load game.").
inline bool namesAFile(const runtime::Error& e) {
  if (!e.isText()) return false;
  const std::string text = e.value().toString();
  for (const auto& file : gameDataFiles()) {
    const std::string stem = file.substr(file.rfind('/') + 1, file.rfind('.') - file.rfind('/') - 1);
    if (text.find(file) != std::string::npos || text.find("Could not load " + stem + ".") != std::string::npos)
      return true;
  }
  return false;
}

using Refusal = std::function<void(const runtime::Error&)>;

// What a load built.
struct Loaded {
  bool data = false, model = false;
  size_t resources = 0, behaviors = 0;
};

inline Loaded loadGameData(const std::map<std::string, std::vector<uint8_t>>& files, const Refusal& refused) {
  using quorvel::io::Data;
  using quorvel::models::GameModel;
  auto saved = Data::fileSource;
  quorvel::io::DataSeam::install();
  Data::fileSource = [&files](const std::string& name) {
    auto at = files.find(name);
    return at == files.end() ? std::vector<uint8_t>() : at->second;
  };
  auto attempt = [&](auto&& step) {
    try {
      step();
    } catch (const runtime::Error& e) {
      refused(e);
    }
  };
  forgetGameData();
  Loaded loaded;
  std::shared_ptr<Data> data;
  attempt([&] { data = Data::get(); });
  if (data) {
    std::shared_ptr<GameModel> model;
    attempt([&] { model = GameModel::get(); });
    if (model) attempt([&] { model->loadScenes(); });
    attempt([&] { data->getAllActorTypes(); });
    const auto* resource = quorvel::io::vrk::VrkResource::recordType().get();
    for (const auto* type : quorvel::io::vrk::Typedefs::get()->getTypes()) {
      const auto* composed = type->asComposed();
      if (composed && composed->isA(resource)) attempt([&] { data->loadAllResourcesOfType(type); });
    }
    std::vector<std::string> names;
    for (const auto& entry : data->resourceNameLookup) names.push_back(entry.first);
    for (const auto& name : names) attempt([&] { data->resourceMap.get(name); });
    std::vector<int32_t> behaviors;
    for (const auto& entry : data->behaviorLookup) behaviors.push_back(entry.first);
    for (int32_t id : behaviors) attempt([&] { data->behaviors.get(id); });
    if (model) {
      std::vector<int32_t> atlases;
      for (const auto& entry : model->atlases) atlases.push_back(entry.first);
      for (int32_t id : atlases) attempt([&] { data->loadAtlas(id); });
      attempt([&] { data->reloadScaledResources(); });
      for (int32_t id : atlases) attempt([&] { data->unloadAtlas(id); });
    }
    loaded.data = true, loaded.model = bool(model);
    for (const auto& built : data->resources.iterator()) loaded.resources += bool(built);
    for (const auto& built : data->behaviors.iterator()) loaded.behaviors += bool(built);
  }
  forgetGameData();
  Data::fileSource = saved;
  return loaded;
}

}  // namespace fuzz
