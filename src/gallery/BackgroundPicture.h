#pragma once

#include "CreateReporter.h"
#include "GallerySettings.h"

namespace ardok {
class LanguageTexts;
}

namespace ardok::gallery_internal {

// Pages name their background picture by its bare name, so it must lie in the
// gallery folder. A picture chosen elsewhere (settings.BackgroundPictureSource)
// is copied there, never over a different file of the same name: that is an
// error (text 801) and false, so that the run writes nothing. A picture that is
// not there keeps its bare name with a warning (text 802). A copy that fails is
// a write error (text 401) and false. On true, settings.BackgroundPicture holds
// the name the pages carry.
bool PlaceBackgroundPicture(GallerySettings& settings, const LanguageTexts& texts,
                            CreateReporter& reporter);

} // namespace ardok::gallery_internal
