#include "GalleryScope.h"

#include <gtest/gtest.h>

namespace ardok {
namespace {

TEST(GalleryScopeTest, TheFolderOfTheIndexPageAndWhatLiesBelow) {
    const GalleryScope scope(QUrl("http://Example.org/trips/summer/trip.html?x#top"));
    EXPECT_EQ(scope.Folder(), QUrl("http://example.org/trips/summer/"));
    EXPECT_EQ(GalleryScope(QUrl("https://example.org/trips/")).Folder(),
              QUrl("https://example.org/trips/"));
    EXPECT_EQ(GalleryScope(QUrl("https://example.org")).Folder(), QUrl("https://example.org/"));

    const struct {
        const char* Address;
        bool Inside;
        const char* Relative;
    } cases[] = {
        {"http://example.org/trips/summer/trip1.html", true, "trip1.html"},
        {"http://EXAMPLE.org:80/trips/summer/thumbs/a%20b.jpg.jpg", true, "thumbs/a b.jpg.jpg"},
        {"http://example.org/trips/summer/%C4%8Daj.jpg", true, "čaj.jpg"},
        {"https://example.org/trips/summer/trip1.html", true, "trip1.html"}, // hosts move to https
        {"http://example.org/trips/summer/", true, ""},
        {"http://example.org/trips/summer/%2E%2E/secret.txt", false, ""}, // is /trips/secret.txt
        {"http://example.org/trips/summer/a/..%2Fb.jpg", true, ""},       // no local look-up
        {"http://example.org/trips/summerhouse.html", false, ""},
        {"http://example.org/trips/other/trip1.html", false, ""},
        {"http://example.org/", false, ""},
        {"http://example.org:8080/trips/summer/trip1.html", false, ""},
        {"https://example.org:8443/trips/summer/trip1.html", false, ""},
        {"http://www.example.org/trips/summer/trip1.html", false, ""},
        {"ftp://example.org/trips/summer/trip1.html", false, ""},
        {"mailto:me@example.org", false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scope.Contains(QUrl(c.Address)), c.Inside) << c.Address;
        EXPECT_EQ(scope.RelativePath(QUrl(c.Address)), QString::fromUtf8(c.Relative)) << c.Address;
    }
    // An https gallery does not reach back to plain http.
    EXPECT_FALSE(GalleryScope(QUrl("https://example.org/t/i.html"))
                     .Contains(QUrl("http://example.org/t/a.jpg")));
}

} // namespace
} // namespace ardok
