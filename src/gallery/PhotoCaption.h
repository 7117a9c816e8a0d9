#pragma once

#include <string>

namespace ardok {

// What a photo says of itself, for the caption line under it: a description and
// the date it was taken. Both come from the file, so they are outside input.
struct PhotoCaption {
    std::string Description; // UTF-8, one line, trimmed; empty when the photo has none
    int Year = 0;            // 0: no date taken
    int Month = 0;
    int Day = 0;
    int Hour = -1; // -1: the time is not known
    int Minute = -1;
    int Second = -1;

    bool HasDate() const { return Year > 0; }
    bool Empty() const { return Description.empty() && !HasDate(); }
};

// Whether this build reads captions from photos (it needs the metadata library).
bool PhotoCaptionsAvailable();

// Reads the caption of the picture at path: the description from XMP
// (dc:description, the alternative in language first, then the default one), else
// IPTC (Caption/Abstract), else EXIF (ImageDescription); the date taken from
// EXIF (DateTimeOriginal), else XMP, else IPTC. A file without them, or one
// that cannot be read, gives an empty caption: a caption never stops a run.
PhotoCaption ReadPhotoCaption(const std::string& path, const std::string& language);

// Whether an XMP language tag is of the language: "en" takes "en" and "en-GB",
// whatever their case; an empty language takes none.
bool TagIsOfLanguage(const std::string& tag, const std::string& language);

// A description as the photo stores it, made fit for one line of a page: bytes
// that are not UTF-8 are read as Latin-1, control characters and runs of blanks
// become one blank, the ends are trimmed, and the fixed texts some cameras write
// into every photo ("OLYMPUS DIGITAL CAMERA") count as none.
std::string CleanDescription(const std::string& stored);

// Reads a date as EXIF ("2024:07:14 18:03:11"), XMP ("2024-07-14T18:03:11+02:00",
// "2024-07-14") or IPTC ("20240714") write it into caption's date fields; false,
// leaving them alone, for anything else: a date without its day, or the blank or
// zero dates cameras write when their clock was never set.
bool ParseDateTaken(const std::string& stored, PhotoCaption& caption);

// The date in the language's pattern: YYYY, MM, M, DD and D become the year, the
// month and the day, with and without a leading zero; anything else is kept.
std::string FormatDateTaken(const PhotoCaption& caption, const std::string& pattern);

// The date (and time, when known) in the form of HTML's datetime attribute.
std::string MachineDateTaken(const PhotoCaption& caption);

} // namespace ardok
