#include "GalleryPageScan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ardok {
namespace {

std::string Listed(const PageScan& scan) {
    std::string text;
    for (const PageLink& link : scan.Links)
        text += std::string(link.Use == LinkUse::Page      ? "page "
                            : link.Use == LinkUse::Picture ? "picture "
                                                           : "other ") +
                link.Address.toStdString() + "\n";
    return text;
}

// The lines the program writes, in both the old and the new style of tags.
TEST(GalleryPageScanTest, FindsEveryFileAPageFetchesOrOffers) {
    const QByteArray page =
        "<HTML><HEAD>\r\n"
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1250\">\r\n"
        "<TITLE>Poletje \x9A\x9E</TITLE></HEAD>\r\n"
        "<BODY BGCOLOR=\"#FFFFB3\" BACKGROUND=\"paper%20%23.gif\" TEXT=\"#000000\">\r\n"
        "<EMBED SRC=\"a%20b.mp3\" TYPE=\"audio/wav\" WIDTH=2 HEIGHT=1 AUTOSTART=TRUE>\r\n"
        "<!-- <IMG SRC=\"commented.jpg\"> -->\r\n"
        "<A HREF=\"trip02.html\">&lt;&lt;-- Previous</A>&nbsp&nbsp<a href=trip.html>Index</a>\r\n"
        "<IMG SRC=\"a%20b.JPG\" ALT=\"Image 3 of 12  -  45 kB\"><BR><BR>\r\n"
        "<TD><A HREF=\"trip1.html\"><IMG SRC=\"thumbs/a.jpg.jpg\" WIDTH=160></A></TD>\r\n"
        "<a href='web/orig.jpeg'>original</a> <a href=\"#top\">top</a> <a href=\"\">none</a>\r\n"
        "<link rel=\"next\" href=\"trip04.html\"><link rel=stylesheet href=\"s.css\">\r\n"
        "<script>if (a<b) document.write('<img src=\"scripted.jpg\">');</script>\r\n"
        "<A HREF=\"sub/\">folder</A><A HREF=\"notes.txt\">notes</A><A "
        "HREF=\"q?x=1&amp;y=2\">q</A>\r\n"
        "<A HREF=\"  spaced.html \">s</A><IMG SRC=\"&#99;&#x61;t.gif\">\r\n"
        "<BR><HR><H6>Gallery created with <A HREF=\"http://home.example/\">Ardok Folimar</A>."
        "</H6></CENTER>\r\n"
        "</BODY></HTML>\r\n";
    const PageScan scan = ScanGalleryPage(page);
    EXPECT_EQ(scan.Charset, "windows-1250");
    EXPECT_TRUE(scan.Complete);
    EXPECT_EQ(Listed(scan), "picture paper%20%23.gif\n"
                            "other a%20b.mp3\n"
                            "page trip02.html\n"
                            "page trip.html\n"
                            "picture a%20b.JPG\n"
                            "page trip1.html\n"
                            "picture thumbs/a.jpg.jpg\n"
                            "picture web/orig.jpeg\n"
                            "page #top\n"
                            "page trip04.html\n"
                            "other s.css\n"
                            "page sub/\n"
                            "other notes.txt\n"
                            "page q?x=1&y=2\n"
                            "page spaced.html\n"
                            "picture cat.gif\n"
                            "page http://home.example/\n");
}

TEST(GalleryPageScanTest, ReadsTheCharsetOfEitherMetaAndSeesAPageCutShort) {
    const struct {
        QByteArray Page;
        QByteArray Charset;
        bool Complete;
    } cases[] = {
        {"<!DOCTYPE html><html lang=sl><head><meta charset=\"UTF-8\">", "UTF-8", false},
        {"<meta charset=utf-8><meta charset=windows-1250></html>", "utf-8", true},
        {"<META http-equiv=content-type content='text/html;charset=UTF-8'></HTML> \r\n\r\n",
         "UTF-8", true},
        {"<meta name=description content=\"charset=x\"></body></html\r\n", "", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        const PageScan scan = ScanGalleryPage(c.Page);
        EXPECT_EQ(scan.Charset, c.Charset) << c.Page.toStdString();
        EXPECT_EQ(scan.Complete, c.Complete) << c.Page.toStdString();
    }
}

TEST(GalleryPageScanTest, BrokenMarkupEndsTheScanWithoutReadingPastTheEnd) {
    for (const char* page : {"<IMG SRC=\"a.jpg", "<IMG SRC=", "<A HREF='x.html' <", "<!-- <IMG",
                             "<script> <img src=a.jpg>", "<", "<IMG SRC=b.jpg"}) {
        const PageScan scan = ScanGalleryPage(page);
        EXPECT_LE(scan.Links.size(), 1) << page;
        EXPECT_FALSE(scan.Complete) << page;
    }
    EXPECT_EQ(Listed(ScanGalleryPage("<IMG SRC=b.jpg")), "picture b.jpg\n");
}

} // namespace
} // namespace ardok
