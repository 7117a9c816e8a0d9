// The stand-in for a build without the PNG library: every PNG picture
// fails to load, and says why.
#include "PngDecoder.h"

namespace ardok {

namespace {
constexpr const char* kUnavailable = "this build of the program reads no PNG pictures";

void SetWhy(std::string* whyNot) {
    if (whyNot)
        *whyNot = kUnavailable;
}
} // namespace

bool PngDecoder::ReadFileHeader(const std::string&, PictureHeader&, std::string* whyNot) const {
    SetWhy(whyNot);
    return false;
}

std::optional<DecodedPicture> PngDecoder::Decode(const std::uint8_t*, std::size_t,
                                                 const DecodeRequest&, std::string* whyNot) const {
    SetWhy(whyNot);
    return std::nullopt;
}

std::optional<DecodedPicture> PngDecoder::DecodeFile(const std::string&, const DecodeRequest&,
                                                     std::string* whyNot) const {
    SetWhy(whyNot);
    return std::nullopt;
}

} // namespace ardok
