#include "GallerySettings.h"

#include "LanguageTexts.h"
#include "TextNumbers.h"

namespace ardok {

void ApplyPageTexts(GallerySettings& settings, const LanguageTexts& texts) {
    settings.PreviousText = texts[text::kPreviousLink];
    settings.IndexText = texts[text::kIndexLink];
    settings.NextText = texts[text::kNextLink];
    settings.CreatedWithText = texts[text::kCreatedWith];
    settings.GalleryPrefix = texts[text::kGalleryPrefix];
    settings.ImageWord = texts[text::kImageWord];
    settings.OfWord = texts[text::kOfWord];
    settings.PageLanguage = texts[text::kPageLanguage];
    settings.DateTakenPattern = texts[text::kDateTakenPattern];
}

} // namespace ardok
