// Folder trees that never follow a link: removal, merging and new files.
#include "engine/platform/FileTree.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "support/TempDir.h"

using engine::FileTree;
using engine::PathKind;

namespace {

// Starts each test with two sibling folders: tree, which the calls work on, and outside, which the
// planted links point to. If keep.txt in outside changes or disappears, a link was followed.
class FileTreeTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(FileTree::makeFolder(in("tree")));
        ASSERT_TRUE(FileTree::makeFolder(in("outside")));
        put(in("outside/keep.txt"), "keep");
    }
    std::string in(const std::string& name) const { return dir.file(name); }
    static void put(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    static std::string read(const std::string& path) {
        std::ifstream f(path);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

    testsupport::TempDir dir;
};

TEST_F(FileTreeTest, RemovalTakesLinksAwayWithoutFollowingThem) {
    ASSERT_TRUE(FileTree::makeFolder(in("tree/sub")));
    put(in("tree/sub/a"), "a");
    // One link points to a folder and one to a file, since following either would do different
    // damage: the first would empty outside, the second would delete keep.txt.
    ASSERT_EQ(::symlink(in("outside").c_str(), in("tree/sub/link").c_str()), 0);
    ASSERT_EQ(::symlink(in("outside/keep.txt").c_str(), in("tree/file-link").c_str()), 0);
    EXPECT_EQ(FileTree::kindOf(in("tree/sub/link")), PathKind::Link);
    EXPECT_TRUE(FileTree::removeTree(in("tree")));
    EXPECT_EQ(FileTree::kindOf(in("tree")), PathKind::Missing);
    EXPECT_EQ(read(in("outside/keep.txt")), "keep");
    // Removing something that does not exist counts as success, so callers need no check
    // beforehand.
    EXPECT_TRUE(FileTree::removeTree(in("nothing-here")));
    // A link in the folder's own place goes; its target stays.
    ASSERT_EQ(::symlink(in("outside").c_str(), in("tree").c_str()), 0);
    EXPECT_TRUE(FileTree::removeTree(in("tree")));
    EXPECT_EQ(FileTree::kindOf(in("outside/keep.txt")), PathKind::File);
}

TEST_F(FileTreeTest, MergeMovesFoldersAndReplacesFilesOrMovesNothing) {
    ASSERT_TRUE(FileTree::makeFolder(in("from")));
    ASSERT_TRUE(FileTree::makeFolder(in("from/pics")));
    put(in("from/pics/new.png"), "new");
    put(in("from/a.txt"), "A2");
    ASSERT_TRUE(FileTree::makeFolder(in("tree/pics")));
    put(in("tree/pics/old.png"), "old");
    put(in("tree/a.txt"), "A1");
    // Folders present on both sides are combined, so old.png stays beside new.png, while a.txt
    // exists on both sides and the incoming A2 wins. The source folder is gone afterwards.
    ASSERT_TRUE(FileTree::mergeInto(in("from"), in("tree")));
    EXPECT_EQ(read(in("tree/a.txt")), "A2");
    EXPECT_EQ(read(in("tree/pics/new.png")), "new");
    EXPECT_EQ(read(in("tree/pics/old.png")), "old");
    EXPECT_EQ(FileTree::kindOf(in("from")), PathKind::Missing);

    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas capture nothing and receive the fixture as an
        // argument. A failed ASSERT inside one leaves only that lambda, not the test.
        void (*plant)(const FileTreeTest&);
    };
    const Case refused[] = {
        {"a link where a file goes",
         [](const FileTreeTest& t) { ASSERT_EQ(::symlink(t.in("outside/keep.txt").c_str(), t.in("tree/b.txt").c_str()), 0); }},
        {"a link where a folder goes",
         [](const FileTreeTest& t) { ASSERT_EQ(::symlink(t.in("outside").c_str(), t.in("tree/d").c_str()), 0); }},
        {"a file where a folder goes", [](const FileTreeTest& t) { put(t.in("tree/d"), "file"); }},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        // Clears what the previous round planted, which may be a link, a folder or a file. In the
        // first round both names are missing, which is fine too.
        FileTree::removeTree(in("tree/b.txt"));
        FileTree::removeTree(in("tree/d"));
        ASSERT_TRUE(FileTree::makeFolder(in("from")));
        ASSERT_TRUE(FileTree::makeFolder(in("from/d")));
        put(in("from/d/x"), "x");
        put(in("from/b.txt"), "b");
        c.plant(*this);
        EXPECT_FALSE(FileTree::mergeInto(in("from"), in("tree")));
        // In the two folder cases b.txt itself has a free destination, so finding it still in from
        // shows that the conflict at d stopped the merge before this file was moved.
        EXPECT_EQ(read(in("from/b.txt")), "b") << "nothing moved";
        EXPECT_EQ(read(in("outside/keep.txt")), "keep");
        // With d linked to outside, a merge that followed the link would have put d/x here.
        EXPECT_EQ(FileTree::kindOf(in("outside/x")), PathKind::Missing);
        FileTree::removeTree(in("from"));
    }
}

TEST_F(FileTreeTest, NewFilesAreOwnerOnlyAndNeverWrittenThroughALink) {
    engine::FileWriter out;
    ASSERT_TRUE(out.open(in("tree/f")));
    ASSERT_TRUE(out.write("abc", 3));
    ASSERT_TRUE(out.close());
    struct stat st;
    ASSERT_EQ(::stat(in("tree/f").c_str(), &st), 0);
    // Masking with 0777 leaves only the permission bits, and 0600 is read and write for the owner
    // alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The same writer object is opened again after close. Nothing is written this time, so an
    // empty file shows that open itself truncates.
    ASSERT_TRUE(out.open(in("tree/f")));
    ASSERT_TRUE(out.close());
    EXPECT_EQ(read(in("tree/f")), "") << "an old file is emptied";
    ASSERT_EQ(::symlink(in("outside/keep.txt").c_str(), in("tree/l").c_str()), 0);
    EXPECT_FALSE(out.open(in("tree/l")));
    EXPECT_EQ(read(in("outside/keep.txt")), "keep");
    ASSERT_TRUE(FileTree::makeFolder(in("tree/p"), 0700));
    ASSERT_EQ(::stat(in("tree/p").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(FileTree::makeFolder(in("tree/p"))) << "an existing folder counts";
    EXPECT_FALSE(FileTree::makeFolder(in("tree/l"))) << "a link is no folder";
}

} // namespace
