#pragma once

#include <string>

namespace ardok {

// The picture formats the program can show, told apart by file extension.
enum class PictureFormat { Unknown, Jpeg, Gif, Bmp, Icon, Wmf, Emf, Png, Webp, Heif };

// The format a file name's extension names, without regard to case: "jpg",
// "jpeg" and "jpe" are JPEG (the file list offers "*.jpe", so those files are
// JPEG pictures too), "gif", "bmp", "ico", "wmf", "emf", "png", "webp", and
// "heic" and "heif" for HEIF; anything else, and a name without an
// extension, is Unknown.
PictureFormat PictureFormatOf(const std::string& fileName);

// Whether this build decodes pictures of the format with its own decoders
// (PNG, WebP and HEIF need libraries that a build may lack; JPEG and GIF are
// always there, the formats Qt draws are not decoded here).
bool DecodesFormat(PictureFormat format);

} // namespace ardok
