// A save made where no file can be opened, as in a process that holds all the files it may: the
// settings' and streaks' saves cannot make their new file, whatever names are free.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace vz::test {

template <class Save>
void with_no_descriptor_left(Save save) {
  rlimit old_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old_limit), 0);
  const int lowest_free = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(lowest_free, 0);
  ::close(lowest_free);
  rlimit none = old_limit;
  none.rlim_cur = static_cast<rlim_t>(lowest_free);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
  save();
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &old_limit), 0);
}

}  // namespace vz::test
