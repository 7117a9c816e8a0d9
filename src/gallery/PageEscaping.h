#pragma once

#include <string>

namespace ardok::gallery_internal {

// File names come from the file system, often from elsewhere: they are outside
// input and are escaped wherever a page carries them. The author's own texts
// (title, keywords, home page) go in as typed, markup included, but must not end
// the attribute they stand in.

// A file name as an HREF, SRC or BACKGROUND value: every byte of its UTF-8 form
// except A-Z a-z 0-9 - . _ ~ and / becomes %XX (upper-case hex digits). The /
// stays so that names with a folder, such as sub/a.jpg, keep working.
std::string FileNameInAddress(const std::string& name);

// A file name shown as text: & < > " become &amp; &lt; &gt; &quot;.
std::string FileNameAsText(const std::string& name);

// An author's text inside a double-quoted attribute value: " becomes &quot;.
std::string TextInAttribute(const std::string& text);

} // namespace ardok::gallery_internal
