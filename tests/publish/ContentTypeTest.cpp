#include "ContentType.h"

#include <gtest/gtest.h>

namespace ardok {
namespace {

struct Case {
    const char* ContentType;
    const char* MediaType;
    const char* Charset;
    const char* Canonical; // of the charset
};

TEST(ContentTypeTest, ReadsTheMediaTypeAndTheCharsetAsBrowsersDo) {
    const Case cases[] = {
        {"text/html", "text/html", "", ""},
        {"text/html; charset=UTF-8", "text/html", "UTF-8", "UTF-8"},
        {" Text/HTML ;CHARSET = \"utf8\" ", "text/html", "utf8", "UTF-8"},
        {"text/html; q=1; charset='windows-1250'", "text/html", "windows-1250", "windows-1250"},
        {"text/html; charset=cp1250", "text/html", "cp1250", "windows-1250"},
        {"text/html; charset=x-cp1250", "text/html", "x-cp1250", "windows-1250"},
        {"text/html; charset=ISO-8859-2", "text/html", "ISO-8859-2", "iso-8859-2"},
        {"text/html; mycharset=utf-8", "text/html", "", ""},
        {"image/JPEG", "image/jpeg", "", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MediaTypeOf(c.ContentType), c.MediaType) << c.ContentType;
        EXPECT_EQ(CharsetOf(c.ContentType), c.Charset) << c.ContentType;
        EXPECT_EQ(CanonicalCharset(CharsetOf(c.ContentType)), c.Canonical) << c.ContentType;
    }
}

} // namespace
} // namespace ardok
