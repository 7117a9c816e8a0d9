#include "GallerySettings.h"

#include "LanguageTexts.h"
#include "ModernPageTexts.h"

namespace ardok {

void ApplyPageTexts(GallerySettings& settings, const LanguageTexts& texts) {
    settings.PreviousText = texts[301];
    settings.IndexText = texts[302];
    settings.NextText = texts[303];
    settings.CreatedWithText = texts[304];
    settings.GalleryPrefix = texts[305];
    settings.ImageWord = texts[306];
    settings.OfWord = texts[307];
    settings.PageLanguage = texts[text::kPageLanguage];
    settings.DateTakenPattern = texts[text::kDateTakenPattern];
}

} // namespace ardok
