/*
 * Checks the desktop packaging files with the system's own validators, and checks that licences
 * and version agree across the project. Both tests find their files through dist(). One starts the
 * validators as child processes with run(); the other reads the files as text and searches them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs a program found on PATH with its arguments, no shell; -1 when it cannot start.
int run(std::vector<std::string> args) {
    // These pointers lead into the strings of args, which must stay alive and unresized until the
    // spawn; the list has to end in a null pointer.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    // A child ended by a signal also gives -1, since it has no exit status.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The folder beside the content folder: /src/content gives /src/dist.
fs::path dist() {
    const char* content = std::getenv("HP_CONTENT_DIR");
    return content ? fs::path(content).parent_path() / "dist" : fs::path("dist");
}

TEST(Packaging, DesktopEntryAndMetainfoValidate) {
    const fs::path desktop = dist() / "org.honestpath.HonestPath.desktop";
    const fs::path metainfo = dist() / "org.honestpath.HonestPath.metainfo.xml";
    ASSERT_TRUE(fs::exists(desktop)) << desktop;
    ASSERT_TRUE(fs::exists(metainfo)) << metainfo;
    ASSERT_TRUE(fs::exists(dist() / "org.honestpath.HonestPath.svg"));
    const int d = run({"desktop-file-validate", desktop.string()});
    const int a = run({"appstreamcli", "validate", "--no-net", metainfo.string()});
    // The files were asserted first, so a missing one fails even where the tools are absent.
    if (d == -1 || a == -1)
        GTEST_SKIP()
            << "desktop-file-utils or appstream missing (scripts/install-deps installs them)";
    EXPECT_EQ(d, 0);
    EXPECT_EQ(a, 0);
}

// A file that cannot be opened reads as empty, so the searches below fail.
std::string read(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Free software, and the package says so: the code's and the content's licences at the
// root and in content/, the metainfo naming both, and a release entry for this version.
TEST(Packaging, LicencesAndReleasesAreStatedWhereTheyAreLookedFor) {
    const fs::path root = dist().parent_path();
    EXPECT_NE(read(root / "LICENSE").find("MIT License"), std::string::npos);
    EXPECT_NE(read(root / "content" / "LICENSE").find("CC BY-SA 4.0"), std::string::npos);
    const std::string metainfo = read(dist() / "org.honestpath.HonestPath.metainfo.xml");
    EXPECT_NE(metainfo.find("<project_license>MIT AND CC-BY-SA-4.0</project_license>"),
              std::string::npos);
    std::smatch version;
    // The match points into this text, so it needs a named string.
    const std::string cmake = read(root / "CMakeLists.txt");
    ASSERT_TRUE(
        std::regex_search(cmake, version, std::regex(R"(project\(honestpath VERSION ([0-9.]+))")));
    EXPECT_NE(metainfo.find("<release version=\"" + version[1].str() + "\""), std::string::npos)
        << "no release entry for version " << version[1];
}

} // namespace
