// A test fixture whose shared objects live in a fresh temporary folder and
// are forgotten before and after each test, so no test sees another's saves
// or the user's own.
#pragma once

#include <gtest/gtest.h>

#include "kit/SharedObject.h"
#include "support/TempFolder.h"

namespace testing_support {

class SavedDataSandbox : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::SharedObject::resetStatics();
    kit::SharedObject::setStorageRoot(folder.path());
  }
  void TearDown() override {
    kit::SharedObject::beforeCommit = nullptr;
    kit::SharedObject::setStorageRoot({});
    kit::SharedObject::resetStatics();
  }
  TempFolder folder;
};

}  // namespace testing_support
