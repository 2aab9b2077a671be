#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/desktop_shell.h"
#include "temp_dir.h"

namespace vb::platform {
namespace {

namespace fs = std::filesystem;

// The real desktop shell with its opener replaced by a script that writes down its
// arguments and working folder, one per line, and nothing else.
class SystemShell : public ::testing::Test {
  protected:
    void SetUp() override {
        opener = dir / "opener";
        log = dir / "opened.txt";
        test::WriteBytes(opener,
                         "#!/bin/sh\n"
                         "{ printf '%s\\n' \"$#\" \"$@\"; pwd; } > '" +
                             log +
                             ".tmp'\n"
                             "mv '" +
                             log + ".tmp' '" + log + "'\n");
        fs::permissions(opener, fs::perms::owner_all);
    }

    // What the opener received, once it has run: argument count, arguments, folder.
    std::vector<std::string> WaitForOpener() {
        for (int i = 0; i < 500 && !fs::exists(log); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(log);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    test::TempDir dir;
    std::string opener, log;
};

TEST_F(SystemShell, HandsAnExistingFileOverAsOneUntouchedArgument) {
    const std::string name = dir / "a b;$(touch pwned)'\".txt";
    test::WriteBytes(name, "x");
    SystemDesktopShell shell(opener);
    EXPECT_GT(shell.Execute(std::nullopt, name, std::nullopt, std::nullopt, 1), 32);
    const auto lines = WaitForOpener();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[1], name);
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST_F(SystemShell, AddressesPassUnchangedAndRelativeFilesUseTheDirectory) {
    SystemDesktopShell shell(opener);
    const std::string address = "http://127.0.0.1:8/?q=a b&c=-d";
    EXPECT_GT(shell.Execute("open", address, std::nullopt, std::nullopt, 1), 32);
    auto lines = WaitForOpener();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], address);

    fs::remove(log);
    fs::create_directory(dir / "docs");
    test::WriteBytes(dir / "docs/-ReadMe.txt", "x");
    EXPECT_GT(shell.Execute(std::nullopt, "-ReadMe.txt", std::nullopt, dir / "docs", 1), 32);
    lines = WaitForOpener();
    ASSERT_EQ(lines.size(), 3u);
    // Absolute, so the name cannot be read as an option; started in that folder.
    EXPECT_EQ(lines[1], dir / "docs/-ReadMe.txt");
    EXPECT_EQ(fs::canonical(lines[2]), fs::canonical(dir / "docs"));
}

TEST_F(SystemShell, RefusesWithoutStartingAnything) {
    SystemDesktopShell shell(opener);
    EXPECT_EQ(shell.Execute(std::nullopt, dir / "missing.txt", std::nullopt, std::nullopt, 1),
              kShellFileNotFound);
    EXPECT_EQ(shell.Execute(std::nullopt, dir / "no/such/file.txt", std::nullopt, std::nullopt, 1),
              kShellPathNotFound);
    EXPECT_EQ(shell.Execute(std::nullopt, "x.txt", std::nullopt, dir / "nowhere", 1),
              kShellPathNotFound);
    EXPECT_EQ(shell.Execute(std::nullopt, "", std::nullopt, std::nullopt, 1), kShellFileNotFound);
    test::WriteBytes(dir / "doc.txt", "x");
    EXPECT_EQ(shell.Execute("print", dir / "doc.txt", std::nullopt, std::nullopt, 1),
              kShellNoAssociation);
    EXPECT_FALSE(shell.OpenFolder(dir / "doc.txt"));
    EXPECT_FALSE(shell.OpenFolder(dir / "nowhere"));
    EXPECT_FALSE(shell.OpenAddress(""));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(log));

    SystemDesktopShell noOpener(dir / "no-such-opener");
    EXPECT_EQ(noOpener.Execute(std::nullopt, dir / "doc.txt", std::nullopt, std::nullopt, 1),
              kShellNoAssociation);
    EXPECT_FALSE(noOpener.OpenAddress("http://127.0.0.1/"));
}

TEST_F(SystemShell, OpensFoldersAndAddresses) {
    SystemDesktopShell shell(opener);
    EXPECT_TRUE(shell.OpenFolder(dir.str()));
    auto lines = WaitForOpener();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(fs::canonical(lines[1]), fs::canonical(dir.path()));

    fs::remove(log);
    EXPECT_TRUE(shell.OpenAddress("ftp://user:pass@127.0.0.1"));
    lines = WaitForOpener();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "ftp://user:pass@127.0.0.1");
}

// Children of this process that have exited but not been collected.
int Zombies() {
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string text;
        if (!stat || !std::getline(stat, text)) continue;
        // pid (comm) state ppid ...; comm may hold blanks, so read after the last ')'.
        const auto close = text.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        int ppid = 0;
        if (std::sscanf(text.c_str() + close + 1, " %c %d", &state, &ppid) == 2 &&
            ppid == getpid() && state == 'Z')
            ++count;
    }
    return count;
}

TEST_F(SystemShell, LeavesNoZombieBehind) {
    SystemDesktopShell shell(opener);
    ASSERT_TRUE(shell.OpenAddress("http://127.0.0.1/"));
    WaitForOpener();
    int zombies = 1;
    for (int i = 0; i < 500 && (zombies = Zombies()) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(zombies, 0);
}

TEST(LooksLikeAddress, TellsSchemesFromPaths) {
    EXPECT_TRUE(LooksLikeAddress("http://x/"));
    EXPECT_TRUE(LooksLikeAddress("ftp://u:p@h"));
    EXPECT_TRUE(LooksLikeAddress("mailto:a@b"));
    EXPECT_TRUE(LooksLikeAddress("about:blank"));
    EXPECT_FALSE(LooksLikeAddress("C:\\VornackBuilder\\ReadMe.txt"));
    EXPECT_FALSE(LooksLikeAddress("/opt/vb/ReadMe.txt"));
    EXPECT_FALSE(LooksLikeAddress("ReadMe.txt"));
    EXPECT_FALSE(LooksLikeAddress("a b:c"));
    EXPECT_FALSE(LooksLikeAddress("http"));
}

}  // namespace
}  // namespace vb::platform
