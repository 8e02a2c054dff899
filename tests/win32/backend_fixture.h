// One Win32 backend for the whole test program, installed before the first test.
#pragma once

#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/win32/win32_backend.h"

namespace win32test {

inline plat::win32::Win32Backend& Backend() {
  static plat::win32::Win32Backend backend;
  return backend;
}

class BackendTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::InstallBackend(&Backend()); }
};

}  // namespace win32test
