//===- file_set_test.cpp - Files put in place together, or none ----------===//
//
// Each row sets up a folder of old files, writes a set of new ones and looks
// at every file after: all new, or, when one cannot be written, all old and
// nothing beside them.
//
//===----------------------------------------------------------------------===//
#include "file_set.hpp"
#include "run_capture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::write_file;

// Every entry under the current folder with its bytes ("(folder)" for a
// folder, "-> TARGET" for a link).
std::map<std::string, std::string> tree() {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator("."))
    out[fs::relative(e.path(), ".").string()] = e.is_symlink()    ? "-> " + fs::read_symlink(e.path()).string()
                                                : e.is_directory() ? std::string("(folder)")
                                                                   : read_file(e.path());
  return out;
}

unsigned mode_of(const char* name) {
  struct stat st {};
  return ::stat(name, &st) == 0 ? st.st_mode & 07777u : 0;
}

TEST(FileSet, EveryFileChangesOrNone) {
  const struct {
    const char* what;
    std::function<void()> setup;
    const char* in_the_way;  // the name of the file that cannot be written, or nullptr
    const char* reason;
  } rows[] = {
      {"old files and new ones", [] {}, nullptr, nullptr},
      {"a folder where the second file goes", [] { fs::create_directory("b.dat"); }, "b.dat", "Is a directory"},
      {"a folder where the last file goes", [] { fs::create_directory("sub/c.dat"); }, "sub/c.dat", "Is a directory"},
      {"a device where a file goes", [] { fs::create_symlink("/dev/null", "b.dat"); }, "b.dat", "not a regular file"},
      {"no folder for a file", [] { fs::remove_all("sub"); }, "sub/c.dat", "No such file or directory"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    test_support::ScratchDir dir;
    write_file("a.dat", "old a\r\n");
    ::chmod("a.dat", 0640);
    fs::create_directory("sub");
    write_file("target.dat", "old d\r\n");
    fs::create_symlink("target.dat", "d.dat");
    row.setup();
    const auto before = tree();
    const textio::FileBytes files[] = {
        {"a.dat", "new a\r\n"}, {"b.dat", "new b\r\n"}, {"sub/c.dat", "new c\r\n"}, {"d.dat", "new d\r\n"}};
    const std::optional<textio::FileSetFailure> failed = textio::write_file_set(files);
    if (!row.in_the_way) {
      ASSERT_FALSE(failed) << files[failed->file].name << ": " << failed->reason;
      EXPECT_EQ("new a\r\n", read_file("a.dat"));
      EXPECT_EQ(0640u, mode_of("a.dat"));  // the old file's bits
      EXPECT_EQ("new b\r\n", read_file("b.dat"));
      const mode_t mask = ::umask(0);
      ::umask(mask);
      EXPECT_EQ(0666u & ~mask, mode_of("b.dat"));  // a new file's: the umask's
      EXPECT_EQ("new c\r\n", read_file("sub/c.dat"));
      EXPECT_EQ("new d\r\n", read_file("target.dat"));  // the link kept, its file replaced
      EXPECT_TRUE(fs::is_symlink("d.dat"));
      for (const auto& [name, bytes] : tree()) EXPECT_NE('.', fs::path(name).filename().string()[0]) << name;
      continue;
    }
    ASSERT_TRUE(failed);
    EXPECT_STREQ(row.in_the_way, files[failed->file].name);
    EXPECT_STREQ(row.reason, failed->reason);
    EXPECT_EQ(0u, failed->placed);
    EXPECT_EQ(before, tree());
  }
}

}  // namespace
