#include "ThumbnailUploads.h"

#include "GalleryTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ardok {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

struct SendCase {
    const char* Name;
    std::vector<std::string> Paths; // in the gallery folder
    std::vector<std::string> Sent;  // folders, in the gallery folder
};

class ThumbnailUploadsTest : public ::testing::TestWithParam<SendCase> {};

// Only an index page that shows thumbnails takes their folder with it, once,
// and not when the folder is sent anyway.
TEST_P(ThumbnailUploadsTest, SendsTheThumbnailFolderWithAPageThatShowsThem) {
    test::TempFolder folder;
    Write(folder / "untitled.html",
          "<TD ALIGN=\"CENTER\"><A HREF=\"untitled1.html\"><IMG SRC=\"thumbs/b.jpg.jpg\" ");
    Write(folder / "again.HTML", "<IMG SRC=\"thumbs/b.jpg.jpg\"");
    Write(folder / "untitled1.html", "<IMG SRC=\"b.jpg\" ALT=\"Image 1 of 2\">");
    Write(folder / "plain.html", "<TD><A HREF=\"plain1.html\">  plain1.html  </A></TD>");
    Write(folder / "b.jpg", "picture");
    fs::create_directory(folder / "thumbs");
    Write(folder / "thumbs" / "b.jpg.jpg", "thumbnail");

    std::vector<std::string> paths, sent;
    for (const std::string& name : GetParam().Paths)
        paths.push_back((folder / name).string());
    for (const std::string& name : GetParam().Sent)
        sent.push_back((folder / name).string());
    EXPECT_EQ(ThumbnailFoldersToSend(paths), sent);
}

INSTANTIATE_TEST_SUITE_P(
    Selections, ThumbnailUploadsTest,
    ::testing::Values(SendCase{"IndexWithThumbnails", {"b.jpg", "untitled.html"}, {"thumbs"}},
                      SendCase{
                          "TwoSuchPagesOneFolder", {"untitled.html", "again.HTML"}, {"thumbs"}},
                      SendCase{"FolderGivenToo", {"untitled.html", "thumbs/"}, {}},
                      SendCase{"PicturePageOnly", {"untitled1.html", "b.jpg"}, {}},
                      SendCase{"IndexWithoutThumbnails", {"plain.html"}, {}},
                      SendCase{"PageThatIsNotThere", {"gone.html"}, {}}),
    [](const ::testing::TestParamInfo<SendCase>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace ardok
