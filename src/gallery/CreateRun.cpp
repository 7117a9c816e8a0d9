#include "CreateRun.h"

#include "BackgroundPicture.h"
#include "FailureText.h"
#include "GalleryPictureDecoder.h"
#include "IndexPageWriter.h"
#include "IndexThumbnails.h"
#include "LanguageTexts.h"
#include "OrderedWork.h"
#include "PageEncoding.h"
#include "PageNaming.h"
#include "PhotoCaption.h"
#include "PicturePageWriter.h"
#include "ReplaceFile.h"
#include "TemporaryFiles.h"
#include "TextNumbers.h"
#include "WebCopyNaming.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

namespace ardok {

namespace {

using namespace gallery_internal;

// How many pages the workers may build ahead of what the reporter has heard:
// enough to keep them busy, few enough to hold memory flat.
constexpr int kPagesAhead = 64;

struct Picture {
    const GalleryEntry* Entry = nullptr;
    PictureFacts Facts;
};

// Empty when the page was written, else the reason it was not.
struct PageOutcome {
    std::string Failure;
};

// Encoding or writing failing for any reason is a write error of that page.
PageOutcome WritePage(fileio::FileReplacer& replacer, const GallerySettings& settings,
                      const std::string& fileName, const std::vector<std::string>& lines) {
    try {
        const bool utf8 = settings.ModernPages && settings.Utf8Pages;
        const std::error_code error =
            replacer.Replace(JoinFolderPath(settings.Folder, fileName),
                             utf8 ? EncodePageAsUtf8(lines) : EncodePage(lines));
        return {error ? fileio::ErrorText(error) : std::string()};
    } catch (const std::exception& failure) {
        return {fileio::FailureText(failure)};
    }
}

// Every selected picture with what its page needs to know, learnt before the
// first page is written, so that a picture without a size stops the run before
// it has written anything. Sizes a folder scan already has are taken from it.
std::vector<Picture> LookUpPictures(const std::vector<GalleryEntry>& entries,
                                    const GallerySettings& settings) {
    std::vector<Picture> pictures;
    for (const GalleryEntry& entry : entries) {
        if (!entry.Selected)
            continue;
        Picture picture{&entry, {}};
        if (entry.KnownSize >= 0) {
            picture.Facts.Exists = true;
            picture.Facts.Size = static_cast<std::uint64_t>(entry.KnownSize);
        } else {
            picture.Facts = LookUpPicture(settings, entry.Name);
        }
        pictures.push_back(picture);
    }
    return pictures;
}

// A picture that is not there is told once, by its page's warning.
void DropMissing(std::vector<ThumbnailFailure>& failures, const std::vector<Picture>& pictures) {
    std::vector<ThumbnailFailure> present;
    for (ThumbnailFailure& failure : failures) {
        const auto it = std::find_if(pictures.begin(), pictures.end(), [&](const Picture& p) {
            return p.Entry->Name == failure.Picture;
        });
        if (it == pictures.end() || it->Facts.Exists)
            present.push_back(std::move(failure));
    }
    failures.swap(present);
}

// The page shows the web copy in the picture's place, with its size, and
// links the picture itself when it is published and browsers show it; the
// size the page tells is of the file it leads to.
void ShowWebCopy(Picture& picture, const IndexThumbnail& copy, const GallerySettings& settings) {
    if (!copy.Ready || !picture.Facts.Exists)
        return;
    ShownPicture& shown = picture.Facts.Shown;
    shown.Address = WebCopyAddress(picture.Entry->Name);
    shown.Width = copy.Width;
    shown.Height = copy.Height;
    shown.LinksOriginal = settings.PublishOriginals && BrowsersShowPicture(picture.Entry->Name);
    if (!shown.LinksOriginal) {
        std::error_code error;
        const auto size = std::filesystem::file_size(
            std::filesystem::u8path(JoinFolderPath(settings.Folder, shown.Address)), error);
        if (!error)
            picture.Facts.Size = size;
    }
}

} // namespace

std::string JoinFolderPath(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
#ifdef _WIN32
    if (folder.back() == '\\' || folder.back() == '/')
        return folder + name;
    return folder + '\\' + name;
#else
    if (folder.back() == '/')
        return folder + name;
    return folder + '/' + name;
#endif
}

CreateResult RunCreate(const std::vector<GalleryEntry>& entries, const GallerySettings& given,
                       const LanguageTexts& texts, CreateReporter& reporter, int threads) {
    CreateResult result;
    for (const auto& entry : entries)
        if (entry.Selected)
            ++result.Selected;
    const int count = result.Selected;
    if (count == 0) {
        reporter.ShowError(texts[text::kNoFilesSelected]);
        return result;
    }
    if (!IsUsableBaseName(given.BaseName)) {
        result.Stopped = true;
        reporter.ShowError(texts[text::kUnusableBaseName]);
        return result;
    }
    // A folder that takes no new file would fail every thumbnail, page and the
    // index alike: one message for the one cause, and nothing is tried.
    if (const std::error_code error = fileio::CheckFolderWritable(given.Folder)) {
        result.Stopped = true;
        reporter.ShowError(texts[text::kFolderNotWritable] + given.Folder + ": " +
                           fileio::ErrorText(error));
        return result;
    }

    // Thumbnails and web copies come first, one step of the bar a picture,
    // then the pages.
    const bool copies = given.Thumbnails || given.WebCopies;
    reporter.ProgressStart(copies ? 2 * count : count);
    try {
        std::vector<Picture> pictures;
        try {
            pictures = LookUpPictures(entries, given);
        } catch (const PictureSizeError& error) {
            result.Stopped = true;
            reporter.ShowFailure(error.what());
            reporter.ProgressHide();
            return result;
        }

        fileio::RemoveStaleTemporaryFiles(given.Folder);

        GallerySettings settings = given;
        if (!PlaceBackgroundPicture(settings, texts, reporter)) {
            result.Stopped = true;
            reporter.ProgressHide();
            return result;
        }

        if (reporter.StopRequested())
            throw RunStopRequested();
        std::vector<std::string> names;
        names.reserve(pictures.size());
        for (const Picture& picture : pictures)
            names.push_back(picture.Entry->Name);
        GalleryCopies made;
        if (copies) {
            const GalleryPictureDecoder decoder(settings.WebCopies ? GalleryFormats::WithModern
                                                                   : GalleryFormats::Classic);
            made = MakeGalleryCopies(names, settings, decoder, reporter, threads);
            DropMissing(made.ThumbnailFailures, pictures);
            DropMissing(made.WebCopyFailures, pictures);
            for (std::size_t i = 0; i < made.WebCopies.size(); ++i)
                ShowWebCopy(pictures[i], made.WebCopies[i], settings);
        }
        const std::vector<IndexThumbnail>& thumbnails = made.Thumbnails;
        const std::vector<ThumbnailFailure>& thumbnailFailures = made.ThumbnailFailures;

        const int workers = threads > 0 ? threads : DefaultWorkerCount(count);
        // Each worker keeps its own spare storage for replacing pages; all of
        // them are gone before anyone is told the gallery is there.
        std::vector<fileio::FileReplacer> replacers(static_cast<std::size_t>(workers));
        const bool captions = settings.ModernPages && settings.Captions;
        const std::function<PageOutcome(int, int)> build = [&](int k, int worker) {
            const Picture& picture = pictures[static_cast<std::size_t>(k - 1)];
            PictureFacts facts = picture.Facts;
            // Read by the page's own worker: it is the one slow step of a page.
            if (captions && facts.Exists)
                facts.Caption = ReadPhotoCaption(
                    JoinFolderPath(settings.Folder, picture.Entry->Name), settings.PageLanguage);
            return WritePage(replacers[static_cast<std::size_t>(worker)], settings,
                             PicturePageFileName(settings.BaseName, k, count),
                             BuildPicturePage(settings, picture.Entry->Name, k, count, facts));
        };
        const std::function<void(int, PageOutcome&)> report = [&](int k, PageOutcome& outcome) {
            const Picture& picture = pictures[static_cast<std::size_t>(k - 1)];
            if (!picture.Facts.Exists)
                reporter.ShowWarning(texts[text::kPictureNotFound] + picture.Entry->Name);
            if (outcome.Failure.empty()) {
                ++result.PagesWritten;
            } else {
                ++result.PagesFailed;
                reporter.ShowWriteError(texts[text::kWriteError],
                                        PicturePageFileName(settings.BaseName, k, count),
                                        outcome.Failure);
            }
            reporter.ProgressAdvance();
            // The workers finish the pages they are writing and take no more.
            if (reporter.StopRequested())
                throw RunStopRequested();
        };
        RunInOrder(count, workers, kPagesAhead, build, report);

        const std::string indexName = IndexPageFileName(settings.BaseName);
        const std::string indexPath = JoinFolderPath(settings.Folder, indexName);
        const PageOutcome index = WritePage(replacers.front(), settings, indexName,
                                            BuildIndexPage(settings, names, thumbnails));
        replacers.clear();
        if (index.Failure.empty()) {
            result.IndexWritten = true;
            result.LastGalleryPath = indexPath;
            reporter.GalleryWritten(indexPath);
        } else {
            reporter.ShowWriteError(texts[text::kIndexWriteError], indexName, index.Failure);
        }

        result.ThumbnailsFailed = static_cast<int>(thumbnailFailures.size());
        if (!thumbnailFailures.empty())
            reporter.ShowThumbnailFailures(
                thumbnailFailures,
                ThumbnailFailureMessage(texts[text::kThumbnailsNotMade], thumbnailFailures));
        result.WebCopiesFailed = static_cast<int>(made.WebCopyFailures.size());
        if (!made.WebCopyFailures.empty())
            reporter.ShowWebCopyFailures(
                made.WebCopyFailures,
                ThumbnailFailureMessage(texts[text::kWebCopiesNotMade], made.WebCopyFailures));

        if (result.FinishedDue())
            reporter.ShowFinished();
    } catch (const RunStopRequested&) {
        result.StoppedOnRequest = true;
        reporter.ProgressHide();
        return result;
    } catch (...) {
        // Whatever ends the run early, the progress bar does not stay behind.
        reporter.ProgressHide();
        throw;
    }
    reporter.ProgressHide();
    return result;
}

} // namespace ardok
