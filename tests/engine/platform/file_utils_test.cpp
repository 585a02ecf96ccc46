/*
 * Checks how file names become paths, and how files are read, written, renamed and removed through
 * the shared FileUtils object. Lookups walk an ordered list of search folders that ends with the
 * resources folder, while relative names given to the writing calls are taken from the writable
 * folder. Both sides refuse names that climb out with dot-dot. The tests lay out real files with
 * the fixture's put, call FileUtils, then compare returned paths as plain strings or read the disk
 * directly.
 */
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "PlatformFixture.h"

using engine::FileUtils;

namespace {

// Folders a and b share both.txt with different content, so the text read tells which folder won.
// secret.txt sits one level above them, as the target for names that try to climb out.
class FileUtilsTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The trailing slash matters: lookup results are compared as strings with a + name.
        a = dir.file("a") + "/";
        b = dir.file("b") + "/";
        std::filesystem::create_directories(a + "sub");
        std::filesystem::create_directories(b);
        put(a + "both.txt", "from a");
        put(b + "both.txt", "from b");
        put(b + "only-b.txt", "b");
        put(a + "sub/deep.txt", "deep");
        put(dir.file("secret.txt"), "outside");
    }
    std::string a, b;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderAndResourcesStayLast) {
    FileUtils* fu = FileUtils::getInstance();
    fu->setSearchPaths({a, b});
    std::vector<std::string> paths = fu->getSearchPaths();
    // Two folders were set, and the resources folder is appended as the third.
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0], a);
    EXPECT_EQ(paths[2], fu->getResourceRootPath());
    EXPECT_EQ(paths[2].back(), '/');

    EXPECT_EQ(fu->fullPathForFilename("both.txt"), a + "both.txt");
    EXPECT_EQ(fu->fullPathForFilename("only-b.txt"), b + "only-b.txt");
    EXPECT_EQ(fu->fullPathForFilename("sub/deep.txt"), a + "sub/deep.txt");
    EXPECT_EQ(fu->fullPathForFilename("missing.txt"), "");
    EXPECT_EQ(fu->fullPathForFilename("sub"), "") << "a folder is not a file";
    EXPECT_EQ(fu->fullPathForFilename(""), "");
    EXPECT_EQ(fu->getStringFromFile("both.txt"), "from a");

    // Added folders go before the resources folder, or first on request.
    std::string c = dir.file("c");
    std::filesystem::create_directories(c);
    put(c + "/both.txt", "from c");
    fu->addSearchPath(c);
    paths = fu->getSearchPaths();
    // The list is now a, b, c, resources. c was given without a slash and is stored with one.
    EXPECT_EQ(paths[2], c + "/");
    EXPECT_EQ(paths.back(), fu->getResourceRootPath());
    EXPECT_EQ(fu->getStringFromFile("both.txt"), "from a");
    fu->addSearchPath(c, true);
    EXPECT_EQ(fu->getSearchPaths().size(), 4u) << "a folder already listed is not added twice";
    // Setting replaces the whole list, so c now comes before a and its both.txt wins.
    fu->setSearchPaths({c, a});
    EXPECT_EQ(fu->getStringFromFile("both.txt"), "from c");

    // Absolute paths pass through unchanged, existing or not.
    EXPECT_EQ(fu->fullPathForFilename(dir.file("secret.txt")), dir.file("secret.txt"));
    EXPECT_EQ(fu->fullPathForFilename("/no/such/file"), "/no/such/file");
    EXPECT_TRUE(fu->isFileExist(dir.file("secret.txt")));
    EXPECT_FALSE(fu->isFileExist("/no/such/file"));
}

TEST_F(FileUtilsTest, NamesWithDotDotNeverLeaveTheSearchFolders) {
    FileUtils* fu = FileUtils::getInstance();
    fu->setSearchPaths({a, b});
    // Even sub/../both.txt, which would land back on a file inside a, is refused: a dot-dot
    // component is enough, wherever the path would end.
    for (const char* name : {"../secret.txt", "sub/../../secret.txt", "sub/../both.txt", "..", "sub/..", "./../secret.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fu->fullPathForFilename(name), "");
        EXPECT_FALSE(fu->isFileExist(name));
        // Starts as true so that the check below proves the call cleared it.
        bool found = true;
        EXPECT_TRUE(fu->getDataFromFile(name, &found).empty());
        EXPECT_FALSE(found);
    }
    EXPECT_TRUE(logged("leaves the search folders"));
    // The explicit length keeps the zero byte inside the string; without it the text would end
    // after the first letter.
    EXPECT_TRUE(fu->escapesFolder(std::string("a\0b", 3)));

    // Dots inside a component are ordinary names.
    put(a + "..x", "dots");
    put(a + "a..b", "dots");
    EXPECT_EQ(fu->getStringFromFile("..x"), "dots");
    EXPECT_EQ(fu->getStringFromFile("a..b"), "dots");
    EXPECT_EQ(fu->getStringFromFile("./both.txt"), "from a");
}

TEST_F(FileUtilsTest, PackagedFilesNeverComeFromTheWritableFolder) {
    FileUtils* fu = FileUtils::getInstance();
    // a is the writable folder now; b lies outside it.
    fu->setWritablePath(a);
    put(a + "sub/both.txt", "written");
    std::filesystem::create_directory_symlink(a, dir.file("link"));
    // The first four entries reach the writable folder by different spellings: a subfolder, a
    // symlink, a symlink followed by dot-dot, and the folder itself. Comparing path prefixes as
    // text would miss the ones that go through link.
    fu->setSearchPaths({a + "sub", dir.file("link") + "/sub", dir.file("link") + "/../a", a, b});
    // An ordinary lookup still accepts the copy in the writable folder; only the packaged lookup
    // below passes over it and goes on to b.
    EXPECT_EQ(fu->fullPathForFilename("both.txt"), a + "sub/both.txt");

    EXPECT_EQ(fu->fullPathForPackagedFile("both.txt"), b + "both.txt");
    EXPECT_EQ(fu->fullPathForPackagedFile("only-b.txt"), b + "only-b.txt");
    EXPECT_EQ(fu->fullPathForPackagedFile("sub/deep.txt"), "") << "only in the writable folder";
    // The resources folder was not listed above but is still searched last.
    EXPECT_EQ(fu->fullPathForPackagedFile("image-sizes.json"), fu->getResourceRootPath() + "image-sizes.json");
    // The packaged lookup also refuses an absolute path, unlike fullPathForFilename, which passes
    // it through.
    for (const std::string& name : {std::string(), std::string("../secret.txt"), dir.file("secret.txt")}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fu->fullPathForPackagedFile(name), "");
    }
}

