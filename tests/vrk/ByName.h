// Reads and calls by name, as scripts make them, over a small file of the
// test schema made with the writer.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Class.h"
#include "runtime/Dynamic.h"
#include "vrk/Startup.h"
#include "vrk/TestSchema.h"
#include "vrk/io/VrkLists.h"
#include "vrk/io/VrkReader.h"
#include "vrk/io/VrkWriter.h"

namespace vrktest {

inline runtime::Dynamic call(const runtime::Dynamic& target, std::string_view name,
                             const std::vector<runtime::Dynamic>& args = {}) {
  return target.callMethod(name, args);
}

// A class as the registry finds it after the format's start-up.
inline const runtime::Class& registered(std::string_view name) {
  vrk::startup();
  const runtime::Class* found = runtime::findClass(name);
  if (!found) throw std::runtime_error("no class " + std::string(name));
  return *found;
}

inline runtime::Dynamic callStatic(std::string_view cls, std::string_view name,
                                   const std::vector<runtime::Dynamic>& args = {}) {
  return registered(cls).callStatic(name, args);
}

// A typedef set held as scripts see objects, so that a reader's `typedefSet`
// reads as it.
inline std::shared_ptr<TestTypedefs> sharedTypedefs() {
  auto set = std::make_shared<TestTypedefs>();
  set->build();
  return set;
}

// The root is a TestAll record: label "hello", count 7, value a TestFlag
// record of count 42, points (1, 2) and (3, 4), things [that flag, 5].
inline vrk::io::Bytes smallFile(const vrk::core::VrkTypedefSet& set) {
  vrk::io::VrkWriter out(&set);
  auto all = std::make_shared<TestAll>(&out);
  all->allocateNew();
  all->setLabel("hello");
  all->setCount(7);
  auto flag = std::make_shared<TestFlag>(&out);
  flag->allocateNew();
  flag->setCount(42);
  all->setValue(runtime::Dynamic(flag));
  auto& points = all->createPoints(2);
  auto& first = points.next();
  first.setX(1), first.setY(2);
  auto& second = points.next();
  second.setX(3), second.setY(4);
  auto& things = all->createThings(2);
  things.writeObject(runtime::Dynamic(flag));
  things.writeObject(runtime::Dynamic(5));
  out.setRoot(runtime::Dynamic(all));
  return out.finish();
}

inline runtime::Dynamic byteArray(const vrk::io::Bytes& bytes) {
  return runtime::Dynamic::array(std::vector<runtime::Dynamic>(bytes.begin(), bytes.end()));
}

}  // namespace vrktest
