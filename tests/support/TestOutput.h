// Where a test leaves what a person may want to look at after the run
// (screenshots, rendered pictures): a folder of its own under the build,
// <build>/tests/output/<suite>.<test>/, made when first needed; never the
// working folder, never the sources.
#ifndef ORVANEL_TESTOUTPUT_H
#define ORVANEL_TESTOUTPUT_H

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

inline std::string TestOutputPath(const std::string& name) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string test = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "no-test";
  for (char& c : test)
    if (c == '/') c = '_';
  const std::string folder = std::string(ORVANEL_TEST_OUTPUT) + "/" + test;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) ADD_FAILURE() << "cannot make " << folder << ": " << error.message();
  return folder + "/" + name;
}

#endif
