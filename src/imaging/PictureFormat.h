#pragma once

#include <string>

namespace ardok {

// The picture formats the program can show, told apart by file extension.
enum class PictureFormat { Unknown, Jpeg, Gif, Bmp, Icon, Wmf, Emf };

// The format a file name's extension names, without regard to case: "jpg",
// "jpeg" and "jpe" are JPEG (the file list offers "*.jpe", so those files are
// JPEG pictures too), "gif", "bmp", "ico", "wmf", "emf"; anything else, and a
// name without an extension, is Unknown.
PictureFormat PictureFormatOf(const std::string& fileName);

} // namespace ardok
