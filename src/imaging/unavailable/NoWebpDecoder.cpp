// The stand-in for a build without the WebP library: every WebP picture
// fails to load, and says why.
#include "WebpDecoder.h"

namespace ardok {

namespace {
constexpr const char* kUnavailable = "this build of the program reads no WebP pictures";

void SetWhy(std::string* whyNot) {
    if (whyNot)
        *whyNot = kUnavailable;
}
} // namespace

bool WebpDecoder::ReadFileHeader(const std::string&, PictureHeader&, std::string* whyNot) const {
    SetWhy(whyNot);
    return false;
}

std::optional<DecodedPicture> WebpDecoder::Decode(const std::uint8_t*, std::size_t,
                                                  const DecodeRequest&, std::string* whyNot) const {
    SetWhy(whyNot);
    return std::nullopt;
}

std::optional<DecodedPicture> WebpDecoder::DecodeFile(const std::string&, const DecodeRequest&,
                                                      std::string* whyNot) const {
    SetWhy(whyNot);
    return std::nullopt;
}

} // namespace ardok
