// The stand-in for a build without the HEIF library: every HEIF picture
// fails to load, and says why.
#include "HeifDecoder.h"

namespace ardok {

namespace {
constexpr const char* kUnavailable = "this build of the program reads no HEIF pictures";

void SetWhy(std::string* whyNot) {
    if (whyNot)
        *whyNot = kUnavailable;
}
} // namespace

bool HeifDecoder::ReadFileHeader(const std::string&, PictureHeader&, std::string* whyNot) const {
    SetWhy(whyNot);
    return false;
}

std::optional<DecodedPicture> HeifDecoder::Decode(const std::uint8_t*, std::size_t,
                                                  const DecodeRequest&, std::string* whyNot) const {
    SetWhy(whyNot);
    return std::nullopt;
}

std::optional<DecodedPicture> HeifDecoder::DecodeFile(const std::string&, const DecodeRequest&,
                                                      std::string* whyNot) const {
    SetWhy(whyNot);
    return std::nullopt;
}

} // namespace ardok