TEST_F(FileUtilsTest, ReadingTellsAnEmptyFileFromAMissingOne) {
    FileUtils* fu = FileUtils::getInstance();
    fu->setSearchPaths({a});
    put(a + "empty.bin", "");
    // The length is given because the first byte is zero. The 0xff byte must come back as 255, not
    // as a negative number.
    put(a + "bytes.bin", std::string("\0\x01\xff", 3));
    bool found = false;
    // The returned data is empty for a missing file as well, so found is the only way to tell the
    // two apart.
    EXPECT_TRUE(fu->getDataFromFile("empty.bin", &found).empty());
    EXPECT_TRUE(found);
    EXPECT_EQ(fu->getDataFromFile("bytes.bin", &found), (std::vector<unsigned char>{0, 1, 255}));
    EXPECT_TRUE(found);
    EXPECT_EQ(fu->getStringFromFile("nothing.bin", &found), "");
    EXPECT_FALSE(found);
}

TEST_F(FileUtilsTest, WritableFolderDefaultsAndWrites) {
    FileUtils* fu = FileUtils::getInstance();
    EXPECT_EQ(fu->getWritablePath(), dir.path() + "/");
    EXPECT_TRUE(fu->isAbsolutePath("/x"));
    EXPECT_FALSE(fu->isAbsolutePath("x/y"));

    // Relative paths are inside the writable folder.
    ASSERT_TRUE(fu->createDirectory("tmpdir/Base"));
    EXPECT_TRUE(fu->createDirectory("tmpdir/Base")) << "an existing folder is fine";
    ASSERT_TRUE(fu->writeToFile("tmpdir/Base/a.txt", std::string("one")));
    EXPECT_EQ(slurp(dir.file("tmpdir/Base/a.txt")), "one");
    ASSERT_TRUE(fu->writeToFile(dir.file("b.bin"), std::vector<unsigned char>{1, 2}));
    EXPECT_EQ(slurp(dir.file("b.bin")), std::string("\x01\x02"));

    // A relative path may not climb out of the writable folder.
    EXPECT_FALSE(fu->writeToFile("../escape.txt", std::string("x")));
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/../escape.txt"));
    // The first dot-dot cancels a, the second leaves the writable folder.
    EXPECT_FALSE(fu->createDirectory("a/../../up"));
    EXPECT_FALSE(fu->removeFile("../x"));
    // Writing does not create the parent folder; createDirectory has to come first.
    EXPECT_FALSE(fu->writeToFile("no-such-folder/x.txt", std::string("x")));

    // A rename moves a file over another; nothing to move or a climbing name fails.
    ASSERT_TRUE(fu->writeToFile("tmpdir/Base/c.part", std::string("new")));
    EXPECT_TRUE(fu->renameFile("tmpdir/Base/c.part", "tmpdir/Base/a.txt"));
    EXPECT_EQ(slurp(dir.file("tmpdir/Base/a.txt")), "new");
    // The earlier rename took c.part away, so there is no source any more.
    EXPECT_FALSE(fu->renameFile("tmpdir/Base/c.part", "tmpdir/Base/a.txt"));
    EXPECT_FALSE(fu->renameFile("tmpdir/Base/a.txt", "../out.txt"));
    EXPECT_FALSE(fu->renameFile("tmpdir", "tmpdir2")) << "folders are not moved";

    EXPECT_TRUE(fu->removeFile("tmpdir/Base/a.txt"));
    EXPECT_FALSE(fu->removeFile("tmpdir/Base/a.txt"));
    EXPECT_FALSE(fu->removeFile("tmpdir")) << "folders are not removed";

    // The writable folder is created on first use.
    fu->setWritablePath(dir.file("new/writable"));
    EXPECT_EQ(fu->getWritablePath(), dir.file("new/writable") + "/");
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("new/writable")));
}

TEST_F(FileUtilsTest, WriteReplacesTheFileInsteadOfOverwritingIt) {
    FileUtils* fu = FileUtils::getInstance();
    std::string path = dir.file("state.xml");
    ASSERT_TRUE(fu->writeToFile(path, std::string("old content")));
    // A reader that opened the old file keeps reading it whole: the new data
    // went to another file that was renamed over the name.
    int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(fu->writeToFile(path, std::string("new")));
    char buf[32] = {};
    ssize_t n = ::read(fd, buf, sizeof buf);
    ::close(fd);
    // A failed read gives -1, which must not be turned into a huge unsigned length.
    EXPECT_EQ(std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0), "old content");
    EXPECT_EQ(slurp(path), "new");
    // No temporary file is left behind.
    int files = 0;
    // The iterator does not enter subfolders, so the files in a and b are not counted. A leftover
    // temporary file beside state.xml would make it three.
    for (auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2); // secret.txt and state.xml
}

} // namespace
